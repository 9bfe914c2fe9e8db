#pragma once
// Keys the game reacts to. Desktop keyboards map onto these by physical position, so WASD
// stays where it is on any layout; the device back key arrives as Escape.
#include <cstddef>
#include <optional>
#include <string_view>

namespace hauler {

enum class Key {
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  Q,
  E,
  R,
  C,
  P,
  M,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  F1,
  F3,
  F11,
  Count
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// Buttons of a game controller, named by their place on the pad (South is A on most pads).
enum class GamepadButton {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);

/// Sticks run from -1 to 1 (x right, y down as the pad reports it); triggers from 0 to 1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

/// Key from its name ("Space", "F3", "W"); nothing for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);

}  // namespace hauler
