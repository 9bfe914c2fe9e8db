#pragma once
// The social network on this desktop. Signing in shows a consent dialog listing the asked
// permissions, which the player can decline; sharing shows the link in a share dialog with
// post and cancel. Without a network every request fails; a link the app may not open is
// refused. Answers come after a short delay on the main loop.
#include <string>

#include "engine/core/ref.h"
#include "sdk/common/answer_queue.h"
#include "sdk/social/social_network.h"

namespace hauler {

class Engine;
class GameObject;
class Text;

class SocialStandIn : public SocialNetwork {
 public:
  static constexpr double kLatency = 0.3;

  explicit SocialStandIn(Engine& engine);

  bool isInitialized() const override { return initialized_; }
  void init(std::function<void(bool ok)> done) override;
  void activateApp() override { activated_ = initialized_; }
  bool isLoggedIn() const override { return loggedIn_; }
  void logInWithReadPermissions(const std::vector<std::string>& permissions, Done done) override;
  void logOut() override { loggedIn_ = false; }
  void shareLink(const std::string& url, const std::string& title, const std::string& description, Done done) override;
  /// Delivers due answers; the back key cancels the dialog on screen.
  void beginFrame() override;

  bool activated() const { return activated_; }
  /// The dialog on screen: "login", "share" or empty.
  std::string dialogShown() const;
  /// The player's answer to the dialog on screen.
  void answerDialog(bool yes);

 private:
  enum class Asking { Nothing, Login, Share };
  bool online() const;
  void reply(Done done, SocialResult result, std::string error);
  void ask(Asking what, Done done, const std::string& detail);
  GameObject& dialogFor(Asking what);

  Engine& engine_;
  AnswerQueue answers_;
  bool initialized_ = false;
  bool activated_ = false;
  bool loggedIn_ = false;
  Asking asking_ = Asking::Nothing;
  Done pending_;
  Ref<GameObject> loginDialog_;
  Ref<GameObject> shareDialog_;
  Ref<Text> loginDetail_;
  Ref<Text> shareDetail_;
};

}  // namespace hauler
