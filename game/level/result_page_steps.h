#pragma once
// Small steps the result pages share: showing objects, the coin label, the loading overlay,
// the framework's page hooks and banner.
#include "engine/core/ref.h"
#include "game/ads/ad_manager.h"
#include "game/core/show_object.h"

namespace hauler {

class Component;
class GameObject;
class Text;

/// Seconds between a result page's control and the scene change it asks for.
inline constexpr float kSceneChangeDelay = 1.5f;
/// The in-game sound slot of a button click.
inline constexpr int kClickSlot = 2;

void showCoins(const Component& page, const Ref<Text>& label);
/// The level being played, 1 when no in-game controller exists.
int currentLevel();
void showLoading();
void runPageHook(AdManager::PageType page);
void showMediumBanner();

}  // namespace hauler
