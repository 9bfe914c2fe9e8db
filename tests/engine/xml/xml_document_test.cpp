// The XML reader: lookups, and the limits that keep a hostile document harmless.
#include "engine/xml/xml_document.h"

#include <gtest/gtest.h>

namespace hauler::test {
namespace {

TEST(XmlDocumentTest, SelectsByPathAndReadsAttributesAndText) {
  // The text opens with a UTF-8 byte order mark, a line break and spaces, none of which may get in
  // the way of the root element.
  const auto doc = XmlDocument::parse(
      "\xEF\xBB\xBF\n  <GameData><Coins RateCoins=\"100\" rate=\"x\"/><Coins RateCoins=\"7\"/>"
      "<Desc>Rate &amp; win</Desc></GameData>");
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_EQ(doc.documentElement().name(), "GameData");
  const XmlNode coins = doc.select("/GameData/Coins");
  EXPECT_EQ(coins.attribute("RateCoins"), "100") << "the first child of that name";
  EXPECT_EQ(coins.attribute("ratecoins"), std::nullopt) << "names are case-sensitive";
  EXPECT_EQ(doc.select("GameData").child("Desc").text(), "Rate & win");
  // The middle step is missing here, so the lookup must end in a node that tests false; reading an
  // attribute of such a node gives nullopt, and callers can chain lookups without checking each
  // step.
  EXPECT_FALSE(doc.select("GameData/Nothing/Coins"));
  EXPECT_EQ(doc.select("GameData/Nothing").attribute("a"), std::nullopt);
  EXPECT_FALSE(doc.select("Other"));
}

TEST(XmlDocumentTest, RefusesHostileDocuments) {
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  // Every entity names the one before it ten times and lol1 names plain lol, so lol9 would expand
  // to 10^9 copies from about a kilobyte of text.
  for (int i = 1; i <= 9; ++i) {
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    laughs += "\">";
  }
  laughs += "]><GameData><Desc RateDesc=\"&lol9;\"/></GameData>";
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<a>";
  for (int i = 0; i < 100; ++i) deep += "</a>";
  // The elements are siblings just one level below the root, so the node count and not the depth
  // has to cause the refusal.
  std::string wide = "<GameData>";
  for (int i = 0; i < 30000; ++i) wide += "<b/>";
  wide += "</GameData>";
  const std::string longLine = "<GameData a=\"" + std::string(10 * 1024 * 1024, 'x') + "\"/>";
  struct Case {
    const char* name;
    std::string text;
    const char* errorHas;
  };
  // Each case carries a piece of the error it expects, so a document refused for some other reason
  // fails the test.
  for (const Case& c : {Case{"billion laughs", laughs, "document type"}, Case{"deep", deep, "nested deeper"},
                        Case{"wide", wide, "nodes"}, Case{"10 MB line", longLine, "over the limit"},
                        Case{"truncated", "<GameData><Coins", "offset"}, Case{"empty", "", "document element"}}) {
    const auto doc = XmlDocument::parse(c.text);
    EXPECT_FALSE(doc.ok()) << c.name;
    EXPECT_NE(doc.error().find(c.errorHas), std::string::npos) << c.name << ": " << doc.error();
    EXPECT_FALSE(doc.select("GameData")) << c.name;
  }
}

}  // namespace
}  // namespace hauler::test
