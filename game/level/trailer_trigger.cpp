/*
 * Sequences the pickup and later moves the hitched trailer for a continue. Entry stops the truck
 * and schedules two callbacks, one that makes the level live and one that gives the truck back.
 * Cargo turns physical only when the level is live and the trailer is not being moved, which the
 * live and moving flags settle whichever comes first. For a continue, ParkTrailerBehind places the
 * trailer and ReleaseTrailer must follow to end its kinematic hold.
 */
#include "game/level/trailer_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_trailer.h"
#include "game/level/game_manager.h"
#include "game/level/level_data.h"
#include "game/level/passengers.h"

namespace hauler {

namespace {

constexpr float kHoldDrag = 100;
constexpr float kDrivingDrag = 0.05f;
// A crate further than this from its place on the deck has fallen off.
constexpr float kStillAboard = 1.5f;

void show(const Ref<GameObject>& obj, bool on) {
  if (auto* o = obj.get()) o->setActive(on);
}

// Looked up afresh on each call, and null when the manager, the truck or its Rigidbody is absent,
// so callers test the result.
Rigidbody* truckBody() {
  auto* gm = GameManager::_instance.get();
  GameObject* truck = gm ? gm->myTruck.get() : nullptr;
  return truck ? truck->getComponent<Rigidbody>() : nullptr;
}

}  // namespace

void TrailerTrigger::awake() { _instance.publish(*this); }

void TrailerTrigger::start() {
  trailerAttached = false;
  trailerMoving = false;
  live_ = false;
  // One entry is stored per goods slot, even for an empty reference, so index i means the same
  // crate in both lists when putCargoBack pairs them.
  cargoPlaces_.clear();
  for (auto& g : goodsToTransport) {
    const GameObject* obj = g.get();
    cargoPlaces_.emplace_back(obj ? obj->transform().localPosition() : Vec3{0},
                              obj ? obj->transform().localRotation() : Quat{1, 0, 0, 0});
  }
  if (auto* level = LevelData::_instance.get()) {
    show(level->directionObj, false);
    show(level->levelCompleteCollider, false);  // the finish cannot be reached before the pickup
  }
}

void TrailerTrigger::nextCameraView() {
  if (auto* gm = GameManager::_instance.get()) gm->nextCameraView();
}

void TrailerTrigger::onTriggerEnter(Collider& other) {
  GameObject* obj = other.gameObject();
  if (pickedUp_ || !obj || !obj->compareTag("Player")) return;
  pickedUp_ = true;  // the truck's other colliders may enter in the same step
  logInfo("col>>>>", obj->name());
  for (auto& p : AllPassemgers)
    if (auto* passenger = p.get()) passenger->Move = true;
  nextCameraView();
  if (auto* box = gameObject()->getComponent<BoxCollider>()) box->setEnabled(false);
  // The hold is undone by EnableMove, which has to reverse both settings: the kinematic flag and
  // the high drag.
  if (auto* body = truckBody()) {
    body->setVelocity(Vec3{0});
    body->setDrag(kHoldDrag);
    body->setKinematic(true);
  }
  // Scheduled first but fires second: the level goes live at 0.5 s and the truck is released at
  // 3.0 s, 2.5 s later.
  invoke("EnableMove", 3.0f, [this] { EnableMove(); });
  invoke("EnableOriginalTrailer", 0.5f, [this] { EnableOriginalTrailer(); });
  if (auto* marker = gameObject()->getComponent<MeshRenderer>()) marker->setEnabled(false);
}

void TrailerTrigger::EnableOriginalTrailer() {
  auto* gm = GameManager::_instance.get();
  auto* level = LevelData::_instance.get();
  if (gm) {
    show(gm->topArrow, false);
    show(gm->initArrow, false);
    show(gm->miniMap, true);
  }
  if (level) {
    show(level->directionObj, true);
    show(level->levelCompleteCollider, true);
  }
  // Set before the cargo test so that a hitching still in progress can finish the job: if
  // trailerMoving is true here, TrailerHitched later sees live_ and frees the cargo itself.
  live_ = true;
  if (!trailerMoving) setGoodsKinematic(false);
  if (level) {
    show(level->timeBoard, true);
    level->StartTimer();
  }
}

void TrailerTrigger::EnableMove() {
  auto* body = truckBody();
  if (body) body->setKinematic(false);
  nextCameraView();
  if (body) body->setDrag(kDrivingDrag);
  for (auto& p : AllPassemgers)
    if (auto* passenger = p.get(); passenger && passenger->gameObject()) passenger->gameObject()->setActive(false);
  if (auto* gm = GameManager::_instance.get()) gm->ShowInstruction_2();
}

void TrailerTrigger::TrailerHitched(const Vec3& hitch) {
  trailerMoving = false;
  trailerAttached = true;
  hitchOnTruck = hitch;
  // A trailer hitched before the level is live leaves its cargo as it is; EnableOriginalTrailer
  // then frees it, because trailerMoving is already false.
  if (live_) setGoodsKinematic(false);
}

void TrailerTrigger::setGoodsKinematic(bool on) {
  for (auto& g : goodsToTransport)
    if (auto* obj = g.get())
      if (auto* body = obj->getComponent<Rigidbody>()) body->setKinematic(on);
}

void TrailerTrigger::FreezGoodsValues() { setGoodsKinematic(true); }
void TrailerTrigger::UnFreezGoodsValues() { setGoodsKinematic(false); }

void TrailerTrigger::EnableAllColliders() {
  for (auto& g : goodsToTransport)
    if (auto* obj = g.get())
      if (auto* box = obj->getComponent<BoxCollider>()) {
        logInfo("BoxCollider__");
        box->setEnabled(true);
      }
}

void TrailerTrigger::ParkTrailerBehind(const GameObject& truck) {
  GameObject* trailer = truckTrailer.get();
  auto* coupling = trailer ? trailer->getComponent<VehicleTrailer>() : nullptr;
  auto* body = trailer ? trailer->getComponent<Rigidbody>() : nullptr;
  // Nothing is touched unless the trailer is hitched, its hitch place is known and it has both a
  // coupling and a body, so a level without a hitched trailer passes through unchanged.
  if (!trailerAttached || !hitchOnTruck || !coupling || !body) return;
  const Transform& tt = truck.transform();
  Vec3 forward = tt.forward();
  forward.y = 0;
  // Only the truck's heading is used, so the trailer stands level even if the truck is pitched. A
  // truck pointing almost straight up or down leaves a flat vector too short to normalise, and its
  // full rotation is used instead.
  const Quat yaw = glm::length(forward) > 1e-4f ? lookRotation(glm::normalize(forward)) : tt.rotation();
  const Vec3 hitch = tt.transformPoint(*hitchOnTruck);
  body->setVelocity(Vec3{0});
  body->setAngularVelocity(Vec3{0});
  body->setKinematic(true);
  // The cargo bodies leave the world for the move so that the jump is not read as a push.
  std::vector<Rigidbody*> cargo;
  // Only bodies that are enabled now are collected, so one that was already disabled is not
  // switched on at the end.
  for (auto& g : goodsToTransport)
    if (auto* obj = g.get())
      if (auto* rb = obj->getComponent<Rigidbody>(); rb && rb->enabled()) {
        rb->setEnabled(false);
        cargo.push_back(rb);
      }
  // Crates that are kept are children of the trailer, so once their local places are restored they
  // travel with it in the move that follows.
  putCargoBack(*trailer);
  // Solves for the origin that puts the trailer's hitch point on the truck's. With no rotation, a
  // hitch at (0, 1, 10) and a hitchPoint of (0, 1, 4) give an origin of (0, 0, 6), and adding
  // hitchPoint leads back to (0, 1, 10).
  trailer->transform().setPositionAndRotation(hitch - yaw * coupling->hitchPoint, yaw);
  for (Rigidbody* rb : cargo) {
    // Speeds are cleared before the body is enabled again, so the crate does not resume the motion
    // it had before the move.
    rb->setVelocity(Vec3{0});
    rb->setAngularVelocity(Vec3{0});
    rb->setEnabled(true);
  }
}

void TrailerTrigger::putCargoBack(const GameObject& trailer) {
  for (std::size_t i = 0; i < goodsToTransport.size() && i < cargoPlaces_.size(); ++i) {
    GameObject* crate = goodsToTransport[i].get();
    // Crates hidden by an earlier continue are skipped, so lost cargo stays lost.
    if (!crate || !crate->activeSelf()) continue;
    const auto& [place, turn] = cargoPlaces_[i];
    const Vec3 now = trailer.transform().inverseTransformPoint(crate->transform().position());
    // A crate with another parent is lost at any distance. Otherwise drift decides: placed at (0,
    // 1, 2) and now at (0, 1, 3) it is 1.0 away and goes back, while at (0, 1, 4) it is 2.0 away,
    // over the 1.5 limit, and is hidden.
    if (crate->transform().parent() != &trailer.transform() || glm::length(now - place) > kStillAboard) {
      logInfo("Cargo lost: ", crate->name());
      crate->setActive(false);
      continue;
    }
    crate->transform().setLocalPosition(place);
    crate->transform().setLocalRotation(turn);
  }
}

void TrailerTrigger::ReleaseTrailer() {
  GameObject* trailer = truckTrailer.get();
  if (!trailerAttached || !trailer) return;
  if (auto* body = trailer->getComponent<Rigidbody>()) body->setKinematic(false);
}

void TrailerTrigger::DetachTrailer() {
  GameObject* trailer = truckTrailer.get();
  if (!trailer) return;
  if (auto* coupling = trailer->getComponent<VehicleTrailer>()) coupling->setEnabled(false);
  if (auto* joint = trailer->getComponent<Joint>()) joint->setConnectedBody(nullptr);
  show(wheelColliderObject, false);
  // With the coupling off and the joint released, the kinematic flag is what keeps the trailer
  // standing where it was left.
  if (auto* body = trailer->getComponent<Rigidbody>()) body->setKinematic(true);
  trailer->setParent(nullptr, true);
}

}  // namespace hauler
