/*
 * Sorts a link into open, toast or refuse, and escapes text for use in a query. classifyUrl checks
 * length and characters first, then splits off the scheme; for a web link, validAuthority takes
 * the part before the path, removes a port and passes the host to validHostName. A link that
 * matches no accepted form ends as Refuse. No state is kept between calls.
 */
#include "engine/app/url_policy.h"

#include <cctype>
#include <string>

namespace hauler {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Characters a URL may hold as written (unreserved, reserved and percent escapes); this
// leaves out spaces, quotes, angle brackets, backslashes and every control or non-ASCII byte.
bool wellFormedCharacters(std::string_view s) {
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (isAlnum(c)) continue;
    if (kAllowed.find(c) == std::string_view::npos) return false;
    // A percent sign needs two hex digits after it: "%2F" passes, while "%2" at the end fails on
    // the size test before any read past the text.
    if (c == '%' && (i + 2 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2]))) return false;
  }
  return true;
}

bool validHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.front() == '[') {  // IPv6 literal
    if (host.size() < 4 || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
      if (!isHex(c) && c != ':' && c != '.') return false;
    return true;
  }
  // Walks the labels between dots. For "a.b" start goes 0, 2, 4 and the loop ends; for "a." it
  // reaches 2, equal to the size, so the empty last label is seen and refused.
  std::size_t start = 0;
  while (start <= host.size()) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!isAlnum(c) && c != '-') return false;
    start = dot + 1;
  }
  return true;
}

bool validAuthority(std::string_view authority) {
  if (authority.find('@') != std::string_view::npos) return false;  // user info hides the real host
  std::string_view host = authority;
  const std::size_t colon = authority.rfind(':');
  // The last colon starts a port only if no bracket closes after it: "[::1]:80" splits into host
  // and port, while "[::1]" stays whole.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    host = authority.substr(0, colon);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // At most five digits get here, so the value is 99999 or less and stoi cannot overflow.
    const int n = std::stoi(std::string(port));
    if (n < 1 || n > 65535) return false;
  }
  return validHostName(host);
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

UrlAction classifyUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength || !wellFormedCharacters(url)) return UrlAction::Refuse;
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return UrlAction::Refuse;
  const std::string scheme = lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return UrlAction::Refuse;
  const std::string_view afterSlashes = rest.substr(2);

  if (scheme == "http" || scheme == "https") {
    const std::size_t end = std::min(afterSlashes.find_first_of("/?#"), afterSlashes.size());
    return validAuthority(afterSlashes.substr(0, end)) ? UrlAction::Open : UrlAction::Refuse;
  }
  if (scheme == "market") {
    for (std::string_view form : {std::string_view("details?id="), std::string_view("search?q=")})
      if (afterSlashes.starts_with(form) && afterSlashes.size() > form.size()) return UrlAction::Toast;
    return UrlAction::Refuse;
  }
  return UrlAction::Refuse;
}

std::string encodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
      continue;
    }
    // Unsigned, so that a byte above 127 cannot give a negative index into kHex; a space (0x20)
    // becomes "%20".
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

}  // namespace hauler
