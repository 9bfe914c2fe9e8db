#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace hauler {
namespace {

// The ABI's name, as the package installs it.
constexpr const char* kLibraryName = "libcurl.so.4";

template <typename Function>
bool find(void* library, const char* name, Function& into, std::string& error) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  if (!into) error = std::string(kLibraryName) + " has no " + name;
  return into != nullptr;
}

// The library's global set-up, once for the run whichever client loads it first.
CURLcode initialiseOnce(void* library) {
  static std::once_flag once;
  static CURLcode result = CURLE_FAILED_INIT;
  std::call_once(once, [library] {
    if (auto init = reinterpret_cast<decltype(&::curl_global_init)>(dlsym(library, "curl_global_init")))
      result = init(CURL_GLOBAL_DEFAULT);
  });
  return result;
}

}  // namespace

bool CurlLibrary::load(std::string& error) {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = std::string("cannot load ") + kLibraryName + (why ? std::string(": ") + why : std::string());
    return false;
  }
  const bool found =
      find(library, "curl_easy_init", easyInit, error) && find(library, "curl_easy_setopt", easySetopt, error) &&
      find(library, "curl_easy_getinfo", easyGetinfo, error) &&
      find(library, "curl_easy_cleanup", easyCleanup, error) &&
      find(library, "curl_easy_strerror", easyStrerror, error) &&
      find(library, "curl_slist_append", slistAppend, error) &&
      find(library, "curl_slist_free_all", slistFreeAll, error) && find(library, "curl_multi_init", multiInit, error) &&
      find(library, "curl_multi_cleanup", multiCleanup, error) &&
      find(library, "curl_multi_add_handle", multiAddHandle, error) &&
      find(library, "curl_multi_remove_handle", multiRemoveHandle, error) &&
      find(library, "curl_multi_perform", multiPerform, error) && find(library, "curl_multi_poll", multiPoll, error) &&
      find(library, "curl_multi_wakeup", multiWakeup, error) &&
      find(library, "curl_multi_info_read", multiInfoRead, error);
  if (!found) return false;
  if (initialiseOnce(library) != CURLE_OK) {
    error = std::string(kLibraryName) + " could not be initialised";
    return false;
  }
  return true;
}

}  // namespace hauler
