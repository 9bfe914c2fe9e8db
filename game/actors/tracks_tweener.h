#pragma once
// The entrance of a panel, played each time it is shown: its elements drop in from above,
// fly in from the left and the right, rise from below and pop up from nothing, one after
// the other, each in half a second back to the place the scene gave it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class Trackstweener : public Component {
 public:
  // Scene data.
  std::vector<Ref<GameObject>> movefrom_obj;   ///< drop in from above
  std::vector<Ref<GameObject>> fromLeft_obj;   ///< fly in from the left
  std::vector<Ref<GameObject>> scalefrom_obj;  ///< grow from nothing
  std::vector<Ref<GameObject>> fromRight_obj;  ///< fly in from the right (always 1000 units)
  std::vector<Ref<GameObject>> fromDown_obj;   ///< rise in from below
  /// Distance of the vertical and left-hand entrances.
  int val = 500;

  void onEnable() override;

 private:
  struct Home {
    const GameObject* object;
    Vec3 position;
    Vec3 scale;
  };
  /// Where the scene placed `o`, recorded the first time the panel is shown, so showing it
  /// again while an entrance still runs starts from the same home.
  const Home& home(GameObject& o);
  void moveAxis(GameObject& o, int axis, float offset, float delay);
  std::vector<Home> homes_;
};

}  // namespace hauler
