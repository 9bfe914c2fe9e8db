#pragma once
// The immediate-mode UI pass, for test panels and tools that draw themselves anew each pass
// instead of keeping UI objects. Drawers register with the GuiPass subsystem while they are
// shown; the window's renderer runs the pass after the game's UI, and tests run it with a
// painter of their own, so a drawer never sees the library behind it.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"

namespace hauler {

/// Screen pixels, top-left origin.
struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class ImmediateGui {
 public:
  virtual ~ImmediateGui() = default;
  virtual Vec2 screenSize() const = 0;
  virtual void label(const GuiRect& r, std::string_view text, int fontPixels) = 0;
  /// True in the pass in which the player clicked it.
  virtual bool button(const GuiRect& r, std::string_view text, int fontPixels) = 0;
};

class GuiDrawer {
 public:
  virtual ~GuiDrawer() = default;
  virtual void onGui(ImmediateGui& gui) = 0;
};

class Engine;

class GuiPass : public Subsystem {
 public:
  /// The engine's pass, made on first use.
  static GuiPass& of(Engine& engine);
  void add(GuiDrawer& d);
  void remove(GuiDrawer& d);
  bool empty() const { return drawers_.empty(); }
  /// Every registered drawer in registration order; drawers may register or leave meanwhile.
  void draw(ImmediateGui& gui);

 private:
  std::vector<GuiDrawer*> drawers_;  // not owned: each leaves when it is hidden
  std::vector<GuiDrawer*> snapshot_;
};

}  // namespace hauler
