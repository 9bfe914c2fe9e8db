/*
 * Builds one figure of boxes and a sphere for each passenger place in the layout, as children of
 * the level root. The running index picks the name, colours and animation seed, so the same layout
 * gives the same crowd. The returned walker refs follow layout order, and the pickup builder hands
 * them to its trigger.
 */
#include "game/world/passenger_builder.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/actors/animation_handler.h"
#include "game/actors/passenger_figure.h"
#include "game/level/passengers.h"
#include "game/world/build_parts.h"
#include "game/world/level_layout.h"
#include "game/world/level_materials.h"

namespace hauler {

namespace {

// Shirts repeat every five passengers and trousers every three: passenger 7 gets shirt 2 and
// trousers 1.
constexpr Color kShirts[] = {rgb(220, 80, 60), rgb(60, 120, 210), rgb(240, 190, 50), rgb(80, 170, 90),
                             rgb(170, 80, 180)};
constexpr Color kTrousers[] = {rgb(50, 56, 80), rgb(70, 60, 50), rgb(40, 40, 44)};

// The pivot is in the parent's space, and meshes added to the part are offset from it.
GameObject& part(Engine& e, GameObject& parent, const char* name, const Vec3& pivot) {
  GameObject& o = e.createObject(name, &parent);
  o.transform().setLocalPosition(pivot);
  return o;
}

}  // namespace

std::vector<Ref<Passengers>> buildPassengers(GameObject& root, const LevelLayout& layout) {
  Engine& e = root.engine();
  std::vector<Ref<Passengers>> riders;
  int i = 0;
  for (const PassengerPlace& p : layout.passengers()) {
    GameObject& person = e.createObject("Passenger" + std::to_string(i), &root);
    person.transform().setPosition(p.standAt);
    // The target is taken at the passenger's own height, so the figure turns towards it without
    // tilting.
    person.transform().lookAt(Vec3{p.target.x, p.standAt.y, p.target.z});
    auto shirt = colorMaterial(e, kShirts[i % std::size(kShirts)]);
    auto trousers = colorMaterial(e, kTrousers[i % std::size(kTrousers)]);
    auto skin = colorMaterial(e, i % 2 ? rgb(224, 180, 140) : rgb(150, 104, 72));

    GameObject& body = part(e, person, "Body", {0, 0, 0});
    addRenderer(part(e, body, "Torso", {0, 0, 0}), boxMesh({0.46f, 0.62f, 0.28f}, {0, 1.18f, 0}), shirt);
    GameObject& head = part(e, body, "Head", {0, 1.52f, 0});
    addRenderer(head, meshes::sphere(0.16f, 8, 12), skin);
    // The sphere's underside sits at 1.66 - 0.16 = 1.50, just clear of the torso's top at 1.18 +
    // 0.31 = 1.49.
    head.transform().setLocalPosition({0, 1.66f, 0});
    auto& figure = person.addComponent<PassengerFigure>();
    figure.body = body.ref();
    figure.head = head.ref();
    GameObject* limbs[4] = {};
    const char* names[4] = {"ArmL", "ArmR", "LegL", "LegR"};
    for (int k = 0; k < 4; ++k) {
      const bool arm = k < 2;
      const float side = (k % 2 == 0) ? -1.0f : 1.0f;
      // Pivots sit at shoulder and hip with the boxes hanging below, so a rotation swings the limb
      // from its top; a leg reaches down to 0.86 - 0.84 = 0.02.
      GameObject& limb = part(e, body, names[k], arm ? Vec3{side * 0.31f, 1.45f, 0} : Vec3{side * 0.12f, 0.86f, 0});
      if (arm)
        addRenderer(limb, boxMesh({0.13f, 0.6f, 0.14f}, {0, -0.28f, 0}), shirt);
      else
        addRenderer(limb, boxMesh({0.18f, 0.84f, 0.2f}, {0, -0.42f, 0}), trousers);
      limbs[k] = &limb;
    }
    // These indices must match the order of the names array.
    figure.armL = limbs[0]->ref();
    figure.armR = limbs[1]->ref();
    figure.legL = limbs[2]->ref();
    figure.legR = limbs[3]->ref();

    auto& anim = person.addComponent<Animator>();
    anim.setController(passengerController());
    auto& handler = person.addComponent<AnimationHandler>();
    handler.anim_Char = componentRef(anim);
    handler.seed = static_cast<unsigned>(1 + i);
    auto& walker = person.addComponent<Passengers>();
    walker.Target = p.target;
    riders.push_back(componentRef(walker));
    ++i;
  }
  return riders;
}

}  // namespace hauler
