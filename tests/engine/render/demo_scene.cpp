/*
 * Builds a small level out of generated meshes and materials: ground, a winding road, a truck,
 * trees, a ramp, a sun and a camera. Most pieces go through part, which makes one object with one
 * mesh renderer, either at the top level or under a parent whose transform carries it along. The
 * road, truck, trees and camera take their x from roadX, so they stay lined up when the curve
 * changes. Meshes and materials are shared between repeated pieces such as wheels and trees.
 */
#include "tests/engine/render/demo_scene.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace hauler::test {

namespace {

// Centre line of the demo road at a given z.
float roadX(float z) { return std::sin((z + 40.0f) / 12.0f * 0.12f) * 18.0f; }

std::shared_ptr<Material> colour(Color c, float specular = 0.15f) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->specular = specular;
  return m;
}

// With a null parent the local position and angles are the world ones. The mesh and material are
// shared pointers, so passing the same ones again gives several objects one copy of the data.
GameObject& part(Engine& engine, GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> mat, Vec3 pos, Vec3 euler = {0, 0, 0}) {
  GameObject& o = engine.createObject(name, parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalEulerAngles(euler);
  o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  return o;
}

}  // namespace

// The returned pointers refer to objects created in the given engine, so they are of use only
// while those objects exist.
DemoScene buildDemoScene(Engine& engine, int trees) {
  DemoScene scene;
  auto grass = std::make_shared<Material>();
  grass->color = {0.48f, 0.62f, 0.32f, 1};
  grass->mainTexture = textures::noise(128, {0.85f, 0.9f, 0.8f, 1}, 0.18f, 3);
  grass->mainTextureScale = {60, 60};
  grass->specular = 0;
  part(engine, nullptr, "Ground", meshes::plane({600, 600}), grass, {0, 0, 0});

  auto asphalt = std::make_shared<Material>();
  asphalt->mainTexture = textures::roadMarkings(128, 256);
  asphalt->specular = 0.05f;
  std::vector<Vec3> route;
  // Makes 31 points, 12 units apart, from z = -40 to z = 320. The height of 0.02 lifts the road
  // off the ground plane at 0, as surfaces at equal depth would flicker through each other.
  for (int i = 0; i <= 30; ++i) route.push_back({roadX(-40.0f + i * 12.0f), 0.02f, -40.0f + i * 12.0f});
  part(engine, nullptr, "Road", meshes::roadStrip(route, 8, 12), asphalt, {0, 0, 0});

  // The truck: cab, bonnet, windscreen, chassis, wheels, and a trailer box.
  GameObject& truck = engine.createObject("Truck");
  truck.transform().setPosition({roadX(2) + 2, 0, 2});
  truck.transform().setEulerAngles({0, 10, 0});
  scene.truck = &truck;
  auto red = colour({0.78f, 0.12f, 0.1f, 1}, 0.5f);
  auto dark = colour({0.12f, 0.12f, 0.13f, 1}, 0.05f);
  auto glass = colour({0.25f, 0.35f, 0.45f, 1}, 0.9f);
  auto chrome = colour({0.75f, 0.75f, 0.78f, 1}, 0.8f);
  auto trailerSide = std::make_shared<Material>();
  trailerSide->color = {0.95f, 0.95f, 0.93f, 1};
  trailerSide->mainTexture = textures::stripes(64, 1, {1, 1, 1, 1}, {0.85f, 0.55f, 0.1f, 1});
  trailerSide->mainTextureScale = {0.12f, 1};
  part(engine, &truck, "Chassis", meshes::box({2.2f, 0.5f, 10.5f}), dark, {0, 0.85f, -2.6f});
  part(engine, &truck, "Cab", meshes::box({2.4f, 2.0f, 2.0f}), red, {0, 2.1f, 1.4f});
  part(engine, &truck, "Bonnet", meshes::box({2.3f, 1.1f, 1.3f}), red, {0, 1.55f, 3.0f});
  // The cab's front face is at 1.4 + 1.0 = 2.4, so the thin pane at 2.42 stands just proud of it.
  // The grille does the same on the bonnet, whose front is at 3.65.
  part(engine, &truck, "Windscreen", meshes::box({2.2f, 0.9f, 0.05f}), glass, {0, 2.5f, 2.42f});
  part(engine, &truck, "Grille", meshes::box({1.6f, 0.7f, 0.05f}), chrome, {0, 1.45f, 3.66f});
  part(engine, &truck, "Trailer", meshes::box({2.5f, 2.8f, 8.0f}), trailerSide, {0, 2.6f, -3.9f});
  auto wheel = meshes::cylinder(0.55f, 0.45f, 20);
  // Four axles with two wheels each. The cylinder stands along y, so 90 degrees about z lays its
  // axis across the truck, and a height equal to the radius of 0.55 rests it on the ground.
  for (float z : {3.0f, 0.2f, -5.2f, -6.5f})
    for (float x : {-1.15f, 1.15f}) part(engine, &truck, "Wheel", wheel, dark, {x, 0.55f, z}, {0, 0, 90});

  // Trees on both sides of the road.
  auto trunk = meshes::cylinder(0.25f, 2.4f, 10);
  auto crown = meshes::sphere(1.6f, 10, 16);
  auto bark = colour({0.42f, 0.3f, 0.2f, 1}, 0);
  auto leaves = colour({0.22f, 0.45f, 0.2f, 1}, 0.05f);
  for (int i = 0; i < trees; ++i) {
    // Integer division puts trees in pairs at the same z, 14 units from one pair to the next, and
    // odd and even i take opposite sides. For i = 5 that gives z = -2 and x 10 to the right of the
    // road's centre line; i % 5 varies the gap from 10 to 14.
    const float z = -30.0f + static_cast<float>(i / 2) * 14.0f;
    const float x = (i % 2 ? 1.0f : -1.0f) * (10.0f + static_cast<float>(i % 5)) + roadX(z);
    GameObject& tree = engine.createObject("Tree");
    tree.transform().setPosition({x, 0, z});
    part(engine, &tree, "Trunk", trunk, bark, {0, 1.2f, 0});
    part(engine, &tree, "Crown", crown, leaves, {0, 3.4f, 0});
  }
  part(engine, nullptr, "Ramp", meshes::wedge({4, 1.2f, 5}), colour({0.6f, 0.58f, 0.55f, 1}), {-7, 0.6f, 14});

  GameObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, -35, 0});
  sun.addComponent<Light>();
  scene.sun = &sun;

  GameObject& cam = engine.createObject("Main Camera");
  cam.setTag("MainCamera");
  // The position must be set before lookAt, since the direction to the target depends on where the
  // camera stands.
  cam.transform().setPosition({roadX(2) - 5, 5.5f, -16});
  cam.transform().lookAt(Vec3{roadX(2) + 2, 1.8f, 1});
  Camera& c = cam.addComponent<Camera>();
  c.farClipPlane = 800;
  scene.camera = &cam;
  return scene;
}

}  // namespace hauler::test
