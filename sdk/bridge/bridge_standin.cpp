/*
 * Answers the game's calls to a native web-view class on the desktop. openClass() hands out an
 * object that forwards each static call to call(), which picks the action by method name and
 * checks the arguments. Messages go the other way from the press handlers through send() to
 * receiver_, after a short delay. Unknown classes, unknown methods and unsuitable arguments raise
 * NativeBridgeError.
 */
#include "sdk/bridge/bridge_standin.h"

#include "engine/app/app_services.h"
#include "engine/app/url_policy.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

constexpr double kLatency = 0.05;

// The index counts from 0 but the message from 1, so i = 0 is reported as argument 1. The returned
// reference points into args and is valid as long as args is.
const std::string& textArg(const std::vector<NativeArg>& args, std::size_t i, std::string_view method) {
  if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
    throw NativeBridgeError(std::string(method) + ": expected a text argument " + std::to_string(i + 1));
  return std::get<std::string>(args[i]);
}

void expectCount(const std::vector<NativeArg>& args, std::size_t n, std::string_view method) {
  if (args.size() != n)
    throw NativeBridgeError(std::string(method) + ": takes " + std::to_string(n) + " arguments, got " +
                            std::to_string(args.size()));
}

}  // namespace

// Counts itself in openObjects_ for as long as it lives and writes to the owner when destroyed, so
// the owner must outlive it.
class BridgeStandIn::WebViewClass : public NativeClass {
 public:
  explicit WebViewClass(BridgeStandIn& owner) : owner_(owner) { ++owner_.openObjects_; }
  ~WebViewClass() override { --owner_.openObjects_; }
  void callStatic(std::string_view method, const std::vector<NativeArg>& args) override { owner_.call(method, args); }

 private:
  BridgeStandIn& owner_;
};

BridgeStandIn::BridgeStandIn(Engine& engine, std::string shareText)
    : engine_(engine), answers_(engine.time()), shareText_(std::move(shareText)) {}

BridgeStandIn::~BridgeStandIn() = default;

std::unique_ptr<NativeClass> BridgeStandIn::openClass(std::string_view className) {
  if (className != kWebViewClass) throw NativeBridgeError("no native class " + std::string(className));
  return std::make_unique<WebViewClass>(*this);
}

void BridgeStandIn::call(std::string_view method, const std::vector<NativeArg>& args) {
  if (method == "SetToastObj") {
    expectCount(args, 0, method);
    toastReady_ = true;
  } else if (method == "ShowToastMessage") {
    expectCount(args, 1, method);
    if (auto* app = engine_.get<AppServices>()) app->showToast(textArg(args, 0, method));
  } else if (method == "LoadDummyExitView" || method == "LoadDummyMoreGamesView") {
    expectCount(args, 1, method);
    const std::string& address = textArg(args, 0, method);
    // A page that may not be opened is not preloaded; showing it later fails.
    const bool usable = classifyUrl(address) == UrlAction::Open;
    // A refused address also empties its slot, so an earlier preload does not stay behind.
    if (!usable) logWarning("web view: not preloading '", address.substr(0, 200), "'");
    (method == "LoadDummyExitView" ? preloadedExit_ : preloadedMoreGames_) = usable ? address : "";
  } else if (method == "showMoreGamesView" || method == "showExitView") {
    // Two arguments are required, though the address in the first is the one read here.
    expectCount(args, 2, method);
    showPage(method == "showExitView" ? "exit" : "more-games", textArg(args, 0, method));
  } else if (method == "hideWebView") {
    expectCount(args, 0, method);
    hidePage();
  } else if (method == "FBShare") {
    expectCount(args, 1, method);
    const std::string& link = textArg(args, 0, method);
    if (classifyUrl(link) != UrlAction::Open) throw NativeBridgeError("FBShare: not a web link");
    share(link);
  } else if (method == "shareIt") {
    expectCount(args, 1, method);
    // The code is checked for its type alone; whatever its value, the text given to the
    // constructor is shared.
    if (!std::holds_alternative<int>(args[0])) throw NativeBridgeError("shareIt: expected a share code");
    share(shareText_);
  } else {
    throw NativeBridgeError("no static method " + std::string(method) + " in " + std::string(kWebViewClass));
  }
}

void BridgeStandIn::share(const std::string& text) {
  auto* app = engine_.get<AppServices>();
  // Thrown before the toast, so the player is told of a copied link just when the copy succeeded.
  if (!app || !app->copyToClipboard(text)) throw NativeBridgeError("share: the clipboard refused the link");
  app->showToast("Link copied to the clipboard");
}

void BridgeStandIn::send(std::string method, std::string arg) {
  // The lambda owns both strings because it runs after send() has returned. receiver_ is looked up
  // at delivery, so a receiver set or removed in the meantime counts.
  answers_.post(kLatency, [this, method = std::move(method), arg = std::move(arg)] {
    if (receiver_) receiver_(method, arg);
  });
}

void BridgeStandIn::pressOpenInBrowser() {
  if (auto* app = engine_.get<AppServices>(); app && !page_.empty()) app->openUrl(address_);
}

void BridgeStandIn::pressClose() {
  // hidePage() clears page_, so a second press finds it empty and the message goes out once per
  // opened page.
  if (page_.empty()) return;
  hidePage();
  send("nativeHideWebView", "closed");
}

void BridgeStandIn::pressQuit() {
  // Sends the request and leaves the page open; whether the game quits is up to the receiver.
  if (page_ != "exit") return;
  send("ExitApp", "quit");
}

void BridgeStandIn::pressGameTile(const std::string& packageId) {
  // The tile is on the exit page as well, where a press is ignored.
  if (page_ != "more-games") return;
  send("OpenLink", packageId);
}

}  // namespace hauler
