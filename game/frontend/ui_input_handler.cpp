/*
 * Turns a button's name into a menu action. StringName stores the name, starts a delayed dispatch,
 * and meanwhile shrinks and releases the selected control and plays the click. When the delay is
 * over, ButtonClick looks the name up in a fixed table, whose entries act on the published page
 * components or load a scene.
 */
#include "game/frontend/ui_input_handler.h"

#include <array>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/page_handler.h"
#include "game/frontend/settings_kav.h"
#include "game/frontend/upgrade.h"

namespace hauler {

namespace {

// Longer than kPressTime, so the release at 0.1 seconds comes before the action at 0.2, which may
// hide the button's page.
constexpr float kDispatchDelay = 0.2f;
constexpr float kPressTime = 0.1f;
constexpr float kPressedScale = 0.9f;
constexpr int kClickSlot = 2;

// Runs `fn` on the published component, or does nothing when there is none. A "Play" press without
// a PageHandler still writes its log line but opens no page.
template <class T, class Fn>
void on(Instance<T>& slot, Fn fn) {
  if (auto* c = slot.get()) fn(*c);
}

// One table row. `act` is called without a null check, so a row with no action needs `none`. It is
// a plain function pointer, so the lambdas in the table cannot capture anything.
struct Route {
  std::string_view name;
  std::string_view log;  // empty: no log line
  void (*act)(Engine&);
};

void none(Engine&) {}

// Names whose buttons take their real action from other handlers only write their log line.
constexpr std::array kRoutes{
    Route{"Play", "Play", [](Engine&) { on(PageHandler::_instance, [](auto& p) { p.Open_Upgrade(); }); }},
    Route{"Back", "Back", [](Engine&) { on(PageHandler::_instance, [](auto& p) { p.Open_Menu(); }); }},
    Route{"BackBtn", "levelselectionBack",
          [](Engine&) { on(PageHandler::_instance, [](auto& p) { p.Open_Upgrade(); }); }},
    Route{"SettingsOpen", "", [](Engine&) { on(PageHandler::_instance, [](auto& p) { p.Open_Settings(); }); }},
    Route{"SettingsClose",
          "settings Close::", [](Engine&) { on(PageHandler::_instance, [](auto& p) { p.Close_Settings(); }); }},
    Route{"CarSelect", "", [](Engine&) { on(PageHandler::_instance, [](auto& p) { p.Open_LevelSelection(); }); }},
    Route{"NextCar", "", [](Engine&) { on(Upgrade::_instance, [](auto& u) { u.NextClick(); }); }},
    Route{"PreviousCar", "PreviousClick", [](Engine&) { on(Upgrade::_instance, [](auto& u) { u.PreviousClick(); }); }},
    Route{"CarBuy", "", [](Engine&) { on(Upgrade::_instance, [](auto& u) { u.BuyClick(u.carIndex); }); }},
    Route{"LvNext", "next::", [](Engine&) { on(LevelSelection::_instance, [](auto& l) { l.NextClick(); }); }},
    Route{"LvPrevious",
          "previous::", [](Engine&) { on(LevelSelection::_instance, [](auto& l) { l.PreviousClick(); }); }},
    Route{"Sound", "Sound__", [](Engine&) { on(SettingsKav::_instance, [](auto& s) { s.CheckSound(); }); }},
    Route{"Home", "Home", [](Engine& e) { e.scenes().loadScene("MainMenu"); }},
    Route{"Achievement", "Achievement", none},
    Route{"FreeGift", "Free Gift", none},
    Route{"MoreGames", "MoreGames", none},
    Route{"Rate", "Rate__", none},
    Route{"Share", "Share", none},
    Route{"GShare", "FShare", none},
    Route{"2xCoins", "2xCoins", none},
    Route{"LeaderBoard", "LeaderBoard", none},
    Route{"WatchVideo200", "WatchVideo200", none},
    Route{"LevelComplete", "LC", none},
    Route{"LevelFail", "LF", none},
};

}  // namespace

// Names must match exactly, including case, and the first matching row wins. True means the name
// is in the table, not that the action found its component; an unknown name returns false without
// a log line.
bool dispatchButtonName(Engine& engine, std::string_view name) {
  for (const Route& r : kRoutes) {
    if (r.name != name) continue;
    if (!r.log.empty()) logInfo(r.log);
    r.act(engine);
    return true;
  }
  return false;
}

// The name is stored before the timer is set because ButtonClick reads the member when the timer
// fires. Likewise buttonObject must be set before ButtonDownAnim, which animates whatever it
// refers to.
void UIInputHandler::StringName(const std::string& name) {
  buttonName = name;
  invoke("ButtonClick", kDispatchDelay, [this] { ButtonClick(); });
  GameObject* pressed = nullptr;
  // The caller passes just a name, so the UI's selected object is taken as the pressed control. It
  // may be null, which logs an empty name and skips the animation.
  if (auto* ui = engine().get<UiSystem>()) pressed = ui->selected();
  logInfo("ButtonName__", pressed ? pressed->name() : std::string());
  buttonObject = pressed ? pressed->ref() : Ref<GameObject>();
  ButtonDownAnim();
  playSound(engine(), kClickSlot);
}

void UIInputHandler::ButtonDownAnim() {
  // Without a selected control there is nothing to animate; the dispatch still runs.
  auto* obj = buttonObject.get();
  auto* tweens = engine().get<TweenSystem>();
  if (!obj || !tweens) return;
  const Vec3 s = obj->transform().localScale();
  // Shrinks x and y to 0.9 and keeps the control's own z. The tween ignores the time scale, so the
  // press also shows while the game is paused.
  tweens->scale(*obj, {kPressedScale, kPressedScale, s.z}, kPressTime).setEase(effectType).setIgnoreTimeScale();
  // Each press springs back its own control, even when another press came in meanwhile.
  invoke("ButtonUpAnim", kPressTime, [this, pressed = buttonObject] { restoreScale(pressed); });
}

void UIInputHandler::ButtonUpAnim() { restoreScale(buttonObject); }

// The control can be gone by the time the timer fires, hence the null check on the reference.
void UIInputHandler::restoreScale(const Ref<GameObject>& target) {
  auto* obj = target.get();
  if (!obj) return;
  // The shrink may still be running when time is slowed; it must not win over the release.
  if (auto* tweens = engine().get<TweenSystem>()) tweens->cancel(*obj);
  const Vec3 s = obj->transform().localScale();
  // Goes back to 1 in x and y, not to the scale before the press, so controls using this handler
  // must rest at a scale of 1. An earlier scale could not be trusted anyway: a quick second press
  // would read one already shrunk.
  obj->transform().setLocalScale({1, 1, s.z});
}

// The result is dropped, so a button whose name has no row just animates and clicks.
void UIInputHandler::ButtonClick() { dispatchButtonName(engine(), buttonName); }

}  // namespace hauler
