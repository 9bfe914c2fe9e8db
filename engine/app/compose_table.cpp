#include "engine/app/compose_table.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace hauler {
namespace {

constexpr const char* kVariable = "XCOMPOSEFILE";

// Puts the variable back as it was when made, however the start ends.
class RestoredSetting {
 public:
  RestoredSetting() {
    if (const char* value = std::getenv(kVariable)) saved_ = value;
  }
  ~RestoredSetting() {
    if (saved_)
      setenv(kVariable, saved_->c_str(), 1);
    else
      unsetenv(kVariable);
  }
  RestoredSetting(const RestoredSetting&) = delete;
  RestoredSetting& operator=(const RestoredSetting&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace

void withoutComposeTable(const std::function<void()>& start) {
  const RestoredSetting restore;
  setenv(kVariable, kEmptyComposeTable, 1);
  start();
}

}  // namespace hauler
