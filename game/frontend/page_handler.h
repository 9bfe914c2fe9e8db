#pragma once
// The menu scene's page switcher: owns the six pages and the loading panel, shows and hides
// them for each page change, switches the music, runs the first-launch set-up of the saved
// progress and decides which page the scene opens on (level selection right after a completed
// level, otherwise the main menu).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/core/show_object.h"

namespace hauler {

class AudioClip;
class GameObject;

class PageHandler : public Component {
 public:
  static inline Instance<PageHandler> _instance;

  // Scene data.
  Ref<GameObject> menuPage;
  Ref<GameObject> upgradePage;
  Ref<GameObject> levelSelectionPage;
  Ref<GameObject> settingsPages;
  Ref<GameObject> ModeSelectPage;
  Ref<GameObject> EnviSelectPage;
  Ref<GameObject> loadingPanel;
  std::shared_ptr<AudioClip> MenuSound;
  std::shared_ptr<AudioClip> SelectionSound;

  void Open_Menu();
  void Open_Upgrade();
  void Open_ModeSelection();
  void Open_EnviSelection();
  void Open_LevelSelection();
  void Open_Settings();
  void Close_Settings();
  void closeLoading();
  /// Writes each missing progress key with its first-launch value; never touches one that exists.
  void SetStoreDefaults();

  void awake() override;
  void start() override;

 private:
  void showLoading(float seconds);
  void playMusic(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace hauler
