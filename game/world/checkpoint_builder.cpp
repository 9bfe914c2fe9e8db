/*
 * Builds what the player drives through or follows: save triggers with signs, the finish trigger
 * with its arch, and chevrons on the lane. Positions come from LevelLayout, while the stretch that
 * carries chevrons comes from the pickup and finish distances of LevelDescription. Triggers and
 * signs are separate objects linked by references, and static shapes are merged before they get a
 * renderer.
 */
#include "game/world/checkpoint_builder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/level/save_point.h"
#include "game/world/build_parts.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"
#include "game/world/sign_textures.h"

namespace hauler {

namespace {

constexpr float kArrowSpacing = 45.0f;

std::shared_ptr<Material> saveSignMaterial(Engine& e) {
  return sharedMaterial(e, "hauler/level/saveSign", [] {
    Material m;
    m.mainTexture = saveSignTexture();
    m.unlit = true;  // lit from inside, readable against the sky
    return m;
  });
}

std::shared_ptr<Material> checkerMaterial(Engine& e) {
  return texturedMaterial(e, "hauler/level/checker", Color::white(),
                          [] {
                            auto t = textures::checker(64, 8, Color::white(), rgb(20, 20, 20));
                            // Keeps the edges of the squares hard instead of blending black and
                            // white when the banner is seen close up.
                            t->filter = TextureFilter::Nearest;
                            return t;
                          },
                          {4, 1});
}

// The arch spans the whole road; the finish pose stands on the truck's lane.
void addFinishArch(Engine& e, GameObject& root, const PlacedBox& box, float roadWidth) {
  GameObject& arch = e.createObject("FinishArch", &root);
  placeAt(arch, box.pose);
  // On a 12 m road this is 6.7, so the inner faces of the 0.5 m posts stand 0.45 m outside the
  // road edge. The banner is 13.9 m wide and ends flush with the outer faces of the posts.
  const float half = roadWidth * 0.5f + 0.7f;
  const float cx = box.center.x;
  MeshBatch posts;
  for (float side : {-1.0f, 1.0f})
    posts.add(*meshes::box({0.5f, 6.5f, 0.5f}), glm::translate(Mat4(1), {cx + side * half, 3.25f, 0}));
  addRenderer(arch, posts.build(), colorMaterial(e, rgb(235, 235, 235), 0.3f));
  addRenderer(e.createObject("Banner", &arch), boxMesh({half * 2 + 0.5f, 1.4f, 0.3f}, {cx, 6.0f, 0}),
              checkerMaterial(e));
}

}  // namespace

void buildSavePoints(Engine& engine, GameObject& root, const LevelLayout& layout) {
  GameObject& group = engine.createObject("SavePoints", &root);
  // Mesh and material are made once and shared by the signs of all save points.
  const auto sign = meshes::box({3.2f, 1.4f, 0.12f});
  const auto face = saveSignMaterial(engine);
  for (const PlacedBox& box : layout.savePoints()) {
    GameObject& point = engine.createObject("SavePointCollider", &group);
    placeAt(point, box.pose);
    addBox(point, box.center, box.size, true);
    // The sign bobs and flies along its mount's z axis, which points up.
    GameObject& mount = engine.createObject("SignMount", &point);
    mount.transform().setLocalPosition(LevelLayout::saveSignLocal(layout.roadWidth()));
    mount.transform().setLocalEulerAngles({-90, 0, 0});
    GameObject& board = engine.createObject("Sign", &mount);
    // Cancels the mount's -90 degrees, so the board stands upright although its parent's z axis
    // points up.
    board.transform().setLocalEulerAngles({90, 0, 0});
    addRenderer(board, sign, face, false);
    point.addComponent<SavePoint>().savepointSprite = board.ref();
  }
}

GameObject& buildFinish(Engine& engine, GameObject& root, const LevelLayout& layout) {
  const PlacedBox& box = layout.finish();
  GameObject& finish = engine.createObject("Finish", &root);
  finish.setTag("LC");
  placeAt(finish, box.pose);
  addBox(finish, box.center, box.size, true);
  hideFromTrafficProbes(finish);
  // The arch is a child of the root, not of the trigger, so switching the trigger off leaves the
  // arch standing.
  addFinishArch(engine, root, box, layout.roadWidth());
  return finish;
}

GameObject& buildRouteArrows(Engine& engine, GameObject& root, const LevelDescription& level,
                             const LevelLayout& layout) {
  GameObject& arrows = engine.createObject("RouteArrows", &root);
  MeshBatch chevrons;
  const Route& route = layout.route();
  // With the pickup at 100 and the finish at 300 the range is 130 to 290, which gives chevrons at
  // 130, 175, 220 and 265. A gap of 40 m or less gives none.
  const float from = level.pickup + 30.0f, to = level.finish - 10.0f;
  for (float s = from; s < to; s += kArrowSpacing) {
    const Pose pose{route.offsetPoint(s, layout.laneOffset()), route.headingAt(s)};
    // The width follows the lane up to a cap: a lane offset of 2 gives 2.4, an offset of 3 gives
    // 2.6 rather than 3.6.
    addRoadChevron(chevrons, pose, std::min(2.6f, layout.laneOffset() * 1.2f));
  }
  // Without chevrons the object stays bare, but it is still returned so that callers can refer to
  // it.
  if (!chevrons.empty()) addRenderer(arrows, chevrons.build(), glowMaterial(engine, rgb(255, 214, 60)), false);
  return arrows;
}

}  // namespace hauler
