/*
 * Turns tween progress into an eased fraction and converts between curves and their scene-data
 * names. evaluateEase clamps the progress and hands it to a library curve or to a local function,
 * which covers the spring and the exact ends of the exponential curves. One name table serves both
 * lookup directions, and the scene-data reader goes through it to turn text into a curve.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

namespace hauler {
namespace {

using Curves = tweeny::easing;

float spring(float t) {
  // A damped sine on top of the straight line: overshoots about 10 %, rings twice, lands on 1.
  const float pi = std::numbers::pi_v<float>;
  // At t = 0 the sum is 0; at t = 1 the sine term is multiplied by 0 and 1 remains; t = 0.5
  // already gives about 1.05. Needs t <= 1, since a negative base under the power 2.2 yields NaN.
  return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
}

// The exponential curves in the library never reach their ends exactly (2^-10 short); the
// standard equations pin them.
float inExpo(float t) { return t <= 0 ? 0.0f : Curves::exponentialIn.run(t, 0.0f, 1.0f); }
float outExpo(float t) { return t >= 1 ? 1.0f : Curves::exponentialOut.run(t, 0.0f, 1.0f); }
float inOutExpo(float t) {
  if (t <= 0) return 0.0f;
  if (t >= 1) return 1.0f;
  return Curves::exponentialInOut.run(t, 0.0f, 1.0f);
}

// The array size has to grow with the list. A curve left out of it is reported as "linear" by
// easeName and cannot be loaded by name.
constexpr std::array<std::pair<Ease, std::string_view>, 17> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "easeInQuad"},
    {Ease::OutQuad, "easeOutQuad"},
    {Ease::InOutQuad, "easeInOutQuad"},
    {Ease::InCubic, "easeInCubic"},
    {Ease::OutCubic, "easeOutCubic"},
    {Ease::InOutCubic, "easeInOutCubic"},
    {Ease::InCirc, "easeInCirc"},
    {Ease::OutCirc, "easeOutCirc"},
    {Ease::InOutCirc, "easeInOutCirc"},
    {Ease::InExpo, "easeInExpo"},
    {Ease::OutExpo, "easeOutExpo"},
    {Ease::InOutExpo, "easeInOutExpo"},
    {Ease::InBack, "easeInBack"},
    {Ease::OutBack, "easeOutBack"},
    {Ease::InOutBack, "easeInOutBack"},
    {Ease::Spring, "spring"},
}};

}  // namespace

float evaluateEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return Curves::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
      return Curves::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
      return Curves::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic:
      return Curves::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
      return Curves::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
      return Curves::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InCirc:
      return Curves::circularIn.run(t, 0.0f, 1.0f);
    case Ease::OutCirc:
      return Curves::circularOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCirc:
      return Curves::circularInOut.run(t, 0.0f, 1.0f);
    case Ease::InExpo:
      return inExpo(t);
    case Ease::OutExpo:
      return outExpo(t);
    case Ease::InOutExpo:
      return inOutExpo(t);
    case Ease::InBack:
      return Curves::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
      return Curves::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack:
      return Curves::backInOut.run(t, 0.0f, 1.0f);
    case Ease::Spring:
      return spring(t);
  }
  // Reached when ease holds a number outside the enumerators; the tween then runs straight.
  return t;
}

std::string_view easeName(Ease ease) {
  for (auto& [e, name] : kNames)
    if (e == ease) return name;
  return "linear";
}

std::optional<Ease> easeFromName(std::string_view name) {
  for (auto& [e, n] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

// out is assigned after the name is resolved, so a thrown error leaves the caller's curve as it
// was. Names must match exactly, including case.
void FieldCodec<Ease>::read(const nlohmann::json& j, LoadContext&, Ease& out) {
  if (!j.is_string()) throw SceneDataError("expected an easing curve name such as \"easeOutExpo\"");
  const std::string name = j.get<std::string>();
  auto e = easeFromName(name);
  if (!e) throw SceneDataError("unknown easing curve \"" + name + "\"");
  out = *e;
}

}  // namespace hauler
