#include "game/world/pickup_builder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_trailer.h"
#include "game/level/lf.h"
#include "game/level/passengers.h"
#include "game/level/trailer_trigger.h"
#include "game/world/build_parts.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"
#include "game/world/passenger_builder.h"
#include "game/world/trailer_coupler.h"

namespace hauler {

namespace {

// The trailer, in its own axes (origin on the road under its middle, +z towards the truck).
constexpr Vec3 kTrailerHitch{0, 1.25f, 4.5f};
constexpr float kTrailerMass = 3000;
constexpr float kTrailerWheelRadius = 0.5f;
constexpr float kTrailerWheelMount = 0.95f;
constexpr float kTrailerWheelRest = 0.4f;
constexpr float kTrailerAxles[] = {-3.4f, -4.7f};

Mat4 at(const Vec3& p) { return glm::translate(Mat4(1), p); }

// A flatbed: painted side beams and headboard frame, a plank deck, stakes along both sides,
// steel frame rails, landing legs and rear bumper, side markers and tail lights.
void addTrailerLooks(Engine& e, GameObject& trailer, LevelTheme theme) {
  constexpr float kStakeHeight = 0.85f, kStakeGap = 1.5f;
  const float halfW = kTrailerWidth * 0.5f, halfL = kTrailerLength * 0.5f, deck = kTrailerDeckHeight;
  MeshBatch paint, steel, wood, seams, markers, tail;
  wood.add(*meshes::box({kTrailerWidth - 0.16f, 0.06f, kTrailerLength - 0.1f}), at({0, deck + 0.01f, 0}));
  for (float x = -halfW + 0.38f; x < halfW - 0.2f; x += 0.3f)
    seams.add(*meshes::box({0.025f, 0.065f, kTrailerLength - 0.12f}), at({x, deck + 0.012f, 0}));
  paint.add(*meshes::box({kTrailerWidth, 0.2f, kTrailerLength}), at({0, deck - 0.1f, 0}));
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (halfW + 0.04f);
    paint.add(*meshes::box({0.08f, 0.3f, kTrailerLength}), at({x, deck - 0.05f, 0}));
    for (float z = -halfL + 0.3f; z <= halfL - 0.9f; z += kStakeGap)
      steel.add(*meshes::box({0.09f, kStakeHeight, 0.09f}), at({x, deck + kStakeHeight * 0.5f - 0.05f, z}));
    for (float z = -halfL + 1.0f; z < halfL; z += 3.0f)
      markers.add(*meshes::box({0.04f, 0.08f, 0.14f}), at({x + side * 0.03f, deck - 0.05f, z}));
    steel.add(*meshes::box({0.18f, 0.35f, kTrailerLength - 3.0f}), at({side * 0.7f, deck - 0.375f, -1.5f}));
    // Landing legs behind the kingpin, raised while the trailer is hitched.
    steel.add(*meshes::box({0.16f, 0.75f, 0.16f}), at({side * 0.9f, deck - 0.55f, 2.2f}));
    steel.add(*meshes::box({0.3f, 0.06f, 0.3f}), at({side * 0.9f, deck - 0.95f, 2.2f}));
    tail.add(*meshes::box({0.32f, 0.14f, 0.05f}), at({side * (halfW - 0.3f), deck - 0.12f, -halfL - 0.02f}));
    steel.add(*meshes::box({0.45f, 0.55f, 0.04f}), at({side * 1.0f, 0.62f, kTrailerAxles[1] - 0.75f}));
  }
  steel.add(*meshes::box({kTrailerWidth - 0.3f, 0.14f, 0.14f}), at({0, deck - 0.55f, -halfL + 0.2f}));
  // The headboard is a frame of posts and rails, so the load shows through it.
  const float headZ = halfL - 0.06f;
  for (float x : {-halfW + 0.06f, -0.4f, 0.4f, halfW - 0.06f})
    paint.add(*meshes::box({0.12f, 1.3f, 0.12f}), at({x, deck + 0.65f, headZ}));
  for (float y : {0.45f, 0.9f, 1.3f}) paint.add(*meshes::box({kTrailerWidth, 0.1f, 0.1f}), at({0, deck + y, headZ}));
  const Color trailerColor = theme == LevelTheme::Highway ? rgb(200, 60, 40) : rgb(40, 110, 170);
  addPaintedLooks(e, e.createObject("Body", &trailer),
                  {{paint.build(), colorMaterial(e, trailerColor, 0.25f), "Paint"},
                   {steel.build(), colorMaterial(e, rgb(40, 40, 44), 0.3f), "Chassis"},
                   {wood.build(), colorMaterial(e, rgb(150, 112, 72), 0.05f), "Planks"},
                   {seams.build(), colorMaterial(e, rgb(92, 66, 40), 0.05f), "PlankSeams"},
                   {markers.build(), glowMaterial(e, rgb(255, 170, 30)), "SideMarkers"},
                   {tail.build(), glowMaterial(e, rgb(230, 40, 30)), "TailLights"}});
}

void addTrailerBody(GameObject& trailer) {
  auto& body = trailer.addComponent<Rigidbody>();
  body.setMass(kTrailerMass);
  body.setDrag(0.05f);
  body.setKinematic(true);
}

std::shared_ptr<Mesh> trailerWheelMesh() {
  MeshBatch w;
  w.add(*meshes::cylinder(kTrailerWheelRadius, 0.45f, 18), glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1)));
  return w.build();
}

std::shared_ptr<Mesh> trailerHubMesh() {
  MeshBatch w;
  w.add(*meshes::cylinder(kTrailerWheelRadius * 0.55f, 0.49f, 12),
        glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1)));
  return w.build();
}

// The hitch and the wheels the trailer rolls on; returns the object holding the wheels.
GameObject& addTrailerVehicle(Engine& e, GameObject& trailer) {
  auto& vt = trailer.addComponent<VehicleTrailer>();
  vt.hitchPoint = kTrailerHitch;
  vt.spec.mass = kTrailerMass;
  vt.spec.centerOfMass = {0, 0.9f, -1.0f};
  vt.spec.wheels.clear();
  GameObject& wheels = e.createObject("Wheels", &trailer);
  const auto mesh = trailerWheelMesh();
  const auto hub = trailerHubMesh();
  const PaintedLooks looks(e, {{mesh, colorMaterial(e, rgb(26, 26, 26), 0.05f), "Tyre"},
                               {hub, colorMaterial(e, rgb(190, 190, 196), 0.6f), "Hub"}});
  for (float z : kTrailerAxles) {
    for (float x : {-1.0f, 1.0f}) {
      vt.spec.wheels.push_back({{x, kTrailerWheelMount, z}, kTrailerWheelRadius, kTrailerWheelRest, false, false});
      GameObject& w = e.createObject("Wheel" + std::to_string(vt.wheelVisuals.size()), &wheels);
      w.transform().setLocalPosition({x, kTrailerWheelMount - kTrailerWheelRest, z});
      looks.dress(e, w);
      vt.wheelVisuals.push_back(w.ref());
    }
  }
  return wheels;
}

// Darker boards along a crate's edges, so each box reads as a wooden crate.
std::shared_ptr<Mesh> crateBattens(const Vec3& size) {
  const Vec3 h = size * 0.5f;
  const float t = std::min({size.x, size.y, size.z}) * 0.1f;
  MeshBatch b;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      b.add(*meshes::box({t, size.y + 0.01f, t}), at({x * (h.x - t * 0.45f), 0, z * (h.z - t * 0.45f)}));
  for (float y : {-1.0f, 1.0f})
    for (float side : {-1.0f, 1.0f}) {
      b.add(*meshes::box({size.x + 0.01f, t, t}), at({0, y * (h.y - t * 0.45f), side * (h.z - t * 0.45f)}));
      b.add(*meshes::box({t, t, size.z + 0.01f}), at({side * (h.x - t * 0.45f), y * (h.y - t * 0.45f), 0}));
    }
  return b.build();
}

// Ratchet straps over the top and down both sides of a crate.
std::shared_ptr<Mesh> crateStraps(const Vec3& size) {
  MeshBatch b;
  for (float z : {-0.28f, 0.28f})
    b.add(*meshes::box({size.x + 0.04f, size.y + 0.03f, 0.09f}), at({0, 0.01f, z * size.z}));
  for (float side : {-1.0f, 1.0f})
    b.add(*meshes::box({0.03f, 0.12f, 0.08f}), at({side * (size.x * 0.5f + 0.03f), size.y * 0.1f, 0.28f * size.z}));
  return b.build();
}

GameObject& addCrate(Engine& e, GameObject& trailer, const CargoPlace& c, int i) {
  GameObject& crate = e.createObject("Cargo" + std::to_string(i), &trailer);
  crate.transform().setLocalPosition(c.local);
  addBox(crate, {0, 0, 0}, c.size, false);
  auto& rb = crate.addComponent<Rigidbody>();
  rb.setMass(c.mass);
  rb.setKinematic(true);
  // Resting in the trailer it rides as part of it; a jolt, a hard turn or a tilt frees it.
  rb.setHeldAtRest(true);
  crate.addComponent<LF>();
  const Color wood = (i % 2) ? rgb(176, 124, 70) : rgb(150, 102, 56);
  addPaintedLooks(e, crate,
                  {{meshes::box(c.size), colorMaterial(e, wood, 0.05f), "Boards"},
                   {crateBattens(c.size), colorMaterial(e, rgb(104, 72, 40), 0.05f), "Battens"},
                   {crateStraps(c.size), colorMaterial(e, rgb(240, 150, 20), 0.2f), "Straps"}});
  return crate;
}

std::vector<Ref<GameObject>> addCargo(Engine& e, GameObject& trailer, const LevelLayout& layout) {
  std::vector<Ref<GameObject>> goods;
  int i = 0;
  for (const CargoPlace& c : layout.cargo()) goods.push_back(addCrate(e, trailer, c, i++).ref());
  return goods;
}

std::shared_ptr<Material> bayMarkerMaterial(Engine& e) {
  return sharedMaterial(e, "hauler/level/pickupMarker", [] {
    Material m;
    m.color = {0.2f, 1.0f, 0.35f, 0.55f};
    m.emission = {0.1f, 0.6f, 0.2f, 1};
    m.transparent = true;
    m.unlit = true;
    return m;
  });
}

// A glowing frame round the pickup bay with arrows on the road pointing into it, so the
// player sees where to stop. The frame lies just inside the trigger's footprint: wherever the
// truck touches the lit bay, the pickup starts.
void addBayFrame(Engine& e, GameObject& pickup, const PlacedBox& box) {
  constexpr float kLine = 0.3f, kLift = 0.05f;
  const float hx = (box.size.x - kLine) * 0.5f, hz = (box.size.z - kLine) * 0.5f;
  const Vec3 c{box.center.x, kLift, box.center.z};
  MeshBatch frame;
  for (float side : {-1.0f, 1.0f}) {
    frame.add(*meshes::box({kLine, 0.03f, box.size.z}), at(c + Vec3{side * hx, 0, 0}));
    frame.add(*meshes::box({box.size.x, 0.03f, kLine}), at(c + Vec3{0, 0, side * hz}));
  }
  MeshBatch arrows;
  for (int i = 0; i < 3; ++i) {
    const Pose arrowAt{c + Vec3{0, 0, -hz - 3.0f - 2.2f * static_cast<float>(i)}, 0};
    addRoadChevron(arrows, arrowAt, std::min(2.4f, box.size.x * 0.6f));
  }
  GameObject& marks = e.createObject("BayFrame", &pickup);
  addRenderer(marks, frame.build(), glowMaterial(e, rgb(255, 220, 60)), false);
  // Road chevrons lie at the road's height; the bay's own origin is on the road already.
  GameObject& guide = e.createObject("BayArrows", &pickup);
  guide.transform().setLocalPosition({0, -kRoadTop, 0});
  addRenderer(guide, arrows.build(), glowMaterial(e, rgb(255, 220, 60)), false);
}

GameObject& addPickupBay(Engine& e, GameObject& root, const PlacedBox& box) {
  GameObject& pickup = e.createObject("Pickup", &root);
  placeAt(pickup, box.pose);
  addBox(pickup, box.center, box.size, true);
  hideFromTrafficProbes(pickup);
  addRenderer(pickup, boxMesh({box.size.x, 0.04f, box.size.z}, {box.center.x, 0.03f, box.center.z}),
              bayMarkerMaterial(e), false);
  addBayFrame(e, pickup, box);
  return pickup;
}

}  // namespace

void buildTrailerAndPickup(Engine& engine, GameObject& root, const LevelLayout& layout) {
  // The trailer waits in the yard, held still until the truck comes for it.
  GameObject& trailer = engine.createObject("Trailer", &root);
  placeAt(trailer, layout.trailerPark());
  addBox(engine.createObject("Deck", &trailer), {0, kTrailerDeckHeight - 0.1f, 0},
         {kTrailerWidth, 0.2f, kTrailerLength}, false);
  addBox(engine.createObject("Frame", &trailer), {0, kTrailerDeckHeight - 0.4f, -1.5f},
         {1.6f, 0.4f, kTrailerLength - 3.0f}, false);
  addTrailerLooks(engine, trailer, layout.theme());
  addTrailerBody(trailer);
  GameObject& wheels = addTrailerVehicle(engine, trailer);
  std::vector<Ref<GameObject>> goods = addCargo(engine, trailer, layout);
  std::vector<Ref<Passengers>> riders = buildPassengers(root, layout);

  GameObject& pickup = addPickupBay(engine, root, layout.pickupTrigger());
  // The coupler goes first: the trigger switches its collider off as it reacts to the truck.
  pickup.addComponent<TrailerCoupler>().trailer = trailer.ref();
  auto& trigger = pickup.addComponent<TrailerTrigger>();
  trigger.truckTrailer = trailer.ref();
  trigger.wheelColliderObject = wheels.ref();
  trigger.goodsToTransport = std::move(goods);
  trigger.AllPassemgers = std::move(riders);
}

}  // namespace hauler
