/*
 * Takes a non-blocking exclusive flock on a file in the folder; the returned object owns the
 * descriptor, and closing it gives the lock up.
 */
#include "engine/settings/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hauler {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder, std::string& problem) {
  const std::filesystem::path file = folder / "hauler.lock";
  // O_CLOEXEC keeps started programs from inheriting the descriptor, since an inherited copy would
  // hold the lock after this one is closed.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot create the lock file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    problem = err == EWOULDBLOCK ? "another copy of the game is running on the data folder " + folder.string()
                                 : "cannot lock " + file.string() + ": " + std::strerror(err);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace hauler
