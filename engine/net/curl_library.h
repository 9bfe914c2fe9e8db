#pragma once
// libcurl's functions, loaded on the network thread when the HTTP client starts rather than
// with the program: libcurl and the libraries under it (TLS, Kerberos, LDAP, SSH) were half of
// the program loader's work at launch, on the main thread, before the window could open.
#include <curl/curl.h>

#include <string>

namespace hauler {

struct CurlLibrary {
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  decltype(&::curl_slist_append) slistAppend = nullptr;
  decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_poll) multiPoll = nullptr;
  decltype(&::curl_multi_wakeup) multiWakeup = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;

  /// Loads the library, its functions and its global state (once per run); false with `error`
  /// saying why when any of it is missing.
  bool load(std::string& error);
};

}  // namespace hauler
