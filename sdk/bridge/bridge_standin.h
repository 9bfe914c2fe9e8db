#pragma once
// The publisher's native web-view class on this desktop. Toasts are the engine's toasts at
// the bottom of the screen; the more-games and exit pages are a web-view panel over the game
// that names its address and can open it in the desktop's browser (through the engine's
// link policy); sharing copies the link to the clipboard and says so in a toast. The page's
// own buttons call back the bridge object as the phone's page would.
#include <string>

#include "engine/core/ref.h"
#include "sdk/bridge/native_bridge.h"
#include "sdk/common/answer_queue.h"

namespace hauler {

class Engine;
class GameObject;
class Text;

class BridgeStandIn : public NativeBridge {
 public:
  /// `shareText` is what the system share puts on the clipboard.
  BridgeStandIn(Engine& engine, std::string shareText);
  ~BridgeStandIn() override;

  std::unique_ptr<NativeClass> openClass(std::string_view className) override;
  void setReceiver(Receiver receiver) override { receiver_ = std::move(receiver); }
  void beginFrame() override { answers_.deliverDue(); }

  /// Class objects not yet released (every call should release its object).
  int openObjects() const { return openObjects_; }
  /// "more-games", "exit" or empty: the web page on screen.
  const std::string& pageShown() const { return page_; }
  const std::string& pageAddress() const { return address_; }
  const std::string& preloaded(bool exitPage) const { return exitPage ? preloadedExit_ : preloadedMoreGames_; }

  // The web page's own controls.
  void pressOpenInBrowser();
  void pressClose();
  void pressQuit();
  /// A game's tile on the more-games page: the page hands its package id back.
  void pressGameTile(const std::string& packageId);

 private:
  class WebViewClass;
  friend class WebViewClass;
  void call(std::string_view method, const std::vector<NativeArg>& args);
  void showPage(const std::string& page, const std::string& address);
  void hidePage();
  void share(const std::string& text);
  void send(std::string method, std::string arg);
  void buildPanel();

  Engine& engine_;
  AnswerQueue answers_;
  std::string shareText_;
  Receiver receiver_;
  int openObjects_ = 0;
  bool toastReady_ = false;
  std::string page_;
  std::string address_;
  std::string preloadedExit_;
  std::string preloadedMoreGames_;
  Ref<GameObject> panel_;
  Ref<Text> title_;
  Ref<Text> addressText_;
  Ref<GameObject> quitButton_;
  Ref<GameObject> openButton_;
  Ref<GameObject> tile_;
};

}  // namespace hauler
