#pragma once
// One running game per data folder. Two copies writing one settings file would each keep
// their own idea of the coins and overwrite the other's progress, so the second copy is
// told at start that the folder is taken. The lock is an advisory lock on a small file in
// the folder, released by the system when the process ends however it ends, so a crashed
// run never leaves the folder locked.
#include <filesystem>
#include <memory>
#include <string>

namespace hauler {

class DataFolderLock {
 public:
  /// Takes the folder's lock; null when another process holds it or the lock file cannot
  /// be made, with `problem` saying which.
  static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder, std::string& problem);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace hauler
