#pragma once
// A file's bytes mapped read-only into memory: only the pages that are read become resident,
// and they are the system's file cache, shared with every other process reading the file.
// For large files read in many small pieces at random (fonts), where reading them whole
// would keep a private copy of every byte.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace hauler {

struct MappedFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class MappedFile {
 public:
  /// Maps `path` whole; throws MappedFileError naming the file when it cannot be opened,
  /// is empty or cannot be mapped.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&&) = delete;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const void* data() const { return data_; }
  std::size_t size() const { return size_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace hauler
