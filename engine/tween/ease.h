#pragma once
// Easing curves: how a tween's progress (0 at the start, 1 at the end) maps to how far its
// value has gone. Curves may overshoot (back, spring) but always start at 0 and end at 1.
#include <optional>
#include <string_view>

#include "engine/core/field_codec.h"

namespace hauler {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InCirc,
  OutCirc,
  InOutCirc,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  /// Overshoots and settles like a released spring; used for popups sliding in.
  Spring,
};

/// The tween default when game code names no curve.
inline constexpr Ease kDefaultEase = Ease::OutExpo;

/// Curve value at progress t; t is clamped to [0, 1].
float evaluateEase(Ease ease, float t);

/// Scene-data name of a curve ("linear", "easeInQuad", ..., "easeOutExpo", "spring").
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

/// Curves in scene data are given by name.
template <>
struct FieldCodec<Ease> {
  static void read(const nlohmann::json& j, LoadContext&, Ease& out);
};

}  // namespace hauler
