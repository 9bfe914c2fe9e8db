#pragma once
// Private to the physics layer: Bullet's world, with the step's update of bounding boxes passing
// over the collision objects of their own (triggers) that have not changed since their last box.
//
// Bullet works out the box of every active object on every step. A trigger is moved only by
// setting its world transform (which counts its revision) and keeps its shape, so while neither
// changed its box is the one it was given last; the broadphase then only notes the update, as
// it would for that box. Bodies are updated as before.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace hauler {

class LookAheadBroadphase;

class BoxKeepingWorld : public btDiscreteDynamicsWorld {
 public:
  BoxKeepingWorld(btDispatcher* dispatcher, LookAheadBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);

  void updateAabbs() override;

  /// How many box updates the last step passed over (for tests).
  int keptBoxes() const { return kept_; }

 private:
  /// What an object's last box was worked out from, by its place in the world's list.
  struct Seen {
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    int revision = 0;
    btVector3 lo, hi;
  };
  bool unchanged(const btCollisionObject& object, const Seen& seen) const;

  LookAheadBroadphase& broadphase_;
  std::vector<Seen> seen_;
  int kept_ = 0;
};

}  // namespace hauler
