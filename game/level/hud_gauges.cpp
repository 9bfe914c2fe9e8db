/*
 * Each frame it reads the speed and gear of the truck in play and touches the labels only when the
 * shown value changes. With no manager or truck it falls back to speed 0 and drive.
 */
#include "game/level/hud_gauges.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/game_manager.h"

namespace hauler {

namespace {
constexpr Color kDriveFace{0.16f, 0.62f, 0.30f, 1};
constexpr Color kReverseFace{0.93f, 0.55f, 0.10f, 1};
}  // namespace

void HudGauges::update() {
  auto* gm = GameManager::_instance.get();
  GameObject* truck = gm ? gm->myTruck.get() : nullptr;
  const auto* vehicle = truck ? truck->getComponent<VehicleController>() : nullptr;
  // The sign is dropped before rounding, so reversing at -37.6 shows 38.
  const int speed = vehicle ? static_cast<int>(std::lround(std::abs(vehicle->speed()))) : 0;
  if (speed != shownSpeed_) {
    shownSpeed_ = speed;
    if (auto* t = speedText.get()) t->setText(std::to_string(speed));
  }
  const int gear = gm && gm->isReverse ? 1 : 0;
  if (gear != shownGear_) {
    shownGear_ = gear;
    if (auto* t = gearText.get()) t->setText(gear ? "R" : "D");
    if (auto* face = gearFace.get()) face->setColor(gear ? kReverseFace : kDriveFace);
  }
}

}  // namespace hauler
