/*
 * Steps game time through small scenes and reads back what the moving scenery did: a blinking
 * arrow, a scrolling texture, a staggered entrance of panel elements and a pointer above the
 * truck. The first three tests build their objects on a bare engine, while the pointer test needs
 * a running level for its truck and trailer. Fields are set before time advances, and results come
 * from public state such as the active flag, the material offset and the transform.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "game/actors/arrow_mark.h"
#include "game/actors/look_at.h"
#include "game/actors/material_offset.h"
#include "game/actors/tracks_tweener.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

class SceneryAnimatorTest : public EngineFixture {
 protected:
  // Dereferences the engine in the constructor, so EngineFixture must have created it by the end
  // of its own construction, not in SetUp.
  SceneryAnimatorTest() { engine->addSubsystem<TweenSystem>(*engine); }
};

TEST_F(SceneryAnimatorTest, ArrowKeepsItsStateForOneDelayThenBlinks) {
  GameObject& arrow = engine->createObject("Arrow");
  auto& blink = engine->createObject("Blinker").addComponent<ArrowMArk>();
  blink.go_arrow = arrow.ref();
  blink.Delay = 1;
  // Sampled in the middle of each second: on, off, on, off.
  for (bool on : {true, false, true, false, true}) {
    // Half a second on either side of the check puts the samples at 0.5, 1.5, 2.5 s and so on, as
    // far as possible from the switches at whole seconds, so a frame of rounding cannot change the
    // result.
    seconds(0.5);
    EXPECT_EQ(arrow.activeSelf(), on) << "at " << engine->time().time() << " s";
    seconds(0.5);
  }
}

TEST_F(SceneryAnimatorTest, TextureOffsetFollowsGameTimeOnAPrivateMaterial) {
  auto shared = std::make_shared<Material>();
  GameObject& ramp = engine->createObject("Ramp");
  auto& r = ramp.addComponent<MeshRenderer>();
  r.setSharedMaterial(shared);
  ramp.addComponent<MaterialOffset>();
  // 4 s bring the offset to 2, which is 0.5 per second. The 3 s at time scale 0 add nothing, and 6
  // s more make 10 s of game time and an offset of 5; counting the pause would give 6.5.
  seconds(4);
  engine->time().setTimeScale(0);
  seconds(3);
  EXPECT_NEAR(r.material().mainTextureOffset.x, 2, 1e-4f) << "paused: no scrolling";
  engine->time().setTimeScale(1);
  seconds(6);
  EXPECT_NEAR(r.material().mainTextureOffset.x, 5, 1e-4f) << "10 s of game time at the default speed";
  EXPECT_FLOAT_EQ(r.material().mainTextureOffset.y, 0);
  EXPECT_EQ(shared->mainTextureOffset, Vec2(0, 0)) << "the shared material stays put";
}

TEST_F(SceneryAnimatorTest, EntranceDelaysFollowTheWorkedExample) {
  GameObject& panel = engine->createObject("Panel");
  // The panel stays inactive while the lists and val are filled, so that activating it below
  // starts the entrance with complete data.
  panel.setActive(false);
  auto& tw = panel.addComponent<Trackstweener>();
  auto element = [&](const char* name) {
    GameObject& o = engine->createObject(name);
    o.transform().setPosition({0, 0, 0});
    return o.ref();
  };
  tw.movefrom_obj = {element("Drop0"), element("Drop1")};
  tw.fromLeft_obj = {element("Left0"), element("Left1")};
  tw.fromRight_obj = {element("Right0"), element("Right1")};
  tw.scalefrom_obj = {element("Pop0"), element("Pop1")};
  tw.fromDown_obj = {element("Rise0"), element("Rise1")};
  tw.val = 100;
  panel.setActive(true);
  // Each element starts away from home and sets off at its own delay; find that moment.
  struct Expect {
    const char* name;
    float delay;
  };
  // The second of a pair follows the first by 0.1 s, except Right1, which follows by 0.2 s and so
  // sets off together with Pop0 at 0.8 s.
  const Expect expected[] = {{"Drop0", 0.2f},  {"Drop1", 0.3f}, {"Left0", 0.4f}, {"Left1", 0.5f}, {"Right0", 0.6f},
                             {"Right1", 0.8f}, {"Pop0", 0.8f},  {"Pop1", 0.9f},  {"Rise0", 1.2f}, {"Rise1", 1.3f}};
  // One number for moved and scaled elements: distance from the origin, where element() put their
  // home, plus the scale error times 1000. A scale of 0 counts as 1000, and home at full size is
  // 0.
  auto away = [&](const char* name) {
    const Transform& t = engine->find(name)->transform();
    return glm::length(t.position()) + std::abs(1 - t.localScale().x) * 1000;
  };
  // Read before any frame has run, so activation itself must already have put the elements at
  // their starting places.
  const float start[] = {away("Drop0"), away("Right0"), away("Left0"), away("Rise0")};
  EXPECT_FLOAT_EQ(start[0], 100) << "from above by val";
  EXPECT_FLOAT_EQ(start[1], 1000) << "from the right always by 1000";
  EXPECT_FLOAT_EQ(start[2], 100);
  EXPECT_FLOAT_EQ(start[3], 100);
  std::vector<float> before(std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) before[i] = away(expected[i].name);
  std::vector<float> setOff(std::size(expected), -1);
  for (int f = 0; f < 150; ++f) {
    frames(1);
    // Keeps just the first frame in which an element came closer to home. The -1 stays if it never
    // moves, and then fails the delay check below.
    for (std::size_t i = 0; i < std::size(expected); ++i)
      if (setOff[i] < 0 && away(expected[i].name) < before[i] - 1e-3f) setOff[i] = engine->time().time();
  }
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_NEAR(setOff[i], expected[i].delay, 1.5 / 60) << expected[i].name;
  for (const Expect& e : expected) EXPECT_NEAR(away(e.name), 0, 1e-3f) << e.name << " ends at home";
}

class LookAtTest : public LevelPlayFixture {};

TEST_F(LookAtTest, PointerFloatsTwoUnitsAboveTheTruckAimedAtTheTrailer) {
  startScene();
  GameObject& pointer = engine->createObject("Pointer");
  pointer.addComponent<LookAt>();
  GameObject* truckObj = truck().obj;
  truckObj->transform().setPosition({3, 1, -20});
  truckObj->transform().setEulerAngles({25, 40, 15});  // tilted
  run(0.1);
  const Vec3 p = pointer.transform().position();
  // The truck's position is read again after the run, so the check holds even if the truck moved.
  // The offset is along world up; along the tilted truck's own up axis it would miss.
  EXPECT_NEAR(glm::distance(p, truckObj->transform().position() + Vec3{0, 2, 0}), 0, 1e-4f);
  const Vec3 toTrailer = glm::normalize(level().trigger->truckTrailer->transform().position() - p);
  // A dot product of 0.999 between unit vectors allows an error of about 2.5 degrees.
  EXPECT_GT(glm::dot(pointer.transform().forward(), toTrailer), 0.999f);
}

}  // namespace
}  // namespace hauler::test
