/*
 * Writes small files into a scratch directory and maps them, checking the bytes, what a move
 * leaves behind and the errors for paths that cannot be mapped. The fixture makes the directory
 * before each test and removes it with its contents afterwards.
 */
#include "engine/platform/mapped_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace hauler {
namespace {

class MappedFileTest : public ::testing::Test {
 protected:
  // The test's name is part of the path, so tests running side by side do not delete each other's
  // files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("mapped_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());

  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p = dir / name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned for mapping.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
};

TEST_F(MappedFileTest, HoldsTheFilesBytesAfterAMove) {
  // The length 11 is given because the literal holds a zero byte; without it the string would stop
  // after "font".
  const std::string bytes = std::string("font\0tables", 11) + std::string(10000, 'g');
  MappedFile first(write("face.ttf", bytes));
  const MappedFile kept(std::move(first));
  ASSERT_EQ(kept.size(), bytes.size());
  EXPECT_EQ(std::memcmp(kept.data(), bytes.data(), bytes.size()), 0);
  // Reads the moved-from object on purpose: it must be left empty, with the mapping held by the
  // new owner alone.
  EXPECT_EQ(first.data(), nullptr);
  EXPECT_EQ(first.size(), 0u);
}

TEST_F(MappedFileTest, AMissingOrEmptyFileIsAnErrorNamingIt) {
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {(dir / "absent.ttf").string(), "No such file"},
      {write("empty.ttf", ""), "empty"},
      {dir.string(), "not a file"},
  };
  for (const auto& c : cases) {
    try {
      MappedFile f(c.path);
      ADD_FAILURE() << c.path << " was mapped";
    } catch (const MappedFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace hauler
