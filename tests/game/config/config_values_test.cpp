// Numbers and addresses as configuration documents write them.
#include <gtest/gtest.h>

#include "game/config/document_address.h"
#include "game/config/integer_list.h"

namespace hauler::test {
namespace {

// A piece may have a sign and spaces around it, but must be one whole decimal number that fits an
// int. Reading stops at the first piece that fails and keeps the earlier values: "3__7" yields 3,
// meets an empty piece and reports false.
TEST(ConfigIntegerTest, ListsReadUpToTheFirstBadPiece) {
  struct Case {
    const char* text;
    std::vector<int> values;
    bool whole;
  };
  const Case cases[] = {
      {"3_7_12", {3, 7, 12}, true},
      {"5", {5}, true},
      {" 12", {12}, true},
      {"+4_-2_ 9 ", {4, -2, 9}, true},
      {"-2147483648_2147483647", {-2147483648, 2147483647}, true},
      {"2_0_3", {2, 0, 3}, true},
      {"3__7", {3}, false},
      {"2_", {2}, false},
      {"", {}, false},
      {"99999999999", {}, false},
      {"2147483648", {}, false},
      {"1_+-2", {1}, false},
      {"1_2x", {1}, false},
      {"1_0x10", {1}, false},
      {"1_ _2", {1}, false},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    EXPECT_EQ(appendConfigIntegers(c.text, got), c.whole) << "'" << c.text << "'";
    EXPECT_EQ(got, c.values) << "'" << c.text << "'";
  }
}

// A plain relative address replaces allcomman.xml, a leading slash keeps scheme, host and port,
// and a double slash keeps the scheme alone. An empty address stays empty instead of becoming the
// document's own.
TEST(ConfigAddressTest, RelativeAddressesReadAgainstTheDocument) {
  const std::string doc = "http://127.0.0.1:8080/ads2018/allcomman.xml";
  EXPECT_EQ(resolveDocumentAddress(doc, "img/a.png"), "http://127.0.0.1:8080/ads2018/img/a.png");
  EXPECT_EQ(resolveDocumentAddress(doc, "/games/b.jpg"), "http://127.0.0.1:8080/games/b.jpg");
  EXPECT_EQ(resolveDocumentAddress(doc, "//cdn.example/c.png"), "http://cdn.example/c.png");
  EXPECT_EQ(resolveDocumentAddress(doc, "https://other.example/d.png"), "https://other.example/d.png");
  EXPECT_EQ(resolveDocumentAddress(doc, "market://details?id=x"), "market://details?id=x");
  EXPECT_EQ(resolveDocumentAddress(doc, ""), "");
  // The document has no path to cut here, so a slash must be added after the host.
  EXPECT_EQ(resolveDocumentAddress("http://host", "a.png"), "http://host/a.png");
}

}  // namespace
}  // namespace hauler::test
