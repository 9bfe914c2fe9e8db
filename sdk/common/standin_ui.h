#pragma once
// Building blocks for what the stand-ins show the player: the dialogs and panels a phone
// would put over the game (a sign-in consent, a web page, a leaderboard). They are drawn with
// the engine's UI on a canvas of their own, above the game's pages, and survive scene loads.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace hauler {

class Button;
class Engine;
class GameObject;
class RectTransform;

namespace standin {

inline constexpr Color kCard{0.97f, 0.97f, 0.98f, 1};
inline constexpr Color kInk{0.13f, 0.14f, 0.17f, 1};
inline constexpr Color kMuted{0.42f, 0.44f, 0.5f, 1};
inline constexpr Color kAccent{0.10f, 0.45f, 0.91f, 1};
inline constexpr Color kQuiet{0.88f, 0.89f, 0.92f, 1};

/// Places `rect` with its centre at `centre` from `anchor` of its parent: the stand-ins lay
/// their panels out by centres.
void centredAt(RectTransform& rect, Vec2 anchor, Vec2 size, Vec2 centre);
/// A full-screen overlay (hidden) with a dimmed backdrop, on its own canvas above the game.
GameObject& overlay(Engine& engine, const std::string& name, int sortingOrder);
/// A rounded box of `size` centred at `position` from `anchor` of its parent.
GameObject& box(Engine& engine, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position,
                Color color, const char* sprite = "rounded:24");
Text& label(Engine& engine, GameObject& parent, const std::string& text, int fontSize, Vec2 anchor, Vec2 size,
            Vec2 position, Color color, TextAnchor alignment = TextAnchor::MiddleCenter);
/// A pill button with a label; `onClick` runs when it is pressed.
Button& button(Engine& engine, GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
               Vec2 size, Vec2 position, Color color, Color textColor, std::function<void()> onClick);

/// A card with a coloured header (icon and title), ready for content; `size` in canvas units.
GameObject& card(Engine& engine, GameObject& overlay, Vec2 size, const std::string& title, const char* iconName,
                 Color header);

struct Choice {
  std::string text;
  std::function<void()> onClick;
};
struct Question {
  GameObject& overlay;
  Text& body;
  Text& detail;
};
/// An overlay (hidden) with a card asking one question: a body text, a smaller detail line and
/// two answers, the second one highlighted.
Question question(Engine& engine, const std::string& name, int sortingOrder, const std::string& title,
                  const char* iconName, Color header, const std::string& body, const std::string& detail, Choice no,
                  Choice yes);

}  // namespace standin
}  // namespace hauler

namespace hauler {
/// A reference to a component that is owned by its object.
template <class T>
Ref<T> refTo(T& component) {
  return Ref<T>(std::static_pointer_cast<T>(component.shared_from_this()));
}
}  // namespace hauler
