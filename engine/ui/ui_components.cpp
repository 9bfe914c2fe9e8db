/*
 * Turns scene data into UI components. Three codecs read pictures, text alignments and image types
 * from JSON, and registerUiComponents gives the registry each component's name and the fields it
 * accepts. A codec that cannot read its value throws SceneDataError and leaves the output as it
 * was. Values that need a setter are registered with property() and a callback, the others with
 * field() and a member pointer.
 */
#include "engine/ui/ui_components.h"

#include <array>
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/render/render_components.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/driving_controls.h"
#include "engine/ui/hold_button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace hauler {

void FieldCodec<std::shared_ptr<Sprite>>::read(const nlohmann::json& j, LoadContext& ctx,
                                               std::shared_ptr<Sprite>& out) {
  // Null is a valid value and clears the picture.
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) throw SceneDataError("expected a picture name or file path");
  const std::string name = j.get<std::string>();
  // Asked by name: drawing a built-in picture only to see that it is one costs more than the
  // rest of an image's load.
  const bool builtin = isBuiltinSpriteName(name);
  // With the data folder "/data", "ui/a.png" becomes "/data/ui/a.png", while "circle" and
  // "/tmp/a.png" pass through unchanged.
  const std::string path = builtin || name.starts_with('/') ? name : ctx.dataDir() + "/" + name;
  try {
    auto* ui = ctx.engine().get<UiSystem>();
    // UiSystem keeps sprites by name, so images that ask for the same picture share one Sprite. An
    // engine without a UiSystem goes straight to the built-in or file loader.
    out = ui ? ui->sprite(path) : (builtin ? builtinSprite(name) : loadSpriteFile(path));
  } catch (const SpriteError& e) {
    // Rethrown as the error type of scene data, so a bad picture is reported like a bad value in
    // any other field.
    throw SceneDataError(e.what());
  }
}

namespace {
// The order must match the values of TextAnchor, because a name's index is cast straight to the
// enum: "MiddleCenter" is found at index 4 and becomes anchor 4.
constexpr std::array<const char*, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};
}

void FieldCodec<TextAnchor>::read(const nlohmann::json& j, LoadContext&, TextAnchor& out) {
  // The JSON parser stores non-negative whole numbers as unsigned. The range test comes before the
  // cast, so 8 is taken as the last anchor, while 9, -1 and 4.0 fall through to the error below.
  if (j.is_number_integer() && j.is_number_unsigned() && j.get<std::uint64_t>() < kAnchorNames.size()) {
    out = static_cast<TextAnchor>(j.get<std::uint64_t>());
    return;
  }
  if (j.is_string())
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
      if (j.get<std::string>() == kAnchorNames[i]) {
        out = static_cast<TextAnchor>(i);
        return;
      }
  throw SceneDataError("expected an alignment such as \"MiddleCenter\" or \"UpperLeft\"");
}

void FieldCodec<ImageType>::read(const nlohmann::json& j, LoadContext&, ImageType& out) {
  // Comparing JSON of different kinds gives false and does not throw, so null, objects and lists
  // end in the error branch.
  if (j == "Simple" || j == 0) {
    out = ImageType::Simple;
  } else if (j == "Sliced" || j == 1) {
    out = ImageType::Sliced;
  } else {
    throw SceneDataError("expected \"Simple\" or \"Sliced\"");
  }
}

namespace {

template <class G>
void graphicFields(ComponentTypeBuilder<G>& b) {
  // Colour goes through setColor rather than into a member, so the graphic is told of the change.
  b.template property<Color>("color", [](G& g, const Color& c) {
     g.setColor(c);
   }).field("raycastTarget", static_cast<bool G::*>(&G::raycastTarget));
}

template <class T>
void textFields(ComponentTypeBuilder<T>& b) {
  // For an inherited member, &T::fontSize has the type of a pointer into the base class. The casts
  // turn it into a pointer into T, the class this builder is for, which lets Text and Icon share
  // the list.
  b.field("fontSize", static_cast<int T::*>(&T::fontSize))
      .field("font", static_cast<std::string T::*>(&T::font))
      .field("alignment", static_cast<TextAnchor T::*>(&T::alignment))
      .field("wrap", static_cast<bool T::*>(&T::wrap))
      .field("shrinkToFit", static_cast<bool T::*>(&T::shrinkToFit))
      .field("outlineWidth", static_cast<float T::*>(&T::outlineWidth))
      .field("outlineColor", static_cast<Color T::*>(&T::outlineColor))
      .field("shadowOffset", static_cast<Vec2 T::*>(&T::shadowOffset))
      .field("shadowColor", static_cast<Color T::*>(&T::shadowColor));
}

}  // namespace

void registerUiComponents(ComponentRegistry& r) {
  r.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("shrinkToFit", &Canvas::shrinkToFit)
      .field("sortingOrder", &Canvas::sortingOrder);
  r.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("anchoredPosition", &RectTransform::anchoredPosition);

  // The builder is held in a variable so the shared helper can add the common graphic fields
  // before the component's own.
  auto image = r.add<Image>("Image");
  graphicFields(image);
  image.property<std::shared_ptr<Sprite>>("sprite", [](Image& i, const std::shared_ptr<Sprite>& s) { i.setSprite(s); })
      .field("imageType", &Image::type)
      .field("preserveAspect", &Image::preserveAspect)
      .field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);

  auto raw = r.add<RawImage>("RawImage");
  graphicFields(raw);
  raw.field("texture", &RawImage::texture).field("mirrored", &RawImage::mirrored);

  auto text = r.add<Text>("Text");
  graphicFields(text);
  textFields(text);
  text.property<std::string>("text", [](Text& t, const std::string& s) { t.setText(s); });

  auto icon = r.add<Icon>("Icon");
  graphicFields(icon);
  textFields(icon);
  icon.property<std::string>("icon", [](Icon& i, const std::string& s) { i.setIcon(s); });

  r.add<Button>("Button")
      .property<bool>("interactable", [](Button& b, const bool& on) { b.setInteractable(on); })
      .field("onClick", &Button::onClick)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor);
  r.add<HoldButton>("HoldButton");
  r.add<DrivingControls>("DrivingControls")
      .field("accelerator", &DrivingControls::accelerator)
      .field("brakeButton", &DrivingControls::brakeButton)
      .field("leftButton", &DrivingControls::leftButton)
      .field("rightButton", &DrivingControls::rightButton)
      .field("gearButton", &DrivingControls::gearButton)
      .field("cameraButton", &DrivingControls::cameraButton)
      .field("steerRate", &DrivingControls::steerRate)
      .field("steerReturnRate", &DrivingControls::steerReturnRate)
      .field("stickDeadZone", &DrivingControls::stickDeadZone);
}

}  // namespace hauler
