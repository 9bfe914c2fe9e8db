/*
 * Connects the application to the desktop: links, toasts, clipboard text and network state. A link
 * is classified first, then launched, shown as a toast or refused with a log entry. The launcher
 * and the network probe are callables that the constructor fills with the system versions.
 * Launching forks twice, so the program waits only for a short-lived child and not for the opener.
 */
#include "engine/app/app_services.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/app/network_interfaces.h"
#include "engine/app/url_policy.h"
#include "engine/core/log.h"

#ifndef HAULER_PACKAGE_ID
#define HAULER_PACKAGE_ID "com.hauler.truckmissions"
#endif

namespace hauler {
namespace {

// Walks the colon-separated entries of PATH and returns the first executable match, or an empty
// string. Empty entries are skipped. With "/a:/b" the entries end at 2 and 5, and start then
// becomes 6, past the length of 5, which ends the loop.
std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

}  // namespace

bool openInSystemBrowser(const std::string& url) {
  // Everything the child needs is prepared before fork: after it, only exec and _exit.
  const std::string opener = findProgram("xdg-open");
  if (opener.empty()) {
    logWarning("Cannot open links: xdg-open is not installed (package xdg-utils)");
    return false;
  }
  // execv wants a null-terminated list of non-const pointers. The link travels as one argument and
  // no shell reads it.
  std::vector<char*> argv{const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0) {
    logWarning("Cannot open link: fork failed");
    return false;
  }
  if (child == 0) {
    // The opener runs in a grandchild that nobody waits for, so no zombie is left behind.
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      // execv returns only if it failed. _exit then ends the process without running the exit
      // handlers or flushing the buffers copied from the parent.
      execv(argv[0], argv.data());
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait, so it is repeated until the child has been collected.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // True means the second fork worked; whether the opener itself succeeded is not known here.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

AppServices::AppServices()
    : launcher_(openInSystemBrowser),
      probe_([] { return anyNetworkUsable(listNetworkInterfaces()); }),
      packageId_(HAULER_PACKAGE_ID) {}

bool AppServices::openUrl(const std::string& url) {
  switch (classifyUrl(url)) {
    case UrlAction::Open:
      return launcher_ && launcher_(url);
    case UrlAction::Toast:
      // No app store on desktop: show where the link would have gone.
      showToast(url);
      return true;
    case UrlAction::Refuse:
      break;
  }
  // Cut to 200 bytes so that a huge link cannot flood the log. The cast to unsigned below keeps
  // bytes above 0x7f from turning negative and being taken for control characters.
  std::string shown = url.substr(0, 200);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // keep the log one line per entry
  logWarning("Refused to open link '", shown, "': only http, https and store links are opened");
  return false;
}

void AppServices::showToast(const std::string& text) const {
  if (toast_)
    toast_(text);
  else
    logInfo("Toast: ", text);
}

bool AppServices::copyToClipboard(const std::string& text) {
  // The text is kept before the handler runs, so it is remembered even when the handler reports
  // failure. Without a handler the copy counts as done.
  clipboard_ = text;
  return !clipboardHandler_ || clipboardHandler_(text);
}

void AppServices::setConfigServerUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  // All trailing slashes are gone by now; a string made only of slashes ends up empty.
  configServerUrl_ = std::move(url);
}

// The offline flag is tested first, so the probe is not run while it is set.
bool AppServices::isNetworkReachable() const { return !offline_ && probe_ && probe_(); }

}  // namespace hauler
