#include "engine/platform/idle_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hauler {
namespace {

constexpr std::size_t kPages = 4;

// A file of four pages of 'a', mapped privately the ways a library's segments are.
class MappedFile {
 public:
  MappedFile() {
    path_ = std::filesystem::temp_directory_path() / ("hauler_idle_pages_" + std::to_string(getpid()) + ".bin");
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const int fd = open(path_.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
    const std::vector<char> bytes(kPages * page_, 'a');
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    fd_ = fd;
  }
  ~MappedFile() {
    for (auto [at, size] : maps_) munmap(at, size);
    close(fd_);
    std::filesystem::remove(path_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  char* map(int protection) {
    void* at = mmap(nullptr, bytes(), protection, MAP_PRIVATE, fd_, 0);
    EXPECT_NE(at, MAP_FAILED);
    maps_.emplace_back(at, bytes());
    return static_cast<char*>(at);
  }
  std::size_t bytes() const { return kPages * page_; }
  std::size_t page() const { return page_; }
  std::string name() const { return path_.filename().string(); }

 private:
  std::filesystem::path path_;
  std::size_t page_ = 4096;
  int fd_ = -1;
  std::vector<std::pair<void*, std::size_t>> maps_;
};

int readAll(const char* at, std::size_t bytes, std::size_t page) {
  int sum = 0;
  for (std::size_t i = 0; i < bytes; i += page) sum += *static_cast<const volatile char*>(at + i);
  return sum;
}

TEST(IdleMemoryTest, DropsOnlyPagesThatAreStillTheFiles) {
  MappedFile file;
  // Code or constants: read only, never written.
  const char* code = file.map(PROT_READ);
  // A relocated table: written once, then made read only; its pages are the process's own.
  char* table = file.map(PROT_READ | PROT_WRITE);
  table[0] = 'b';
  ASSERT_EQ(mprotect(table, file.bytes(), PROT_READ), 0);
  // Data that may still be written.
  const char* data = file.map(PROT_READ | PROT_WRITE);
  readAll(code, file.bytes(), file.page());
  readAll(data, file.bytes(), file.page());

  EXPECT_EQ(dropLibraryPages(file.name()), file.bytes());
  // Dropped pages are not resident until read again, and read the file's bytes then.
  EXPECT_EQ(dropLibraryPages(file.name()), 0u);
  EXPECT_EQ(readAll(code, file.bytes(), file.page()), static_cast<int>(kPages) * 'a');
  EXPECT_EQ(table[0], 'b');
}

TEST(IdleMemoryTest, NamesThatMatchNoLibraryDropNothing) {
  EXPECT_EQ(dropLibraryPages("no-such-library-here"), 0u);
  EXPECT_EQ(dropLibraryPages(""), 0u);
  returnFreeHeapPages();
}

}  // namespace
}  // namespace hauler
