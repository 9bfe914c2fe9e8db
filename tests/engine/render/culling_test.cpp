/*
 * Checks which renderers are chosen for drawing and the two frustum tests that take a box or a
 * moving sphere. The fixture's tests place unit boxes before a camera at the default transform and
 * run selectVisible over every box made so far, looking for one renderer in the result. The
 * frustum tests need no engine: they build a volume straight from an orthographic matrix and
 * compare hand-placed shapes with it.
 */
#include "engine/render/culling.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

class CullingTest : public EngineFixture {
 protected:
  CullingTest() {
    GameObject& cam = engine->createObject("Camera");
    camera = &cam.addComponent<Camera>();
    camera->farClipPlane = 200;
  }
  // Adds a unit box to the scene and to the candidate list. The list holds plain pointers, so a
  // box must stay alive for as long as a test still calls visible or selectVisible.
  MeshRenderer& boxAt(Vec3 pos, int layer = 0) {
    GameObject& o = engine->createObject("Box");
    o.setLayer(layer);
    o.transform().setPosition(pos);
    auto& r = o.addComponent<MeshRenderer>(meshes::box({1, 1, 1}), std::make_shared<Material>());
    all.push_back(&r);
    return r;
  }
  // Runs the whole selection again on each call, so changes made to a renderer, its object or the
  // camera since the last call count.
  bool visible(const MeshRenderer& r) {
    selectVisible(*camera, all, out);
    return std::find(out.begin(), out.end(), &r) != out.end();
  }
  Camera* camera = nullptr;
  std::vector<MeshRenderer*> all;
  std::vector<MeshRenderer*> out;
};

TEST_F(CullingTest, LayerDistanceAndViewVolume) {
  // Layer 13 gets its own limit of 50, short of the far plane at 200. The box at 51 fails even by
  // its bounding sphere, whose radius is about 0.87: 51 - 0.87 = 50.13.
  camera->layerCullDistances[13] = 50;
  camera->cullingMask = ~(1u << 5);
  struct Case {
    const char* what;
    Vec3 pos;
    int layer;
    bool seen;
  } cases[] = {
      {"ahead, default layer", {0, 0, 100}, 0, true},         {"beyond the far plane", {0, 0, 260}, 0, false},
      {"behind the camera", {0, 0, -10}, 0, false},           {"far off to the side", {300, 0, 10}, 0, false},
      {"layer 13 within its distance", {0, 0, 49}, 13, true}, {"layer 13 beyond its distance", {0, 0, 51}, 13, false},
      {"layer 14 uses the far plane", {0, 0, 150}, 14, true}, {"layer left out of the mask", {0, 0, 10}, 5, false},
  };
  for (const Case& c : cases) {
    // Boxes from earlier cases stay in the scene and in the list; the check is unaffected because
    // visible looks for this renderer alone.
    MeshRenderer& r = boxAt(c.pos, c.layer);
    EXPECT_EQ(visible(r), c.seen) << c.what;
  }
}

// A wide flat tile whose sphere reaches into a box while the tile itself does not: the
// shadow map's surfaces are chosen by this test, so a miss would leave shadows out.
TEST(FrustumBox, FlatAndTurnedBoxesAgainstAnOrthographicVolume) {
  // The volume runs from -10 to 10 on all three axes, so a tile is outside once its nearest point
  // passes 10 on one of them.
  const Frustum box = Frustum::fromMatrix(glm::orthoLH_NO(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f));
  const Vec3 tileMin{-80, 0, -80}, tileMax{80, 0.1f, 80};
  const Mat4 turned = glm::rotate(Mat4(1), glm::radians(45.0f), Vec3(0, 1, 0));
  struct Case {
    const char* what;
    Mat4 place;
    bool inside;
  } cases[] = {
      {"tile through the middle", Mat4(1), true},
      {"tile above the volume, its sphere reaching in", glm::translate(Mat4(1), Vec3(0, 30, 0)), false},
      {"tile beside the volume", glm::translate(Mat4(1), Vec3(95, 0, 0)), false},
      {"tile whose edge just reaches in", glm::translate(Mat4(1), Vec3(89, 0, 0)), true},
      {"tile turned so a corner reaches in", glm::translate(Mat4(1), Vec3(118, 0, 0)) * turned, true},
      {"tile turned, clear of the volume", glm::translate(Mat4(1), Vec3(125, 0, 0)) * turned, false},
      {"tile scaled down beside the volume", glm::translate(Mat4(1), Vec3(30, 0, 0)) * glm::scale(Mat4(1), Vec3(0.2f)),
       false},
  };
  // The tile reaches 80 from its middle along x, or 80 * sqrt(2) = 113.1 at a corner once turned
  // by 45 degrees. Moved to 95 it starts at 15 and is out; at 89 it starts at 9 and is in. Turned,
  // it starts at 4.9 when moved to 118 and at 11.9 when moved to 125.
  for (const Case& c : cases) EXPECT_EQ(box.intersectsBox(tileMin, tileMax, c.place), c.inside) << c.what;
}

// Shadow casters are kept when the shadow they throw may fall into a view: a caster behind
// the camera whose shadow falls ahead of it must stay, one whose shadow falls away must go.
TEST(FrustumSweptSphere, CastersWhoseShadowMayReachTheView) {
  // A view 10 m wide and high, from z = 0 to z = 20.
  const Frustum view = Frustum::fromMatrix(glm::orthoLH_NO(-5.0f, 5.0f, -5.0f, 5.0f, 0.0f, 20.0f));
  const Vec3 down{0, -1, 0};
  struct Case {
    const char* what;
    Vec3 centre;
    Vec3 sweep;
    bool reaches;
  } cases[] = {
      {"inside the view", {0, 0, 10}, down * 50.0f, true},
      {"above the view, its shadow falling into it", {0, 30, 10}, down * 50.0f, true},
      {"above the view, its shadow too short to reach", {0, 30, 10}, down * 20.0f, false},
      {"below the view, its shadow falling away", {0, -30, 10}, down * 50.0f, false},
      {"beside the view, the shadow falling beside it", {12, 30, 10}, down * 50.0f, false},
      {"beside the view, the shadow slanting in", {12, 30, 10}, Vec3(-12, -30, 0) * 1.5f, true},
      {"just outside, reaching in with its radius", {6.5f, 0, 10}, down, true},
  };
  // The radius is 2 and the sweep is the full path of the centre. From y = 30 a sweep of 20 ends
  // at 10, its lower edge at 8, still above the view's top at 5; a sweep of 50 passes right
  // through. The slanting sweep crosses x = 0, y = 0 two thirds of the way along.
  for (const Case& c : cases) EXPECT_EQ(view.intersectsSweptSphere(c.centre, 2, c.sweep), c.reaches) << c.what;
}

TEST_F(CullingTest, SwitchedOffRendererOrHiddenObjectIsNotDrawn) {
  MeshRenderer& r = boxAt({0, 0, 10});
  EXPECT_TRUE(visible(r));
  r.setEnabled(false);
  // The object is still active here, so it is the renderer's own switch that hides it; the second
  // half tests the object's switch with the renderer back on.
  EXPECT_TRUE(r.gameObject()->activeInHierarchy());
  EXPECT_FALSE(visible(r));
  r.setEnabled(true);
  r.gameObject()->setActive(false);
  EXPECT_FALSE(visible(r));
}

TEST_F(CullingTest, ObjectsWhollyInsideTheFogAreLeftOut) {
  MeshRenderer& near = boxAt({0, 0, 99});
  MeshRenderer& far = boxAt({0, 0, 120});
  MeshRenderer& long_ = boxAt({0, 0, 150});
  long_.transform().setLocalScale({1, 1, 120});  // reaches back to 90
  // The last argument is the distance at which fog hides everything. It is measured to the near
  // side of an object, not its centre: the long box is centred at 150 but kept, because it starts
  // at 90.
  selectVisible(*camera, all, out, 100);
  auto seen = [&](const MeshRenderer& r) { return std::find(out.begin(), out.end(), &r) != out.end(); };
  EXPECT_TRUE(seen(near));
  EXPECT_FALSE(seen(far));
  EXPECT_TRUE(seen(long_));
}

TEST_F(CullingTest, LargeObjectPartlyInViewIsKept) {
  MeshRenderer& r = boxAt({0, 0, -5});
  r.transform().setLocalScale({1, 1, 30});  // reaches from behind the camera to 10 in front
  EXPECT_TRUE(visible(r));
}

}  // namespace
}  // namespace hauler::test
