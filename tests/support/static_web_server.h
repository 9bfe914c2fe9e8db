#pragma once
// A real web server (nginx) serving a folder of static files on 127.0.0.1 and a free port,
// with its configuration, logs and temporary files in a folder of its own. Stopped, by its
// process id, when the object goes. Tests skip when nginx is not installed.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/loopback.h"

namespace hauler::test {

class StaticWebServer {
 public:
  static constexpr const char* kNginx = "/usr/sbin/nginx";
  static bool available() { return access(kNginx, X_OK) == 0; }

  /// Serves `root`; `work` holds the configuration and logs.
  StaticWebServer(const std::filesystem::path& root, const std::filesystem::path& work) : work_(work) {
    std::filesystem::create_directories(work_ / "logs");
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
      port_ = freeLoopbackPort();
      writeConfig(root);
      pid_ = fork();
      if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies leaves no server behind
        execl(kNginx, kNginx, "-p", work_.c_str(), "-c", (work_ / "nginx.conf").c_str(), "-e", "stderr",
              static_cast<char*>(nullptr));
        _exit(127);
      }
      if (!waitForListener(port_, std::chrono::seconds(5))) stop();
    }
  }
  ~StaticWebServer() { stop(); }
  StaticWebServer(const StaticWebServer&) = delete;
  StaticWebServer& operator=(const StaticWebServer&) = delete;

  bool running() const { return pid_ > 0; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  /// Paths of the requests served so far, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    std::ifstream log(work_ / "logs" / "access.log");
    for (std::string line; std::getline(log, line);) out.push_back(line);
    return out;
  }

 private:
  void writeConfig(const std::filesystem::path& root) const {
    std::ofstream c(work_ / "nginx.conf");
    c << "daemon off;\nworker_processes 1;\npid " << (work_ / "nginx.pid").string() << ";\n";
    if (geteuid() == 0) c << "user root;\n";  // workers must read the test's files
    c << "error_log stderr crit;\nevents { worker_connections 64; }\nhttp {\n"
      << "  types { text/xml xml; image/png png; image/jpeg jpg jpeg; }\n"
      << "  default_type application/octet-stream;\n"
      << "  log_format paths '$uri';\n  access_log " << (work_ / "logs" / "access.log").string() << " paths;\n";
    for (const char* t : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
      c << "  " << t << "_temp_path " << (work_ / (std::string(t) + "_temp")).string() << ";\n";
    c << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root.string() << ";\n  }\n}\n";
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  std::filesystem::path work_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace hauler::test
