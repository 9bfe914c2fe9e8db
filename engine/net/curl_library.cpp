/*
 * Fills a table of libcurl function pointers from the shared library at run time, then runs
 * libcurl's global set-up. The pointers are ready for use only once load has returned true: a
 * failure part way leaves those found earlier set and the rest null.
 */
#include "engine/net/curl_library.h"

#include <mutex>

#include "engine/core/shared_library.h"

namespace hauler {
namespace {

// The library's global set-up, once for the run whichever client loads it first.
CURLcode initialiseOnce(const SharedLibrary& library) {
  static std::once_flag once;
  // Stays a failure if the set-up function cannot be found. The first outcome is kept for the
  // whole run, so a later load gets the same answer without trying again.
  static CURLcode result = CURLE_FAILED_INIT;
  // A second thread arriving meanwhile waits here until the first has finished, so it never reads
  // a half-made result.
  std::call_once(once, [&library] {
    decltype(&::curl_global_init) init = nullptr;
    std::string ignored;
    if (library.find("curl_global_init", init, ignored)) result = init(CURL_GLOBAL_DEFAULT);
  });
  return result;
}

}  // namespace

bool CurlLibrary::load(std::string& error) {
  // The ABI's name, as the package installs it.
  const SharedLibrary library("libcurl.so.4", error);
  // The chain stops at the first function that is missing, leaving `error` about that one.
  const bool found =
      library.isOpen() && library.find("curl_easy_init", easyInit, error) &&
      library.find("curl_easy_setopt", easySetopt, error) && library.find("curl_easy_getinfo", easyGetinfo, error) &&
      library.find("curl_easy_cleanup", easyCleanup, error) &&
      library.find("curl_easy_strerror", easyStrerror, error) &&
      library.find("curl_slist_append", slistAppend, error) &&
      library.find("curl_slist_free_all", slistFreeAll, error) && library.find("curl_multi_init", multiInit, error) &&
      library.find("curl_multi_cleanup", multiCleanup, error) &&
      library.find("curl_multi_add_handle", multiAddHandle, error) &&
      library.find("curl_multi_remove_handle", multiRemoveHandle, error) &&
      library.find("curl_multi_perform", multiPerform, error) && library.find("curl_multi_poll", multiPoll, error) &&
      library.find("curl_multi_wakeup", multiWakeup, error) &&
      library.find("curl_multi_info_read", multiInfoRead, error);
  if (!found) return false;
  if (initialiseOnce(library) != CURLE_OK) {
    error = "libcurl.so.4 could not be initialised";
    return false;
  }
  return true;
}

}  // namespace hauler
