/*
 * Gives physics tests a ready world and short ways to fill it. The fixture's constructor sets the
 * fixed step before it adds the physics subsystem, so a test body can build objects at once and
 * then advance them with steps(). Contact hooks raised during those steps end up as strings in a
 * journal, in the order they arrive, which tests compare or clear between phases.
 */
#pragma once
// A headless engine with a physics world stepped at 50 Hz, builders for simple bodies and a
// component that writes every contact hook it receives into the test's journal.
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {

// Used both as the fixed step and as the frame length, which is what keeps one frame equal to one
// step.
inline constexpr double kStep = 0.02;

/// Records "<name>.<hook>:<other object>" for each contact hook.
class ContactRecorder : public Component {
 public:
  // The journal is held by reference, so it must outlive this component.
  ContactRecorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void onTriggerEnter(Collider& other) override { log("triggerEnter", other.gameObject()->name()); }
  void onTriggerExit(Collider& other) override { log("triggerExit", other.gameObject()->name()); }
  void onCollisionEnter(const Collision& c) override {
    // Only the latest enter is kept; an exit leaves it unchanged.
    last = c;
    log("collisionEnter", c.gameObject->name());
  }
  void onCollisionExit(const Collision& c) override { log("collisionExit", c.gameObject->name()); }
  Collision last;

 private:
  void log(const char* hook, const std::string& other) { journal_.push_back(name_ + "." + hook + ":" + other); }
  std::vector<std::string>& journal_;
  std::string name_;
};

class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsFixture() {
    engine->time().setFixedDeltaTime(static_cast<float>(kStep));
    world = &engine->addSubsystem<PhysicsWorld>(*engine);
  }
  /// Runs `n` frames of exactly one physics step each.
  void steps(int n) { frames(n, kStep); }

  // No Rigidbody is added here, which is what makes the box static.
  GameObject& staticBox(const std::string& name, const Vec3& pos, const Vec3& size, GameObject* parent = nullptr) {
    GameObject& o = engine->createObject(name, parent);
    o.transform().setPosition(pos);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
  }
  GameObject& ground() {
    // Centre at -0.5 with a height of 1 puts the top face at y = 0.
    GameObject& g = staticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
    g.setTag("Ground");
    return g;
  }
  GameObject& dynamicBox(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1), float mass = 1) {
    GameObject& o = engine->createObject(name);
    o.transform().setPosition(pos);
    o.addComponent<BoxCollider>().setSize(size);
    o.addComponent<Rigidbody>().setMass(mass);
    return o;
  }
  GameObject& trigger(const std::string& name, const Vec3& pos, const Vec3& size) {
    GameObject& o = staticBox(name, pos, size);
    // The flag is set before any further step runs, so the box is never stepped as a solid one.
    o.getComponent<BoxCollider>()->setTrigger(true);
    return o;
  }
  // The object must already have a Rigidbody, as the pointer is dereferenced unchecked.
  static Rigidbody& body(GameObject& o) { return *o.getComponent<Rigidbody>(); }

  PhysicsWorld* world = nullptr;
};

}  // namespace hauler::test
