#include "game/world/level_builder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/asset_folder.h"
#include "engine/vehicle/vehicle_trailer.h"
#include "game/level/level_data.h"
#include "game/level/lf.h"
#include "game/level/passengers.h"
#include "game/level/save_point.h"
#include "game/level/save_point_handler.h"
#include "game/level/trailer_trigger.h"
#include "game/world/actor_check.h"
#include "game/world/actor_parts.h"
#include "game/world/level_edges.h"
#include "game/world/level_materials.h"
#include "game/world/level_scenery.h"
#include "game/world/mesh_batch.h"
#include "game/world/passenger_builder.h"
#include "game/world/scenery_animator_builder.h"
#include "game/world/sign_textures.h"
#include "game/world/traffic_car_builder.h"
#include "game/world/traffic_light_builder.h"
#include "game/world/trailer_coupler.h"
#include "game/world/train_builder.h"

namespace hauler {

namespace {

// The kerb strip under each paved surface: a little below the ground's top, so it only shows
// in the narrow band between the road's edge and the first ground cell, and a wheel that finds
// that band still stands on something that is not "Ground".
constexpr float kKerbDrop = 0.03f;
constexpr float kKerbExtra = 1.8f;
// How much the grass (or the sand) beside the road holds a truck back, m/s^2: the road is
// the quick way.
float groundResistance(LevelTheme theme) { return theme == LevelTheme::Highway ? 1.2f : 1.5f; }
// Ground meshes are cut into square tiles of this size.
constexpr float kGroundTile = 160.0f;
// Surfaces that cross the road sit a hair above it so they do not flicker against it.
constexpr float kSideRoadLift = 0.004f;
constexpr float kTrackLift = 0.008f;

// The trailer, in its own axes (origin on the road under its middle, +z towards the truck).
constexpr Vec3 kTrailerHitch{0, 1.25f, 4.5f};
constexpr float kTrailerMass = 3000;
constexpr float kTrailerWheelRadius = 0.5f;
constexpr float kTrailerWheelMount = 0.95f;
constexpr float kTrailerWheelRest = 0.4f;

Vec3 raised(Vec3 p, float y) {
  p.y = y;
  return p;
}

std::vector<Vec3> atHeight(const std::vector<Vec3>& points, float y) {
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (const Vec3& p : points) out.push_back(raised(p, y));
  return out;
}

// The same polyline lengthened by `d` at both ends, so the kerb closes the gap there too.
std::vector<Vec3> lengthened(std::vector<Vec3> points, float d) {
  if (points.size() < 2) return points;
  auto push = [d](Vec3& end, const Vec3& next) {
    const Vec3 out = end - next;
    if (glm::length(out) > 1e-4f) end += glm::normalize(out) * d;
  };
  push(points.front(), points[1]);
  push(points.back(), points[points.size() - 2]);
  return points;
}

void place(GameObject& o, const Pose& pose) { o.transform().setPositionAndRotation(pose.position, pose.rotation()); }

MeshRenderer& addRenderer(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.setSharedMaterial(std::move(material));
  return r;
}

void addMeshCollider(GameObject& o, const Mesh& mesh) {
  o.addComponent<MeshCollider>().setMesh(mesh.positions(), mesh.indices());
}

BoxCollider& addBox(GameObject& o, const Vec3& center, const Vec3& size, bool trigger) {
  auto& box = o.addComponent<BoxCollider>();
  box.setCenter(center);
  box.setSize(size);
  box.setTrigger(trigger);
  return box;
}

template <class T>
Ref<T> refOf(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

std::shared_ptr<Mesh> boxAt(const Vec3& size, const Vec3& center) {
  MeshBatch b;
  b.add(*meshes::box(size), glm::translate(Mat4(1), center));
  return b.build();
}

std::shared_ptr<Material> texturedMaterial(Engine& e, const std::string& key, Color tint,
                                           const std::function<std::shared_ptr<Texture>()>& texture,
                                           Vec2 scale = {1, 1}) {
  return sharedMaterial(e, key, [&] {
    Material m;
    m.color = tint;
    m.mainTexture = texture();
    m.mainTextureScale = scale;
    m.specular = 0.05f;
    return m;
  });
}

std::shared_ptr<Material> roadMaterial(Engine& e, LevelTheme theme) {
  if (theme == LevelTheme::Highway)
    return texturedMaterial(e, "hauler/level/asphalt", Color::white(), [] { return textures::roadMarkings(128, 256); });
  return texturedMaterial(e, "hauler/level/sandRoad", Color::white(),
                          [] { return textures::noise(128, rgb(188, 160, 118), 0.12f, 7); });
}

std::shared_ptr<Material> kerbMaterial(Engine& e, LevelTheme theme) {
  return colorMaterial(e, theme == LevelTheme::Highway ? rgb(96, 96, 92) : rgb(170, 140, 100), 0.02f);
}

std::shared_ptr<Material> groundMaterial(Engine& e, LevelTheme theme) {
  if (theme == LevelTheme::Highway)
    return texturedMaterial(e, "hauler/level/grass", Color::white(),
                            [] { return textures::noise(128, rgb(92, 142, 64), 0.18f, 11); });
  return texturedMaterial(e, "hauler/level/sand", Color::white(),
                          [] { return textures::noise(128, rgb(222, 186, 128), 0.14f, 13); });
}

// A flat chevron pointing along +z, for arrows painted on the road.
void addChevron(MeshBatch& b, const Pose& pose, float width) {
  const float half = width * 0.5f, arm = 0.55f, depth = 1.6f;
  auto p = [&](float x, float z) { return raised(pose.transformPoint({x, 0, z}), kRoadTop + 0.012f); };
  for (float side : {-1.0f, 1.0f}) {
    b.quad(p(side * half, -depth * 0.5f), p(side * (half - arm), -depth * 0.5f), p(0, depth * 0.5f),
           p(side * arm * 0.5f, depth * 0.5f + arm * 0.6f), kUp);
  }
}

// A glowing frame round the pickup bay (exactly the trigger's footprint) with arrows on the
// road pointing into it, so the player sees where to stop.
void addBayFrame(Engine& e, GameObject& pickup, const PlacedBox& box) {
  constexpr float kLine = 0.3f, kLift = 0.05f;
  const float hx = box.size.x * 0.5f, hz = box.size.z * 0.5f;
  const Vec3 c{box.center.x, kLift, box.center.z};
  MeshBatch frame;
  for (float side : {-1.0f, 1.0f}) {
    frame.add(*meshes::box({kLine, 0.03f, box.size.z + kLine}), glm::translate(Mat4(1), c + Vec3{side * hx, 0, 0}));
    frame.add(*meshes::box({box.size.x + kLine, 0.03f, kLine}), glm::translate(Mat4(1), c + Vec3{0, 0, side * hz}));
  }
  MeshBatch arrows;
  for (int i = 0; i < 3; ++i) {
    const Pose at{c + Vec3{0, 0, -hz - 3.0f - 2.2f * static_cast<float>(i)}, 0};
    addChevron(arrows, at, std::min(2.4f, box.size.x * 0.6f));
  }
  GameObject& marks = e.createObject("BayFrame", &pickup);
  addRenderer(marks, frame.build(), glowMaterial(e, rgb(255, 220, 60))).castShadows = false;
  // addChevron lays its arrows at the road's height; the bay's own origin is on the road already.
  GameObject& guide = e.createObject("BayArrows", &pickup);
  guide.transform().setLocalPosition({0, -kRoadTop, 0});
  addRenderer(guide, arrows.build(), glowMaterial(e, rgb(255, 220, 60))).castShadows = false;
}

}  // namespace

void LevelBuilder::awake() { build(); }

void LevelBuilder::build() {
  if (built()) return;
  try {
    if (description) {
      desc_ = std::make_unique<LevelDescription>(*description);
    } else {
      const auto dir = AssetFolder::of(engine());
      if (dir.empty()) {
        logError("LevelBuilder on '", gameObject()->name(), "': no asset folder to read level ", level, " from");
        return;
      }
      desc_ = std::make_unique<LevelDescription>(loadLevelDescription(levelFile(dir, level)));
    }
    layout_ = std::make_unique<LevelLayout>(*desc_);
    // Every actor is checked before anything is built, so a fault never leaves half a level.
    checkActors(*layout_, desc_->source);
  } catch (const std::exception& e) {
    logError("LevelBuilder on '", gameObject()->name(), "': ", e.what());
    desc_.reset();
    layout_.reset();
    return;
  }
  if (!gameObject()->getComponent<SavePointHandler>()) gameObject()->addComponent<SavePointHandler>();
  buildSurfaces();
  buildGround();
  buildPickup();
  buildSavePoints();
  buildFinish();
  buildActors();
  buildScenery();
  addLevelEdges(engine(), *gameObject(), *layout_, groundMaterial(engine(), layout_->theme()));
  fillLevelData();
}

void LevelBuilder::buildSurfaces() {
  Engine& e = engine();
  GameObject& root = *gameObject();
  const LevelTheme theme = layout_->theme();
  int sideRoads = 0, tracks = 0;
  for (const Strip& strip : layout_->strips()) {
    std::string name;
    float top = kRoadTop;
    std::shared_ptr<Material> surface;
    switch (strip.kind) {
      case StripKind::Road:
        name = "Road";
        surface = roadMaterial(e, theme);
        break;
      case StripKind::SideRoad:
        name = "SideRoad" + std::to_string(sideRoads++);
        top += kSideRoadLift;
        surface = roadMaterial(e, theme);
        break;
      case StripKind::Rail:
        name = "Track" + std::to_string(tracks++);
        top += kTrackLift;
        surface = texturedMaterial(e, "hauler/level/ballast", Color::white(),
                                   [] { return textures::noise(64, rgb(120, 112, 104), 0.2f, 17); });
        break;
    }
    GameObject& o = e.createObject(name, &root);
    auto mesh =
        meshes::roadStrip(atHeight(strip.centre, top), strip.width, strip.kind == StripKind::Rail ? 4.0f : 12.0f);
    addRenderer(o, mesh, surface).castShadows = false;
    addMeshCollider(o, *mesh);

    GameObject& kerb = e.createObject("Kerb", &o);
    auto kerbMesh = meshes::roadStrip(atHeight(lengthened(strip.centre, kKerbExtra), kGroundTop - kKerbDrop),
                                      strip.width + 2 * kKerbExtra);
    addRenderer(kerb, kerbMesh, kerbMaterial(e, theme)).castShadows = false;
    addMeshCollider(kerb, *kerbMesh);

    if (strip.kind == StripKind::Rail) addRails(e, o, strip, top);
  }

  for (const PlacedBox& pad : layout_->pads()) {
    GameObject& yard = e.createObject("Yard", &root);
    place(yard, pad.pose);
    auto mesh = meshes::plane({pad.size.x, pad.size.z}, {pad.size.x / 6, pad.size.z / 6});
    addRenderer(yard, mesh, colorMaterial(e, theme == LevelTheme::Highway ? rgb(112, 110, 106) : rgb(176, 150, 112)))
        .castShadows = false;
    addMeshCollider(yard, *mesh);
    GameObject& kerb = e.createObject("Kerb", &yard);
    kerb.transform().setLocalPosition({0, kGroundTop - kKerbDrop - kRoadTop, 0});
    auto kerbMesh = meshes::plane({pad.size.x + 2 * kKerbExtra, pad.size.z + 2 * kKerbExtra});
    addRenderer(kerb, kerbMesh, kerbMaterial(e, theme)).castShadows = false;
    addMeshCollider(kerb, *kerbMesh);
  }
}

void LevelBuilder::buildGround() {
  Engine& e = engine();
  GameObject& ground = e.createObject("Ground", gameObject());
  ground.setTag("Ground");
  std::map<std::pair<int, int>, MeshBatch> tiles;
  constexpr float kUvTile = 6.0f;
  for (const GroundPatch& g : layout_->ground()) {
    const auto key = std::make_pair(static_cast<int>(std::floor(g.min.x / kGroundTile)),
                                    static_cast<int>(std::floor(g.min.y / kGroundTile)));
    tiles[key].quad({g.min.x, kGroundTop, g.min.y}, {g.max.x, kGroundTop, g.min.y}, {g.max.x, kGroundTop, g.max.y},
                    {g.min.x, kGroundTop, g.max.y}, kUp, g.min / kUvTile, g.max / kUvTile);
  }
  const auto material = groundMaterial(e, layout_->theme());
  int i = 0;
  for (auto& [key, batch] : tiles) {
    GameObject& tile = e.createObject("Ground" + std::to_string(i++), &ground);
    tile.setTag("Ground");
    auto mesh = batch.build();
    addRenderer(tile, mesh, material).castShadows = false;
    addMeshCollider(tile, *mesh);
    tile.getComponent<MeshCollider>()->rollingResistance = groundResistance(layout_->theme());
  }
}

void LevelBuilder::buildPickup() {
  Engine& e = engine();
  GameObject& root = *gameObject();
  const LevelLayout& l = *layout_;

  start_ = &e.createObject("StartPoint", &root);
  place(*start_, {raised(l.start().position, kRoadTop + 0.05f), l.start().yawDeg});

  // The trailer waits in the yard, held still until the truck comes for it.
  GameObject& trailer = e.createObject("Trailer", &root);
  place(trailer, l.trailerPark());
  GameObject& deck = e.createObject("Deck", &trailer);
  addBox(deck, {0, kTrailerDeckHeight - 0.1f, 0}, {kTrailerWidth, 0.2f, kTrailerLength}, false);
  GameObject& frame = e.createObject("Frame", &trailer);
  addBox(frame, {0, kTrailerDeckHeight - 0.4f, -1.5f}, {1.6f, 0.4f, kTrailerLength - 3.0f}, false);
  MeshBatch paint, steel;
  paint.add(*meshes::box({kTrailerWidth, 0.2f, kTrailerLength}),
            glm::translate(Mat4(1), {0, kTrailerDeckHeight - 0.1f, 0}));
  for (float x : {-1.0f, 1.0f}) {
    paint.add(*meshes::box({0.08f, 0.3f, kTrailerLength}),
              glm::translate(Mat4(1), {x * (kTrailerWidth * 0.5f + 0.04f), kTrailerDeckHeight + 0.15f, 0}));
    steel.add(*meshes::box({0.18f, 0.35f, kTrailerLength - 3.0f}),
              glm::translate(Mat4(1), {x * 0.7f, kTrailerDeckHeight - 0.375f, -1.5f}));
    steel.add(*meshes::box({0.5f, 0.12f, 2.6f}), glm::translate(Mat4(1), {x * 1.0f, 1.55f - 0.48f, -4.05f}));
  }
  paint.add(*meshes::box({kTrailerWidth, 1.1f, 0.12f}),
            glm::translate(Mat4(1), {0, kTrailerDeckHeight + 0.55f, kTrailerLength * 0.5f - 0.06f}));
  const Color trailerColor = l.theme() == LevelTheme::Highway ? rgb(200, 60, 40) : rgb(40, 110, 170);
  addRenderer(e.createObject("Body", &trailer), paint.build(), colorMaterial(e, trailerColor, 0.25f));
  addRenderer(e.createObject("Chassis", &trailer), steel.build(), colorMaterial(e, rgb(40, 40, 44), 0.3f));

  auto& body = trailer.addComponent<Rigidbody>();
  body.setMass(kTrailerMass);
  body.setDrag(0.05f);
  body.setKinematic(true);
  auto& vt = trailer.addComponent<VehicleTrailer>();
  vt.hitchPoint = kTrailerHitch;
  vt.spec.mass = kTrailerMass;
  vt.spec.centerOfMass = {0, 0.9f, -1.0f};
  vt.spec.wheels.clear();
  GameObject& wheels = e.createObject("Wheels", &trailer);
  auto wheelMesh = std::make_shared<Mesh>();
  {
    MeshBatch w;
    const Mat4 sideways = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1));
    w.add(*meshes::cylinder(kTrailerWheelRadius, 0.45f, 18), sideways);
    wheelMesh = w.build();
  }
  for (float z : {-3.4f, -4.7f}) {
    for (float x : {-1.0f, 1.0f}) {
      vt.spec.wheels.push_back({{x, kTrailerWheelMount, z}, kTrailerWheelRadius, kTrailerWheelRest, false, false});
      GameObject& w = e.createObject("Wheel" + std::to_string(vt.wheelVisuals.size()), &wheels);
      w.transform().setLocalPosition({x, kTrailerWheelMount - kTrailerWheelRest, z});
      addRenderer(w, wheelMesh, colorMaterial(e, rgb(26, 26, 26), 0.05f));
      vt.wheelVisuals.push_back(w.ref());
    }
  }

  std::vector<Ref<GameObject>> goods;
  int i = 0;
  for (const CargoPlace& c : l.cargo()) {
    GameObject& crate = e.createObject("Cargo" + std::to_string(i), &trailer);
    crate.transform().setLocalPosition(c.local);
    addBox(crate, {0, 0, 0}, c.size, false);
    auto& rb = crate.addComponent<Rigidbody>();
    rb.setMass(c.mass);
    rb.setKinematic(true);
    crate.addComponent<LF>();
    const Color wood = (i % 2) ? rgb(176, 124, 70) : rgb(150, 102, 56);
    addRenderer(crate, meshes::box(c.size), colorMaterial(e, wood, 0.05f));
    MeshBatch bands;
    for (float y : {-0.32f, 0.32f})
      bands.add(*meshes::box(c.size * Vec3(1.02f, 0.1f, 1.02f)), glm::translate(Mat4(1), {0, y * c.size.y, 0}));
    addRenderer(e.createObject("Bands", &crate), bands.build(), colorMaterial(e, rgb(92, 64, 36), 0.05f));
    goods.push_back(crate.ref());
    ++i;
  }

  std::vector<Ref<Passengers>> riders = buildPassengers(root, l);

  GameObject& pickup = e.createObject("Pickup", &root);
  const PlacedBox& box = l.pickupTrigger();
  place(pickup, box.pose);
  addBox(pickup, box.center, box.size, true);
  hideFromTrafficProbes(pickup);
  auto marker = sharedMaterial(e, "hauler/level/pickupMarker", [] {
    Material m;
    m.color = {0.2f, 1.0f, 0.35f, 0.55f};
    m.emission = {0.1f, 0.6f, 0.2f, 1};
    m.transparent = true;
    m.unlit = true;
    return m;
  });
  addRenderer(pickup, boxAt({box.size.x, 0.04f, box.size.z}, {box.center.x, 0.03f, box.center.z}), marker).castShadows =
      false;
  addBayFrame(e, pickup, box);
  // The coupler goes first: the trigger switches its collider off as it reacts to the truck.
  pickup.addComponent<TrailerCoupler>().trailer = trailer.ref();
  auto& trigger = pickup.addComponent<TrailerTrigger>();
  trigger.truckTrailer = trailer.ref();
  trigger.wheelColliderObject = wheels.ref();
  trigger.goodsToTransport = std::move(goods);
  trigger.AllPassemgers = std::move(riders);
}

void LevelBuilder::buildSavePoints() {
  Engine& e = engine();
  GameObject& group = e.createObject("SavePoints", gameObject());
  auto sign = meshes::box({3.2f, 1.4f, 0.12f});
  auto face = sharedMaterial(e, "hauler/level/saveSign", [] {
    Material m;
    m.mainTexture = saveSignTexture();
    m.unlit = true;  // lit from inside, readable against the sky
    return m;
  });
  for (const PlacedBox& box : layout_->savePoints()) {
    GameObject& point = e.createObject("SavePointCollider", &group);
    place(point, box.pose);
    addBox(point, box.center, box.size, true);
    // The sign bobs and flies along its mount's z axis, which points up.
    GameObject& mount = e.createObject("SignMount", &point);
    mount.transform().setLocalPosition(LevelLayout::saveSignLocal(layout_->roadWidth()));
    mount.transform().setLocalEulerAngles({-90, 0, 0});
    GameObject& board = e.createObject("Sign", &mount);
    board.transform().setLocalEulerAngles({90, 0, 0});
    addRenderer(board, sign, face).castShadows = false;
    point.addComponent<SavePoint>().savepointSprite = board.ref();
  }
}

void LevelBuilder::buildFinish() {
  Engine& e = engine();
  GameObject& root = *gameObject();
  const PlacedBox& box = layout_->finish();
  finish_ = &e.createObject("Finish", &root);
  finish_->setTag("LC");
  place(*finish_, box.pose);
  addBox(*finish_, box.center, box.size, true);
  hideFromTrafficProbes(*finish_);

  // The arch spans the whole road; the finish pose stands on the truck's lane.
  GameObject& arch = e.createObject("FinishArch", &root);
  place(arch, box.pose);
  const float half = layout_->roadWidth() * 0.5f + 0.7f;
  const float cx = box.center.x;
  MeshBatch posts;
  for (float side : {-1.0f, 1.0f})
    posts.add(*meshes::box({0.5f, 6.5f, 0.5f}), glm::translate(Mat4(1), {cx + side * half, 3.25f, 0}));
  addRenderer(arch, posts.build(), colorMaterial(e, rgb(235, 235, 235), 0.3f));
  auto checker = texturedMaterial(e, "hauler/level/checker", Color::white(),
                                  [] {
                                    auto t = textures::checker(64, 8, Color::white(), rgb(20, 20, 20));
                                    t->filter = TextureFilter::Nearest;
                                    return t;
                                  },
                                  {4, 1});
  addRenderer(e.createObject("Banner", &arch), boxAt({half * 2 + 0.5f, 1.4f, 0.3f}, {cx, 6.0f, 0}), checker);

  // Arrows on the truck's lane from the pickup to the finish show the way.
  arrows_ = &e.createObject("RouteArrows", &root);
  MeshBatch chevrons;
  const Route& route = layout_->route();
  const float from = desc_->pickup + 30.0f, to = desc_->finish - 10.0f;
  for (float s = from; s < to; s += 45.0f) {
    Pose pose{route.offsetPoint(s, layout_->laneOffset()), route.headingAt(s)};
    addChevron(chevrons, pose, std::min(2.6f, layout_->laneOffset() * 1.2f));
  }
  if (!chevrons.empty())
    addRenderer(*arrows_, chevrons.build(), glowMaterial(e, rgb(255, 214, 60))).castShadows = false;
}

void LevelBuilder::buildActors() {
  GameObject& actors = engine().createObject("Actors", gameObject());
  buildTrafficLights(actors, *layout_);
  buildTrafficCars(actors, *layout_);
  buildRailways(actors, *layout_);
  buildCurveSigns(actors, *desc_, *layout_);
  buildConveyor(*gameObject(), *layout_);
}

void LevelBuilder::buildScenery() {
  GameObject& scenery = engine().createObject("Scenery", gameObject());
  addScenery(engine(), scenery, *layout_, desc_->number);
}

void LevelBuilder::fillLevelData() {
  auto* data = gameObject()->getComponent<LevelData>();
  if (!data) data = &gameObject()->addComponent<LevelData>();
  data->initPos = start_->ref();
  data->timeToReach = desc_->timeLimit;
  // LevelData takes this copy when it wakes; set here too for a LevelData that woke first.
  data->timetoReachWhenGameStart = desc_->timeLimit;
  data->levelCompleteCollider = finish_->ref();
  data->directionObj = arrows_->ref();
}

}  // namespace hauler
