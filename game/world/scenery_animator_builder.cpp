#include "game/world/scenery_animator_builder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/actors/arrow_mark.h"
#include "game/actors/material_offset.h"
#include "game/world/build_parts.h"
#include "game/world/level_description.h"
#include "game/world/level_layout.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"

namespace hauler {

namespace {

constexpr float kBoardY = 1.9f;
constexpr Vec3 kBoard{1.8f, 0.7f, 0.08f};
// Boards stand this far before the corner, this far beyond the road's edge.
constexpr float kSignBefore = 10.0f;
constexpr float kSignAside = 1.6f;

// Two ">" chevrons pointing along `side` (+1: the board's +x) on the board's face.
std::shared_ptr<Mesh> chevrons(float side) {
  MeshBatch b;
  for (float x : {-0.38f, 0.38f})
    for (float up : {1.0f, -1.0f}) {
      const Mat4 at = glm::translate(Mat4(1), {x + side * 0.1f, kBoardY + up * 0.14f, kBoard.z * 0.5f + 0.02f});
      b.add(*meshes::box({0.11f, 0.42f, 0.03f}), glm::rotate(at, glm::radians(side * up * 45.0f), Vec3(0, 0, 1)));
    }
  return b.build();
}

void buildSign(Engine& e, GameObject& actors, int index, const Pose& pose, bool turnsRight) {
  GameObject& sign = e.createObject("CurveSign" + std::to_string(index), &actors);
  sign.transform().setPositionAndRotation(pose.position, pose.rotation());
  MeshBatch frame;
  frame.add(*meshes::box({0.1f, kBoardY, 0.1f}), glm::translate(Mat4(1), {0, kBoardY * 0.5f, 0}));
  frame.add(*meshes::box(kBoard), glm::translate(Mat4(1), {0, kBoardY, 0}));
  addRenderer(sign, frame.build(), colorMaterial(e, rgb(28, 30, 34), 0.3f));
  // The board faces the truck, so the truck's right is the board's -x.
  GameObject& arrows = e.createObject("Arrows", &sign);
  addRenderer(arrows, chevrons(turnsRight ? -1.0f : 1.0f), glowMaterial(e, rgb(255, 200, 30)), false);
  auto& blink = sign.addComponent<ArrowMArk>();
  blink.go_arrow = arrows.ref();
  blink.Delay = kCurveArrowBlink;
}

}  // namespace

void buildCurveSigns(GameObject& actors, const LevelDescription& level, const LevelLayout& layout) {
  Engine& e = actors.engine();
  const Route& route = layout.route();
  float s = 0;
  int index = 0;
  for (const RouteSegment& seg : level.segments) {
    if (seg.isTurn() && seg.radius <= kSignedCurveRadius && s > kSignBefore) {
      const bool right = seg.turnDeg > 0;
      const float at = s - kSignBefore;
      // On the outer side of the corner, where a driver running wide would meet it.
      const float lateral = (layout.roadWidth() * 0.5f + kSignAside) * (right ? -1.0f : 1.0f);
      Pose pose{route.offsetPoint(at, lateral), route.headingAt(at) + 180.0f};
      pose.position.y = kRoadTop;
      buildSign(e, actors, index++, pose, right);
    }
    s += seg.arcLength();
  }
}

void buildConveyor(GameObject& root, const LevelLayout& layout) {
  Engine& e = root.engine();
  constexpr float kLength = 9.0f, kWidth = 1.0f, kHeight = 0.9f;
  const Pose& park = layout.trailerPark();
  // Beside the waiting trailer, on its far side from the road.
  const Vec3 right = layout.route().rightAt(layout.route().project(park.position).distance);
  GameObject& conveyor = e.createObject("Conveyor", &root);
  conveyor.transform().setPositionAndRotation(park.position + right * 4.2f, park.rotation());
  MeshBatch frame;
  for (float side : {-1.0f, 1.0f}) {
    frame.add(*meshes::box({0.08f, 0.18f, kLength}), glm::translate(Mat4(1), {side * kWidth * 0.5f, kHeight, 0}));
    for (float z : {-kLength * 0.4f, 0.0f, kLength * 0.4f})
      frame.add(*meshes::box({0.08f, kHeight, 0.08f}),
                glm::translate(Mat4(1), {side * kWidth * 0.5f, kHeight * 0.5f, z}));
  }
  addRenderer(conveyor, frame.build(), colorMaterial(e, rgb(230, 160, 30), 0.3f));

  GameObject& belt = e.createObject("Belt", &conveyor);
  MeshBatch surface;
  const float y = kHeight + 0.06f, hx = kWidth * 0.5f - 0.04f, hz = kLength * 0.5f;
  // u runs along the belt, so scrolling the texture's x moves the bands along it.
  surface.quad({-hx, y, -hz}, {-hx, y, hz}, {hx, y, hz}, {hx, y, -hz}, kUp, {0, 0}, {kLength / 1.5f, 1});
  auto material = sharedMaterial(e, "hauler/level/belt", [] {
    Material m;
    m.mainTexture = textures::stripes(64, 1, rgb(40, 40, 42), rgb(78, 78, 82));
    m.specular = 0.1f;
    return m;
  });
  addRenderer(belt, surface.build(), std::move(material), false);
  belt.addComponent<MaterialOffset>();
}

}  // namespace hauler
