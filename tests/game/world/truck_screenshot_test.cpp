// All ten garage trucks side by side in one picture, to see that each has its own shape and
// livery.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky_material.h"
#include "engine/scene/asset_folder.h"
#include "game/world/level_materials.h"
#include "game/world/truck_builder.h"
#include "tests/engine/render/window_fixture.h"
#include "tests/support/screenshot_path.h"

namespace hauler {
namespace {

using TruckScreenshotTest = test::WindowFixture;

TEST_F(TruckScreenshotTest, TheTenTrucksSideBySide) {
  engine->addSubsystem<AssetFolder>(HAULER_SOURCE_DATA_DIR);
  engine->addSubsystem<PhysicsWorld>(*engine);
  renderer->setSky(SkyMaterial::highway());
  GameObject& sun = engine->createObject("Sun");
  sun.transform().setEulerAngles({45, -30, 0});
  sun.addComponent<Light>();
  // A truck stop's lot with a painted bay for each truck.
  auto& lot = engine->createObject("Lot").addComponent<MeshRenderer>();
  lot.mesh = meshes::plane({400, 400});
  lot.setSharedMaterial(colorMaterial(*engine, rgb(74, 76, 80), 0.05f));
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k <= 5; ++k) {
      GameObject& line = engine->createObject("BayLine");
      line.transform().setPositionAndRotation({(k - 2.5f) * 6.0f, 0.01f, row * 12.0f}, quatFromEuler({0, 42, 0}));
      auto& r = line.addComponent<MeshRenderer>();
      r.mesh = meshes::plane({0.15f, 8.5f});
      r.setSharedMaterial(colorMaterial(*engine, rgb(236, 236, 230), 0.05f));
    }
  // Two rows of five, three quarters on, facing the camera.
  for (int i = 0; i < 10; ++i) {
    GameObject& truck = engine->createObject("Truck" + std::to_string(i));
    truck.transform().setPositionAndRotation({(i % 5 - 2) * 6.0f, 0, (i / 5) * 12.0f}, quatFromEuler({0, 222, 0}));
    truck.setActive(false);  // it builds when it wakes, from the index set here
    truck.addComponent<TruckBuilder>().truck = i;
    truck.setActive(true);
    if (auto* body = truck.getComponent<Rigidbody>()) body->setKinematic(true);
  }
  GameObject& cam = engine->createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({-2, 8, -20});
  cam.transform().lookAt(Vec3{0, 1.5f, 5});
  cam.addComponent<Camera>();
  frames(2);
  for (int i = 0; i < 10; ++i)
    if (auto* body = engine->find("Truck" + std::to_string(i))->getComponent<Rigidbody>()) body->setKinematic(true);
  frames(2);
  auto shot = screenshot(test::screenshotPath("hauler_ten_trucks.png"));
  ASSERT_TRUE(shot);
  // Ten liveries: the picture holds many different colours, not one repeated box.
  std::set<int> colours;
  for (int y = 0; y < shot->height(); y += 4)
    for (int x = 0; x < shot->width(); x += 4) {
      const Color c = shot->pixel(x, y);
      colours.insert(static_cast<int>(c.r * 7) * 64 + static_cast<int>(c.g * 7) * 8 + static_cast<int>(c.b * 7));
    }
  EXPECT_GT(colours.size(), 40u);
}

}  // namespace
}  // namespace hauler
