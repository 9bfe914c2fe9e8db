#pragma once
// Which remote configuration server a run fetches its documents from.
#include <optional>
#include <string>

namespace hauler {

class SettingsStore;

/// Settings key of the lasting choice of configuration server; empty (the default): none.
inline constexpr const char* kConfigServerKey = "ConfigServerUrl";

/// The command line's address for this run, else the settings key's. An address that is not
/// a plain web link is ignored with a warning: nothing is downloaded then.
std::string chooseConfigServer(const std::optional<std::string>& commandLine, const SettingsStore& settings);

}  // namespace hauler
