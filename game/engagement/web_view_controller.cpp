/*
 * Carries calls between the game and a native web view. Outgoing requests go through call, whose
 * result tells whether the native side took them; incoming ones arrive at the receiver set in
 * start and are dispatched by name. Two flags record which web page is up, and they decide what
 * the back key does. They change on successful show calls, on back presses and when the native
 * side reports that it hid the page.
 */
#include "game/engagement/web_view_controller.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "game/ads/ad_manager.h"
#include "game/engagement/rate_page.h"
#include "sdk/bridge/native_call.h"

namespace hauler {
namespace {

// Takes a pointer to member so that one helper serves each link field; without an ad manager the
// link is empty.
std::string linkOf(std::string AdManager::*field) {
  auto* ads = AdManager::instance.get();
  return ads ? ads->*field : std::string();
}

std::string packageId(const Engine& engine) {
  auto* app = engine.get<AppServices>();
  return app ? app->packageId() : std::string();
}

}  // namespace

// Scans once, with atStart marking that a new name must begin. "com.example" counts two parts and
// passes; "com" has only one, "a..b" fails at the second dot, and "a.b." ends with atStart still
// set. Characters such as '&' or '/' are refused, so an accepted id cannot add anything to the
// store link's query.
bool isPackageId(const std::string& id) {
  if (id.empty() || id.size() > 255) return false;
  int parts = 0;
  bool atStart = true;
  for (char c : id) {
    if (c == '.') {
      if (atStart) return false;
      atStart = true;
      continue;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (atStart && !letter) return false;
    if (!letter && !digit && c != '_') return false;
    if (atStart) ++parts;
    atStart = false;
  }
  return !atStart && parts >= 2;
}

void WebViewController::awake() {
  instance.publish(*this);
  // Published under the base type as well, for code that knows only WebViewPage.
  WebViewPage::published.publish(*this);
}

void WebViewController::start() {
  if (auto* bridge = engine().get<NativeBridge>())
    bridge->setReceiver([weak = weak_from_this()](std::string_view method, const std::string& arg) {
      // The bridge may call after this component is gone, hence the weak reference and the
      // destroyed check.
      auto self = weak.lock();
      if (!self || self->isDestroyed()) return;
      auto& web = static_cast<WebViewController&>(*self);
      if (method == "OpenLink")
        web.OpenLink(arg);
      else if (method == "ExitApp")
        web.ExitApp(arg);
      else if (method == "nativeHideWebView")
        web.nativeHideWebView(arg);
      else
        logWarning("web view: unknown call from the native side: ", method);
    });
  // Sent after the receiver is in place, so that an answer from the native side has somewhere to
  // go.
  call("SetToastObj", {});
}

void WebViewController::onDestroy() {
  if (auto* bridge = engine().get<NativeBridge>()) bridge->setReceiver(nullptr);
}

void WebViewController::update() {
  // While a web page covers the game, the back key belongs to it.
  auto* input = engine().get<InputSystem>();
  // With none of the three flags set, the press is left to other code.
  if (input && input->backPressed() && (showWebView || showExitView || backKeyOpensExitPage)) BackPressedAction();
}

bool WebViewController::call(const char* method, std::initializer_list<std::string> args) {
  std::vector<NativeArg> native(args.begin(), args.end());
  return callNative(engine(), kWebViewClass, method, native);
}

void WebViewController::ShowToastMsg(std::string msg) {
  logInfo("----------- callToShowToastMsg");
  // Without the native side the message is still shown, by the game itself.
  if (call("ShowToastMessage", {msg})) return;
  if (auto* app = engine().get<AppServices>()) app->showToast(msg);
}

void WebViewController::LoadDummyUrls() {
  call("LoadDummyExitView", {linkOf(&AdManager::ExitLink)});
  call("LoadDummyMoreGamesView", {linkOf(&AdManager::MgLink)});
}

void WebViewController::ShowMoreGames() {
  // The flag is raised only when the call got through; otherwise the back key would be captured
  // with no page on screen.
  if (call("showMoreGamesView", {linkOf(&AdManager::MgLink), packageId(engine())})) showWebView = true;
}

void WebViewController::BackPressedAction() {
  // One press does one thing: it closes the more-games page, or else the exit page, or else opens
  // the exit page. If that last call fails, showExitView stays false and the next press tries
  // again.
  if (showWebView) {
    call("hideWebView", {});
    showWebView = false;
  } else if (showExitView) {
    call("hideWebView", {});
    showExitView = false;
  } else if (call("showExitView", {linkOf(&AdManager::ExitLink), packageId(engine())})) {
    showExitView = true;
  }
}

void WebViewController::OpenLink(const std::string& str) {
  logInfo("---------- OpenLink=", str.substr(0, 200));
  // The id comes from a web page: only a package id's shape goes into the store link.
  if (!isPackageId(str)) {
    logWarning("web view: ignored a link to '", str.substr(0, 200), "', which is not a package id");
    return;
  }
  if (auto* app = engine().get<AppServices>()) app->openUrl(kStoreDetailsPrefix + str);
}

void WebViewController::ExitApp(const std::string&) {
  logInfo("----------ExitApp---");
  if (auto* app = engine().get<AppServices>()) app->quit();
}

void WebViewController::nativeHideWebView(const std::string&) {
  logInfo("---------- nativeHideWebView");
  // The native side has already hidden its page, so the flags are cleared without calling
  // hideWebView. A flag left set would make the next back press try to close a page that is gone.
  showWebView = false;
  showExitView = false;
}

}  // namespace hauler
