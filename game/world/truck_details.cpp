#include "game/world/truck_details.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/build_parts.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"

namespace hauler {

namespace {

const TruckPart* partNamed(const TruckDescription& t, const std::string& name) {
  for (const TruckPart& p : t.parts)
    if (p.name == name) return &p;
  return nullptr;
}

void boxAt(MeshBatch& b, const Vec3& size, const Vec3& at) { b.add(*meshes::box(size), glm::translate(Mat4(1), at)); }

std::shared_ptr<Material> beamMaterial(Engine& e, const char* key, float alpha) {
  return sharedMaterial(e, key, [alpha] {
    Material m;
    m.color = {1.0f, 0.95f, 0.78f, alpha};
    m.transparent = true;
    m.unlit = true;
    return m;
  });
}

}  // namespace

void addTruckDetails(Engine& e, GameObject& body, const TruckDescription& t) {
  const TruckPart* cab = partNamed(t, "cab");
  if (!cab) return;
  const TruckPart* screen = partNamed(t, "windscreen");
  const TruckPart* bumper = partNamed(t, "bumper");
  const TruckPart* chassis = partNamed(t, "chassis");
  // A bonneted truck carries its grille and lamps on the bonnet's nose, a flat-nosed one on
  // the cab's face.
  const TruckPart* bonnet = partNamed(t, "bonnet");
  const TruckPart* nose = bonnet ? bonnet : cab;
  const Vec3 half = cab->size * 0.5f;
  const float front = cab->center.z + half.z;
  const float noseFront = nose->center.z + nose->size.z * 0.5f;
  const float noseBottom = nose->center.y - nose->size.y * 0.5f;
  const float bottom = cab->center.y - half.y;
  const float glassY = screen ? screen->center.y : cab->center.y + half.y * 0.4f;
  const float glassH = screen ? screen->size.y : cab->size.y * 0.3f;
  const Color glassColor = screen ? screen->color : rgb(110, 140, 170);
  const Color trim = bumper ? bumper->color : rgb(220, 220, 220);

  MeshBatch glass, dark, lamps, tail, trimParts, stripe;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (half.x + 0.01f);
    // A side window in the door, beside the windscreen.
    boxAt(glass, {0.04f, glassH * 0.9f, cab->size.z * 0.42f}, {x, glassY, front - cab->size.z * 0.3f});
    // A mirror on an arm, ahead of the door.
    boxAt(dark, {0.1f, 0.45f, 0.22f}, {side * (half.x + 0.32f), glassY - 0.05f, front - 0.15f});
    boxAt(dark, {0.3f, 0.05f, 0.05f}, {side * (half.x + 0.15f), glassY + 0.1f, front - 0.15f});
    // The cab's livery stripe.
    boxAt(stripe, {0.03f, 0.16f, cab->size.z * 0.96f}, {x + side * 0.01f, bottom + cab->size.y * 0.32f, cab->center.z});
    // Headlights at the corners of the nose.
    const float lampY = bumper ? bumper->center.y + bumper->size.y * 0.5f + 0.15f : noseBottom + 0.3f;
    boxAt(lamps, {0.42f, 0.2f, 0.06f}, {side * (nose->size.x * 0.5f - 0.32f), lampY, noseFront + 0.03f});
  }
  // The grille between the headlights: most of a bonnet's nose, a band of a flat cab's face.
  const float noseTop = bonnet ? nose->center.y + nose->size.y * 0.5f : bottom + cab->size.y;
  const float grilleLow = bumper ? bumper->center.y + bumper->size.y * 0.5f : noseBottom;
  const float grilleH = bonnet ? (noseTop - grilleLow) * 0.8f : cab->size.y * 0.26f;
  const float grilleY = bonnet ? grilleLow + grilleH * 0.55f : grilleLow + cab->size.y * 0.15f;
  const float grilleW = nose->size.x * (bonnet ? 0.62f : 0.5f);
  boxAt(dark, {grilleW, grilleH, 0.06f}, {0, grilleY, noseFront + 0.03f});
  const int bars = bonnet ? 6 : 4;
  for (int bar = 0; bar < bars; ++bar)
    boxAt(trimParts, {grilleW, 0.04f, 0.08f},
          {0, grilleY - grilleH * 0.4f + static_cast<float>(bar) * grilleH * 0.8f / static_cast<float>(bars - 1),
           noseFront + 0.04f});

  // The back of the cab, what the chase view shows before the pickup: a small window in a day
  // cab's back wall, and a catwalk plate on the frame behind the cab.
  const TruckPart* sleeper = partNamed(t, "sleeper");
  const TruckPart* back = sleeper ? sleeper : cab;
  const float backZ = back->center.z - back->size.z * 0.5f;
  if (!sleeper) boxAt(glass, {cab->size.x * 0.45f, glassH * 0.6f, 0.04f}, {0, glassY, backZ - 0.01f});
  if (chassis) {
    const float rear = chassis->center.z - chassis->size.z * 0.5f;
    const float top = chassis->center.y + chassis->size.y * 0.5f;
    boxAt(dark, {chassis->size.x * 0.85f, 0.05f, 0.55f}, {0, top + 0.025f, backZ - 0.3f});
    for (float side : {-1.0f, 1.0f}) {
      boxAt(tail, {0.3f, 0.14f, 0.06f}, {side * (chassis->size.x * 0.5f - 0.1f), chassis->center.y, rear - 0.03f});
      // Mudguards over each rear wheel.
      for (const TruckWheel& w : t.wheels.wheels) {
        if (w.steered || w.position.x * side <= 0) continue;
        boxAt(dark, {t.wheels.width + 0.12f, 0.06f, t.wheels.radius * 2.2f},
              {w.position.x, top + 0.02f + t.wheels.radius * 0.15f, w.position.z});
      }
    }
  }
  addPaintedLooks(e, e.createObject("Details", &body),
                  {{glass.build(), colorMaterial(e, glassColor, 0.8f), "Windows"},
                   {dark.build(), colorMaterial(e, rgb(34, 36, 40), 0.3f), "Dark"},
                   {trimParts.build(), colorMaterial(e, trim, 0.6f), "Trim"},
                   {stripe.build(), colorMaterial(e, trim, 0.35f), "Stripe"},
                   {lamps.build(), glowMaterial(e, rgb(255, 244, 200)), "Headlights"},
                   {tail.build(), glowMaterial(e, rgb(230, 40, 30)), "TailLights"}});
}

// Two spreading patches of light on the road ahead of the nose, bright near and faint far.
void addHeadlightBeams(Engine& e, GameObject& body, const TruckDescription& t) {
  float nose = 0;
  for (const TruckPart& p : t.parts) nose = std::max(nose, p.center.z + p.size.z * 0.5f);
  constexpr float kLift = 0.07f, kNear = 9.0f, kFar = 22.0f;
  GameObject& beams = e.createObject(kHeadlightBeams, &body);
  beams.setActive(false);
  auto patch = [&](const char* name, float z0, float z1, float w0, float w1, std::shared_ptr<Material> m) {
    MeshBatch b;
    b.quad({-w0, kLift, nose + z0}, {w0, kLift, nose + z0}, {w1, kLift, nose + z1}, {-w1, kLift, nose + z1}, kUp);
    auto& r = e.createObject(name, &beams).addComponent<MeshRenderer>();
    r.mesh = b.build();
    r.setSharedMaterial(std::move(m));
    r.castShadows = false;
  };
  patch("Near", 0.3f, kNear, 1.1f, 2.6f, beamMaterial(e, "hauler/truck/beamNear", 0.26f));
  patch("Far", kNear, kFar, 2.6f, 4.2f, beamMaterial(e, "hauler/truck/beamFar", 0.12f));
}

}  // namespace hauler
