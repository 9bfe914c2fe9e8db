/*
 * Resolves an address by trying the most complete form first: own scheme, own host, path from the
 * root, then a name in the document's folder. The parts are joined as text, so ".." segments stay
 * in the result.
 */
#include "game/config/document_address.h"

#include <cctype>

namespace hauler {
namespace {

// "scheme:" at the start: letters first, then letters, digits, '+', '-', '.'.
bool hasScheme(std::string_view a) {
  const std::size_t colon = a.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(a[0]))) return false;
  for (char c : a.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

std::string resolveDocumentAddress(std::string_view documentUrl, std::string_view address) {
  if (address.empty() || hasScheme(address)) return std::string(address);
  const std::size_t schemeEnd = documentUrl.find("://");
  if (schemeEnd == std::string_view::npos) return std::string(address);
  if (address.starts_with("//")) return std::string(documentUrl.substr(0, schemeEnd + 1)) + std::string(address);
  const std::size_t pathStart = documentUrl.find('/', schemeEnd + 3);
  // Without a path, pathStart is npos and substr takes the whole document address as the origin.
  const std::string_view origin = documentUrl.substr(0, pathStart);
  if (address.starts_with('/')) return std::string(origin) + std::string(address);
  std::string_view folder = pathStart == std::string_view::npos ? std::string_view("/") : documentUrl.substr(pathStart);
  // The query goes first, because a slash inside it would be mistaken for the folder's end:
  // "/cfg/a.xml?p=x/y" must give "/cfg/".
  folder = folder.substr(0, folder.find_first_of("?#"));
  folder = folder.substr(0, folder.rfind('/') + 1);
  return std::string(origin) + std::string(folder) + std::string(address);
}

}  // namespace hauler
