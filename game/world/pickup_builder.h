#pragma once
// The trailer waiting in its yard with the cargo on it, and the pickup bay where the truck
// collects it.
//
// Children of the level root:
//   Trailer  Rigidbody (kinematic until coupled), VehicleTrailer with its hitch, Deck and Frame
//            colliders, Body and Chassis visuals, Wheels/Wheel<i>, Cargo<i> bodies (Rigidbody
//            kinematic until the pickup goes live, BoxCollider, LF, strapping Bands)
//   Passenger<i>  the passengers waiting at the pickup
//   Pickup   the bay: a BoxCollider trigger, its marker, BayFrame and BayArrows, then
//            TrailerCoupler and TrailerTrigger
#include "game/world/level_layout.h"

namespace hauler {

class Engine;
class GameObject;

void buildTrailerAndPickup(Engine& engine, GameObject& root, const LevelLayout& layout);

}  // namespace hauler
