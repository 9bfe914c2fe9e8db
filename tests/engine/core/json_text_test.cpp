// Data files are read whole, byte for byte, and refused with a clear error when too large or
// missing.
#include "engine/core/json_text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hauler::test {
namespace {

std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
  const auto p = std::filesystem::path(::testing::TempDir()) / name;
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

TEST(ReadTextFile, ReadsEveryByte) {
  std::string bytes(70000, 'x');
  bytes[3] = '\0';
  bytes.back() = '\n';
  EXPECT_EQ(readTextFile(writeFile("whole.json", bytes), 1u << 20), bytes);
  EXPECT_EQ(readTextFile(writeFile("empty.json", ""), 16), "");
}

TEST(ReadTextFile, RefusesLargeAndMissingFiles) {
  const auto p = writeFile("large.json", std::string(17, 'x'));
  EXPECT_EQ(readTextFile(p, 17).size(), 17u);
  EXPECT_THROW(readTextFile(p, 16), JsonTextError);
  EXPECT_THROW(readTextFile(std::filesystem::path(::testing::TempDir()) / "no-such-file.json", 16), JsonTextError);
}

}  // namespace
}  // namespace hauler::test
