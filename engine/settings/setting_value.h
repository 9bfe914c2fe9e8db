#pragma once
// One stored value: the store keeps integers and strings apart, so a value always reads
// back with the type it was written with.
#include <string>
#include <variant>

namespace hauler {

using SettingValue = std::variant<int, std::string>;

}  // namespace hauler
