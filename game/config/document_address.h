#pragma once
// Addresses in configuration documents may be relative ("images/promo.png", "/ads2018/x.png"),
// read against the document's own address as a browser would, so the same folder of files
// works from any static host. Absolute addresses are kept exactly as written.
#include <string>
#include <string_view>

namespace hauler {

std::string resolveDocumentAddress(std::string_view documentUrl, std::string_view address);

}  // namespace hauler
