/*
 * Keeps the sign bobbing until the player's first contact, then stores the point for others to
 * read and sends the sign off. The bobbing tween's id links the two phases: it is saved when the
 * loop starts and used to stop the loop before the fly-off. Entry data goes to the handler and the
 * static time value before the effects run.
 */
#include "game/level/save_point.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_system.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/level/level_data.h"
#include "game/level/save_point_handler.h"

namespace hauler {

namespace {
constexpr int kSavePointSlot = 5;
}

void SavePoint::start() { SavePointAnim(); }

void SavePoint::SavePointAnim() {
  auto* sign = savepointSprite.get();
  auto* tw = engine().get<TweenSystem>();
  if (!sign || !tw) return;
  bobTween_ = tw->moveLocalZ(*sign, 0.7f, 1.0f).setEase(Ease::Linear).setLoopPingPong().id();
}

void SavePoint::SavePointFly() {
  auto* sign = savepointSprite.get();
  auto* tw = engine().get<TweenSystem>();
  if (!sign || !tw) return;
  // The ping-pong loop has no end of its own and drives the same local z as the fly-off, so left
  // running it would compete with the move to 2.0.
  tw->cancel(bobTween_);
  // Every part of the sign fades, and the faded sign is put away, so nothing is left hanging
  // over the road.
  std::vector<MeshRenderer*> parts;
  sign->getComponentsInChildren<MeshRenderer>(parts);
  for (MeshRenderer* part : parts) tw->alpha(*part, 0.0f, 0.5f).setEase(Ease::Linear);
  // The callback captures the Ref and resolves it only when the move ends, so a sign destroyed
  // during that half second is simply skipped.
  tw->moveLocalZ(*sign, 2.0f, 0.5f).setEase(Ease::Linear).setOnComplete([ref = savepointSprite] {
    if (auto* s = ref.get()) s->setActive(false);
  });
}

void SavePoint::onTriggerEnter(Collider& other) {
  GameObject* obj = other.gameObject();
  if (collected_ || !obj || !obj->compareTag("Player")) return;
  collected_ = true;  // the truck's other colliders may enter in the same step
  if (auto* box = gameObject()->getComponent<BoxCollider>()) box->setEnabled(false);
  if (auto* handler = SavePointHandler::_instance.get()) handler->lastSavePoint = gameObject()->ref();
  if (auto* level = LevelData::_instance.get()) timeWhenSavepointCollected = level->timeToReach;
  logWarning("TimeWhenSavepoint Collected___", timeWhenSavepointCollected.get());
  SavePointFly();
  playSound(engine(), kSavePointSlot);
}

}  // namespace hauler
