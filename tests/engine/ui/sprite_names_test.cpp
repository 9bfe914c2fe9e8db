// Built-in pictures are told by name alone, and the name test agrees with what gets drawn.
#include <gtest/gtest.h>

#include "engine/ui/sprite.h"

namespace hauler::test {
namespace {

TEST(SpriteNames, NameTestAgreesWithTheBuiltInPictures) {
  const struct {
    const char* name;
    bool builtin;
  } cases[] = {
      {"white", true},      {"rounded", true}, {"rounded:12", true},      {"circle", true},    {"circle:40", true},
      {"frame:24:3", true}, {"frame:", true},  {"ui/white.png", false},   {"roundedx", false}, {"circles", false},
      {"", false},          {"White", false},  {"/abs/rounded:4", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isBuiltinSpriteName(c.name), c.builtin) << c.name;
    EXPECT_EQ(builtinSprite(c.name) != nullptr, c.builtin) << c.name;
  }
}

}  // namespace
}  // namespace hauler::test
