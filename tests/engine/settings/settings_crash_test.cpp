// Kills a writing process at random moments: every write it reported as committed must
// be there when the file is opened again, and the file must never need moving aside.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/settings/settings_store.h"
#include "tests/engine/settings/temp_folder.h"

extern char** environ;

namespace hauler::test {
namespace {

/// The child program, writing into a pipe whose read end this object owns.
class Writer {
 public:
  explicit Writer(const std::filesystem::path& file) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    readEnd_ = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string program = HAULER_SETTINGS_CHILD, fileName = file.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(fileName.c_str()), nullptr};
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + program);
  }
  ~Writer() {
    if (pid_ > 0) kill();
    close(readEnd_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  /// Waits until the child has reported at least one committed value.
  void waitForFirstValue() {
    pollfd p{readEnd_, POLLIN, 0};
    poll(&p, 1, 5000);
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  /// After kill: the last complete line the child wrote, or -1 when it wrote none.
  int lastReported() {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(readEnd_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    const auto end = out.rfind('\n');
    if (end == std::string::npos) return -1;
    const auto begin = out.rfind('\n', end - 1);
    const auto start = begin == std::string::npos ? 0 : begin + 1;
    return std::stoi(out.substr(start, end - start));
  }

 private:
  pid_t pid_ = -1;
  int readEnd_ = -1;
};

TEST(SettingsCrash, CommittedWritesSurviveKillsAtRandomMoments) {
  TempFolder folder;
  const auto file = folder / "settings.db";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int committed = 0;  // the highest value a child reported
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer(file);
    // Most rounds kill in the middle of the writing loop; every third may also catch the
    // child while it opens or recovers the file.
    if (round % 3 != 0) writer.waitForFirstValue();
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    writer.kill();
    committed = std::max(committed, writer.lastReported());

    auto store = SettingsStore::open(file);
    ASSERT_TRUE(store->persistent());
    const int coins = store->getInt("totalCoins");
    // One more than reported is fine: the kill can fall between commit and print.
    EXPECT_GE(coins, committed);
    EXPECT_LE(coins, committed + 1);
    committed = coins;
  }
  EXPECT_GT(committed, 0) << "the child never got to write";

  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace hauler::test
