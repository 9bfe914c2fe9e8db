#pragma once
// The social network's SDK as the game sees it: initialise, activate the app, sign in with
// read permissions, sign out and share a link. Answers arrive later, on the main loop.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"

namespace hauler {

enum class SocialResult { Success, Cancelled, Error };

class SocialNetwork : public Subsystem {
 public:
  using Done = std::function<void(SocialResult result, const std::string& error)>;

  virtual bool isInitialized() const = 0;
  virtual void init(std::function<void(bool ok)> done) = 0;
  virtual void activateApp() = 0;
  virtual bool isLoggedIn() const = 0;
  virtual void logInWithReadPermissions(const std::vector<std::string>& permissions, Done done) = 0;
  virtual void logOut() = 0;
  virtual void shareLink(const std::string& url, const std::string& title, const std::string& description,
                         Done done) = 0;
};

}  // namespace hauler
