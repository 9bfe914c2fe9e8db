/*
 * Opens, checks and maps a file in the constructor, so an object holds a valid mapping until it is
 * moved from or destroyed. Each failure after the open closes the descriptor before throwing,
 * since no destructor runs for a half-built object.
 */
#include "engine/platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace hauler {

namespace {

std::string failure(const std::string& path, const char* what) {
  return "cannot " + std::string(what) + " '" + path + "': " + std::strerror(errno);
}

}  // namespace

MappedFile::MappedFile(const std::string& path) : path_(path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw MappedFileError(failure(path, "open"));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The message is built before close, which may overwrite errno.
    const std::string why = failure(path, "read the size of");
    ::close(fd);
    throw MappedFileError(why);
  }
  // mmap refuses a length of zero, so an empty file is turned away here with a message of its own.
  if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
    ::close(fd);
    throw MappedFileError("cannot map '" + path + "': " + (S_ISREG(st.st_mode) ? "the file is empty" : "not a file"));
  }
  size_ = static_cast<std::size_t>(st.st_size);
  void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
  const std::string why = p == MAP_FAILED ? failure(path, "map") : std::string();
  ::close(fd);  // the mapping keeps the file open
  if (p == MAP_FAILED) throw MappedFileError(why);
  data_ = p;
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(data_, size_);
}

// The source is left null and zero-sized, so its destructor unmaps nothing.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : path_(std::move(other.path_)), data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

}  // namespace hauler
