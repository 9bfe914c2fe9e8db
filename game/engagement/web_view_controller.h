#pragma once
// The bridge to the publisher's native side: toasts, the more-games and exit web pages, and
// the links the native side sends back.
#include <string>

#include "engine/core/instance.h"
#include "game/ads/web_view_page.h"

namespace hauler {

class WebViewController : public WebViewPage {
 public:
  static inline Instance<WebViewController> instance;

  /// The more-games web page is on screen.
  bool showWebView = false;
  /// The exit web page is on screen.
  bool showExitView = false;
  /// The scene on screen leaves its back key to the bridge, which then opens the exit page
  /// when no web page is shown.
  bool backKeyOpensExitPage = false;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void ShowToastMsg(std::string msg) override;
  void ShowMoreGames() override;
  void LoadDummyUrls();
  /// The back key: closes the web page on screen, or else opens the exit page.
  void BackPressedAction();

  // Calls from the native side.
  void OpenLink(const std::string& str);
  void ExitApp(const std::string& str);
  void nativeHideWebView(const std::string& str);

 private:
  bool call(const char* method, std::initializer_list<std::string> args);
};

/// True when `id` has the shape of a package id: dot-separated names of letters, digits and
/// underscores, each starting with a letter, at least two of them.
bool isPackageId(const std::string& id);

}  // namespace hauler
