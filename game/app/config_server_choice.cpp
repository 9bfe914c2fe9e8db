/*
 * Settles on one address for the run and returns it only if classifyUrl rates it Open; otherwise
 * the result is empty.
 */
#include "game/app/config_server_choice.h"

#include "engine/app/url_policy.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"

namespace hauler {

std::string chooseConfigServer(const std::optional<std::string>& commandLine, const SettingsStore& settings) {
  // An address that is given but empty still wins over the stored one.
  std::string url = commandLine.value_or(settings.getString(kConfigServerKey));
  if (!url.empty() && classifyUrl(url) != UrlAction::Open) {
    logWarning("the settings key ", kConfigServerKey, " holds '", url,
               "', which is not an http or https address; ignored");
    url.clear();
  }
  return url;
}

}  // namespace hauler
