/*
 * Answers login and share requests by asking the player in a dialog and posting the result to a
 * queue. A request that passes its checks goes to ask(), which keeps it in asking_ and pending_ as
 * the single open question. The dialog buttons and the back key both end in answerDialog(), which
 * clears that question and replies. Results reach the caller from beginFrame(), so it has to keep
 * running, and init() has to be answered before other requests are accepted.
 */
#include "sdk/social/social_standin.h"

#include "engine/app/app_services.h"
#include "engine/app/url_policy.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "sdk/common/standin_ui.h"

namespace hauler {
namespace {

constexpr int kOverlayOrder = 900;
constexpr Color kBrand{0.23f, 0.35f, 0.60f, 1};

// {"email", "friends"} becomes "email, friends"; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

}  // namespace

SocialStandIn::SocialStandIn(Engine& engine) : engine_(engine), answers_(engine.time()) {}

void SocialStandIn::beginFrame() {
  answers_.deliverDue();
  auto* input = engine_.get<InputSystem>();
  // With no dialog open the back press is not taken, so it stays available to the rest of the
  // game.
  if (asking_ == Asking::Nothing || !input || !input->backPressed()) return;
  answerDialog(false);
  input->takeBackPress();
}

// An engine without AppServices counts as offline.
bool SocialStandIn::online() const {
  auto* app = engine_.get<AppServices>();
  return app && app->isNetworkReachable();
}

// Early refusals pass through the queue too, so a caller is not called back from inside its own
// request. The queued answer owns the callback and the text.
void SocialStandIn::reply(Done done, SocialResult result, std::string error) {
  if (!done) return;
  answers_.post(kLatency, [done = std::move(done), result, error = std::move(error)] { done(result, error); });
}

void SocialStandIn::init(std::function<void(bool ok)> done) {
  answers_.post(kLatency, [this, done = std::move(done)] {
    // Set when the answer is delivered, not when init() is called: until then requests fail as not
    // initialised and activateApp() leaves activated_ false. It happens even without a callback.
    initialized_ = true;
    if (done) done(true);
  });
}

void SocialStandIn::logInWithReadPermissions(const std::vector<std::string>& permissions, Done done) {
  if (!initialized_) return reply(std::move(done), SocialResult::Error, "not initialised");
  if (!online()) return reply(std::move(done), SocialResult::Error, "no network");
  // Already signed in means success without a dialog, but only after the network check, so offline
  // it is still an error.
  if (loggedIn_) return reply(std::move(done), SocialResult::Success, "");
  ask(Asking::Login, std::move(done), "It will receive your " + joined(permissions) + ".");
}

void SocialStandIn::shareLink(const std::string& url, const std::string&, const std::string&, Done done) {
  if (!initialized_) return reply(std::move(done), SocialResult::Error, "not initialised");
  if (!online()) return reply(std::move(done), SocialResult::Error, "no network");
  // Checked before asking, so the player is not shown a link that would be refused after pressing
  // Post.
  if (classifyUrl(url) != UrlAction::Open) return reply(std::move(done), SocialResult::Error, "link refused");
  ask(Asking::Share, std::move(done), url);
}

void SocialStandIn::ask(Asking what, Done done, const std::string& detail) {
  // The newcomer gets the error; the question already open keeps its callback.
  if (asking_ != Asking::Nothing) return reply(std::move(done), SocialResult::Error, "a dialog is already open");
  asking_ = what;
  pending_ = std::move(done);
  // This comes before the detail text is looked up, because the first call for a dialog is what
  // fills loginDetail_ or shareDetail_.
  GameObject& dialog = dialogFor(what);
  if (auto* t = (what == Asking::Login ? loginDetail_ : shareDetail_).get()) t->setText(detail);
  dialog.setActive(true);
}

GameObject& SocialStandIn::dialogFor(Asking what) {
  Ref<GameObject>& slot = what == Asking::Login ? loginDialog_ : shareDialog_;
  // Each dialog is built on first use and then reused; if its object is gone, a new one is built.
  if (auto* d = slot.get()) return *d;
  const bool login = what == Asking::Login;
  auto q = standin::question(engine_, login ? "SocialLogin" : "SocialShare", kOverlayOrder,
                             login ? "Continue with your account" : "Share", login ? "user-circle" : "share-alt",
                             kBrand, login ? "Hauler would like to sign you in." : "Post this link to your timeline?",
                             "", {"Cancel", [this] { answerDialog(false); }},
                             {login ? "Continue" : "Post", [this] { answerDialog(true); }});
  (login ? loginDetail_ : shareDetail_) = refTo(q.detail);
  GameObject& d = q.overlay;
  slot = d.ref();
  return d;
}

std::string SocialStandIn::dialogShown() const {
  switch (asking_) {
    case Asking::Login:
      return "login";
    case Asking::Share:
      return "share";
    case Asking::Nothing:
      break;
  }
  return "";
}

void SocialStandIn::answerDialog(bool yes) {
  // A repeated answer, such as a second click, finds no question and does nothing.
  if (asking_ == Asking::Nothing) return;
  if (auto* d = (asking_ == Asking::Login ? loginDialog_ : shareDialog_).get()) d->setActive(false);
  const Asking what = std::exchange(asking_, Asking::Nothing);
  Done done = std::move(pending_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  pending_ = nullptr;
  if (!yes) return reply(std::move(done), SocialResult::Cancelled, "");
  // Checked again, since the network may have gone while the dialog was open.
  if (!online()) return reply(std::move(done), SocialResult::Error, "no network");
  if (what == Asking::Login) loggedIn_ = true;
  reply(std::move(done), SocialResult::Success, "");
}

}  // namespace hauler
