#pragma once
// Sign-in and link sharing on the social network, used by the sample menu. Results are only
// logged.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class SocialNetwork;

class FacebookController : public Component {
 public:
  static inline Instance<FacebookController> instance;

  std::vector<std::string> perms{"public_profile", "email"};

  void awake() override;
  /// Signs out when signed in, else signs in asking for `perms`.
  void FBLogIn();
  void FBLogOut();
  void FBShare();

 private:
  SocialNetwork* network() const;
};

}  // namespace hauler
