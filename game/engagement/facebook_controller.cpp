/*
 * Wraps the engine's SocialNetwork service for sign-in, sign-out and link sharing. awake publishes
 * the component and brings the SDK up, and the button methods then look the service up again on
 * each press and do nothing when the engine has none. Outcomes arrive in callbacks that capture no
 * component, so a late answer does not depend on this one still existing.
 */
#include "game/engagement/facebook_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "sdk/social/social_network.h"

namespace hauler {

SocialNetwork* FacebookController::network() const { return engine().get<SocialNetwork>(); }

void FacebookController::awake() {
  instance.publish(*this);
  auto* sdk = network();
  if (!sdk) return;
  // An SDK that is already up is only activated, without a second init.
  if (sdk->isInitialized()) {
    sdk->activateApp();
    return;
  }
  sdk->init([sdk](bool ok) {
    if (ok)
      sdk->activateApp();
    else
      logWarning("Failed to initialize the social network SDK");
  });
}

void FacebookController::FBLogIn() {
  auto* sdk = network();
  if (!sdk) return;
  if (sdk->isLoggedIn()) {
    FBLogOut();
    return;
  }
  sdk->logInWithReadPermissions(perms, [](SocialResult result, const std::string& error) {
    if (result == SocialResult::Success)
      logInfo("-------- social login success");
    else if (result == SocialResult::Cancelled)
      logInfo("User cancelled login");
    else
      logWarning("social login failed: ", error);
  });
}

void FacebookController::FBLogOut() {
  if (auto* sdk = network()) sdk->logOut();
}

void FacebookController::FBShare() {
  auto* sdk = network();
  auto* ads = AdManager::instance.get();
  if (!sdk || !ads) return;
  // The link is the ad manager's ShareUrl, so without an ad manager nothing is shared.
  sdk->shareLink(ads->ShareUrl, "", "", [](SocialResult result, const std::string& error) {
    if (result == SocialResult::Success)
      logInfo("-------- ShareLink success!");
    else if (result == SocialResult::Cancelled)
      logInfo("-------- ShareLink cancelled");
    else
      logWarning("-------- ShareLink error: ", error);
  });
}

}  // namespace hauler
