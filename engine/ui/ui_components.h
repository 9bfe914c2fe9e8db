#pragma once
// Scene data for the UI: component registration and the field types the UI brings.
//
// Pictures are given by built-in name ("rounded:24", "circle", "white", see builtinSprite) or
// by a file path relative to the data folder. Alignments and image types are given by name
// ("MiddleCenter", "Sliced") or by number.
#include <memory>

#include "engine/core/field_codec.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace hauler {

class ComponentRegistry;

/// Registers Canvas, RectTransform, Image, Text, Icon, Button, HoldButton and DrivingControls.
void registerUiComponents(ComponentRegistry& registry);

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<Sprite>& out);
};

template <>
struct FieldCodec<TextAnchor> {
  static void read(const nlohmann::json& j, LoadContext& ctx, TextAnchor& out);
};

template <>
struct FieldCodec<ImageType> {
  static void read(const nlohmann::json& j, LoadContext& ctx, ImageType& out);
};

}  // namespace hauler
