// Arbitrary bytes through the document reader and the configuration's value rules: nothing
// may crash, hang or read out of bounds, whatever a server sends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/xml_document.h"
#include "game/config/document_address.h"
#include "game/config/integer_list.h"

namespace {

// Puts every listed attribute through all three value rules whatever its name, so link text
// reaches the integer readers and numbers reach the address resolver. The results are ignored.
void readLikeTheConfiguration(const hauler::XmlNode& node) {
  static const char* const kNames[] = {"RateInLvls", "ShareInLvls", "RateCoins", "RotationRewardType",
                                       "pages",      "mimg",        "linkto",    "mgImgLink1"};
  for (const char* name : kNames) {
    const auto value = node.attribute(name);
    if (!value) continue;
    // A new list for each attribute keeps appended integers from piling up across names.
    std::vector<int> list;
    hauler::appendConfigIntegers(*value, list);
    (void)hauler::parseConfigInteger(*value);
    (void)hauler::resolveDocumentAddress("http://127.0.0.1:8080/ads2018/allcomman.xml", *value);
  }
  (void)node.text();
}

}  // namespace

// Nothing is caught here, so an exception that leaves the reader ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const hauler::XmlDocument doc = hauler::XmlDocument::parse(text);
  if (!doc.ok()) return 0;
  const hauler::XmlNode root = doc.documentElement();
  readLikeTheConfiguration(root);
  // The root's own name is not checked, so these lookups also run on documents of an unexpected
  // shape.
  for (const char* child : {"PopUpLvls", "Coins", "AdType", "AdIn", "moregames", "common"})
    readLikeTheConfiguration(root.child(child));
  (void)doc.select("GameData/moregames");
  (void)doc.select("games/common");
  return 0;
}
