/*
 * Builds each garage truck in turn and compares the finished object with the description its own
 * builder loaded. Handling figures are checked on the vehicle controller and the rigidbody, then
 * the wheels, the colliders and the hitch are looked up among the truck's children. Earlier trucks
 * stay in the same engine while later ones are built, so the checks search only below the truck at
 * hand.
 */
#include "game/world/truck_builder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_folder.h"
#include "engine/vehicle/vehicle_controller.h"
#include "tests/support/engine_fixture.h"

namespace hauler {
namespace {

class TruckBuilderTest : public test::EngineFixture {
 protected:
  // Both subsystems are in place before a test body runs, so they are there when build() wakes a
  // truck.
  TruckBuilderTest() {
    engine->addSubsystem<AssetFolder>(HAULER_SOURCE_DATA_DIR);
    engine->addSubsystem<PhysicsWorld>(*engine);
  }
  GameObject& build(int index) {
    GameObject& t = engine->createObject("Truck" + std::to_string(index));
    // The builder works when it wakes, so the object stays inactive until the index is set;
    // otherwise it would build before knowing which truck is meant.
    t.setActive(false);
    t.addComponent<TruckBuilder>().truck = index;
    t.setActive(true);
    return t;
  }
};

TEST_F(TruckBuilderTest, EveryGarageTruckGetsItsTuningTagsAndWheels) {
  for (int i = 0; i < kTruckCount; ++i) {
    SCOPED_TRACE(i);
    GameObject& t = build(i);
    const TruckDescription& d = *t.getComponent<TruckBuilder>()->truckDescription();
    auto* vc = t.getComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_FLOAT_EQ(vc->spec.mass, d.handling.mass);
    EXPECT_FLOAT_EQ(vc->spec.engineForce, d.handling.engineForce);
    EXPECT_FLOAT_EQ(vc->spec.topSpeedKmh, d.handling.topSpeedKmh);
    EXPECT_FLOAT_EQ(vc->spec.maxSteerDeg, d.handling.maxSteerDeg);
    EXPECT_FLOAT_EQ(vc->spec.brakeForce, d.handling.brakeForce);
    EXPECT_FLOAT_EQ(t.getComponent<Rigidbody>()->mass(), d.handling.mass);  // applySpec ran
    ASSERT_EQ(vc->spec.wheels.size(), d.wheels.wheels.size());
    ASSERT_NE(vc->wheelSet(), nullptr);
    // Steered axles do not drive; the truck must have both kinds.
    int steered = 0, driven = 0;
    for (const WheelSpec& w : vc->spec.wheels) {
      steered += w.steer;
      driven += w.drive;
      EXPECT_NE(w.steer, w.drive);
    }
    EXPECT_GT(steered, 0);
    EXPECT_GT(driven, 0);

    // Every collider is on a child tagged "Player"; wheel models have none.
    EXPECT_TRUE(t.compareTag("Player"));
    std::vector<Collider*> colliders;
    t.getComponentsInChildren(colliders);
    EXPECT_GE(colliders.size(), 2u);
    for (Collider* c : colliders) {
      EXPECT_NE(c->gameObject(), &t);
      EXPECT_TRUE(c->gameObject()->compareTag("Player")) << c->gameObject()->name();
    }
    // The truck collides with its hull alone, however many parts its looks are made of.
    if (!d.hull.empty()) {
      // Colliders and hull boxes are paired by index below, so the counts must agree first, and
      // the builder has to create the boxes in the order of the description.
      ASSERT_EQ(colliders.size(), d.hull.size());
      for (std::size_t k = 0; k < colliders.size(); ++k) {
        auto* box = dynamic_cast<BoxCollider*>(colliders[k]);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size(), d.hull[k].size) << d.hull[k].name;
        // The box's offset is carried by its child object, so the centre is compared with that
        // child's local position.
        EXPECT_EQ(box->gameObject()->transform().localPosition(), d.hull[k].center);
      }
    }
    ASSERT_EQ(vc->wheelVisuals.size(), vc->spec.wheels.size());
    for (const auto& w : vc->wheelVisuals) {
      std::vector<Collider*> onWheel;
      w->getComponentsInChildren(onWheel);
      EXPECT_TRUE(onWheel.empty()) << w->name();
    }
    EXPECT_EQ(t.findChild("Hitch")->transform().localPosition(), d.hitch);
  }
}

}  // namespace
}  // namespace hauler
