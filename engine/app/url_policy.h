#pragma once
// Which links the app may hand to the system. Only web links go to the browser; store links
// ("market://details?id=...", "market://search?q=...") have no store to go to on desktop and
// are shown as a toast instead. Anything else, including a web link with spaces, control
// characters, user info or no host, is refused: links come from downloaded documents.
#include <string>
#include <string_view>

namespace hauler {

enum class UrlAction { Open, Toast, Refuse };

UrlAction classifyUrl(std::string_view url);

/// Percent-encodes a value for the query part of a link (a search term, a name with spaces):
/// every byte but letters, digits and "-._~" becomes %XX.
std::string encodeQueryValue(std::string_view value);

}  // namespace hauler
