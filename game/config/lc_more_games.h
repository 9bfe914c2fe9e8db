#pragma once
// The more-games tile: one small picture of another game at a time, the next one at each
// opening (across launches), leading to that game's page when tapped. Each tile object
// carries an image control; until the downloaded pictures arrive, and for any that failed,
// it shows the picture the scene gave it.
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/ads/popup_page.h"

namespace hauler {

class GameObject;

class LCMoreGames : public PopupPage {
 public:
  static inline Instance<LCMoreGames> instance;

  /// The tile objects (scene); tapping tile i calls MGBtnClick(i).
  std::vector<Ref<GameObject>> MGList;
  /// The tiles have received their pictures.
  bool IsCreatedMGList = false;
  /// How many pictures the tiles were given.
  int MgListCount = 0;

  /// Publishes the instance and hides the tile.
  void awake() override;
  void CreateMGList(int count);
  void Open() override;
  void SetMGList();
  void MGBtnClick(int index);
  void Close() override;
};

}  // namespace hauler
