// The minimap: the map camera followers and the icons placed over the panel.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/text.h"
#include "game/camera/level_map_marks.h"
#include "game/camera/map_followers.h"
#include "game/camera/mini_map_controller.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

class MinimapTest : public LevelPlayFixture {
 protected:
  // Builds a canvas with a 200 x 100 panel, a map camera straight above the truck and a picture
  // that the marked objects share as their icon. Tests add their own marks afterwards.
  void SetUp() override {
    ui = &engine->addSubsystem<UiSystem>(*engine);
    ui->setScreenSize(1280, 720);
    startScene();
    myTruck = gm->myTruck.get();
    myTruck->transform().setPosition({100, 0, 100});
    GameObject& canvasObj = engine->createObject("Canvas");
    canvasObj.addComponent<Canvas>();
    panelObj = &engine->createObject("Panel", &canvasObj);
    panelObj->addComponent<RectTransform>().anchorAt({0, 0}, {200, 100}, {0, 0});
    GameObject& camObj = engine->createObject("MapCamera");
    camObj.transform().setPosition({100, 50, 100});
    camObj.transform().setEulerAngles({90, 0, 0});
    mapCam = &camObj.addComponent<Camera>();
    mapCam->orthographic = true;
    // This is half the height of the view, so the map is 20 units tall; the 200 x 100 target makes
    // it twice as wide, 40 units. One unit is therefore 5 panel pixels both ways.
    mapCam->orthographicSize = 10;
    mapCam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    controller = &panelObj->addComponent<MiniMapController>();
    // shared_from_this gives a pointer to a base type, so it is cast back to Camera before the
    // controller's reference is made.
    controller->mapCamera = Ref<Camera>(std::static_pointer_cast<Camera>(mapCam->shared_from_this()));
    iconTemplate = &engine->createObject("IconTemplate");
    iconTemplate->addComponent<RectTransform>().sizeDelta = {20, 20};
    iconTemplate->addComponent<Image>().setColor({1, 0, 0, 1});
  }
  // Creates an object that will put itself on the map. It joins the list in a later frame, not
  // here, so tests run frames before they look for its icon.
  GameObject& marked(const char* name, Vec3 at) {
    GameObject& o = engine->createObject(name);
    o.transform().setPosition(at);
    o.addComponent<MakeMapObject>().image = iconTemplate->ref();
    return o;
  }
  // Searches the static list by owner and gives null for an owner that isn't registered. iconAt
  // uses the result unchecked, so it needs an owner that has already had its first frame.
  GameObject* iconOf(const GameObject& owner) const {
    for (const MapObject& m : MiniMapController::mapObjects.items)
      if (m.owner() == &owner) return m.icon();
    return nullptr;
  }
  Vec2 iconAt(const GameObject& owner) const { return iconOf(owner)->getComponent<RectTransform>()->anchoredPosition; }

  UiSystem* ui = nullptr;
  GameObject* myTruck = nullptr;
  GameObject* panelObj = nullptr;
  Camera* mapCam = nullptr;
  MiniMapController* controller = nullptr;
  GameObject* iconTemplate = nullptr;
};

TEST_F(MinimapTest, NoIconIsPlacedUntilThePlayerIsKnown) {
  GameObject& a = marked("A", {100, 0, 100});
  EXPECT_EQ(MiniMapController::mapObjects.items.size(), 0u);  // registers before its first frame
  engine->frame(kDt);
  ASSERT_EQ(MiniMapController::mapObjects.items.size(), 1u);
  // SetPlayer is a delayed call of 0 s: it runs after this frame's updates, so no icon yet.
  EXPECT_EQ(controller->playerPos.get(), myTruck);
  EXPECT_EQ(iconOf(a)->parent(), nullptr);
  EXPECT_FALSE(iconOf(a)->activeSelf());
  engine->frame(kDt);
  EXPECT_EQ(iconOf(a)->parent(), panelObj);
  EXPECT_TRUE(iconOf(a)->activeSelf());
}

TEST_F(MinimapTest, IconsAtTheMapCamerasPlaceAndPinnedToTheEdge) {
  // The map shows 40 x 20 units round the truck; the panel is 200 x 100.
  GameObject& centre = marked("Centre", {100, 0, 100});
  GameObject& right = marked("Right", {110, 0, 105});
  GameObject& farAlongZ = marked("FarAlongZ", {100, 0, 130});
  frames(3, kDt);
  EXPECT_NEAR(iconAt(centre).x, 100, 1e-3f);
  EXPECT_NEAR(iconAt(centre).y, 50, 1e-3f);
  // 10 units right of the truck is 50 pixels from the panel's middle: 100 + 10 x 5 = 150. 5 units
  // along z is 25 pixels up: 50 + 25 = 75.
  EXPECT_NEAR(iconAt(right).x, 150, 1e-3f);
  EXPECT_NEAR(iconAt(right).y, 75, 1e-3f);
  // Level with the truck and 30 units away along z: in range (x and y only), pinned to the top edge.
  EXPECT_TRUE(iconOf(farAlongZ)->activeSelf());
  // Unpinned, 30 units would land at 50 + 30 x 5 = 200, twice the panel's height.
  EXPECT_NEAR(iconAt(farAlongZ).y, 100, 1e-3f);
}

TEST_F(MinimapTest, RangeIsTwentyUnitsOnWorldXAndY) {
  GameObject& owner = marked("Owner", {119, 0, 100});
  frames(3, kDt);
  EXPECT_TRUE(iconOf(owner)->activeSelf());
  // 19 units are inside the range of 20 and also inside the map's half width of 20: 100 + 19 x 5 =
  // 195, so this icon isn't pinned.
  EXPECT_NEAR(iconAt(owner).x, 195, 1e-3f);
  owner.transform().setPosition({121, 0, 100});
  frames(1, kDt);
  EXPECT_FALSE(iconOf(owner)->activeSelf());
  owner.transform().setPosition({100, 21, 100});  // high above counts too
  frames(1, kDt);
  EXPECT_FALSE(iconOf(owner)->activeSelf());
  // Raising the truck to 5 leaves a height difference of 16, which is back in range although the
  // owner hasn't moved.
  myTruck->transform().setPosition({100, 5, 100});
  frames(1, kDt);
  EXPECT_TRUE(iconOf(owner)->activeSelf());
}

TEST_F(MinimapTest, DestroyingAMarkedObjectRemovesItsIconAndKeepsTheOthersOrder) {
  GameObject& a = marked("A", {100, 0, 100});
  GameObject& b = marked("B", {101, 0, 100});
  GameObject& c = marked("C", {102, 0, 100});
  frames(3, kDt);
  // Fetched before the destruction, because afterwards no list entry leads from the owner to its
  // icon.
  GameObject* bIcon = iconOf(b);
  engine->destroy(b);
  frames(1, kDt);
  const auto& items = MiniMapController::mapObjects.items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].owner(), &a);
  EXPECT_EQ(items[1].owner(), &c);
  EXPECT_FALSE(bIcon->activeSelf());
  EXPECT_EQ(bIcon->getComponent<Image>(), nullptr);  // the picture is gone, the object stays
}

TEST_F(MinimapTest, PanelWithoutIconsDrawsNothing) {
  // Nothing is marked here, so the controller runs its frames over an empty list.
  frames(5, kDt);
  EXPECT_TRUE(MiniMapController::mapObjects.items.empty());
}

TEST_F(MinimapTest, TheLevelsTrailerSavePointAndFinishAreMarked) {
  auto& marks = engine->createObject("Marks").addComponent<LevelMapMarks>();
  marks.trailerIcon = marks.savePointIcon = marks.finishIcon = iconTemplate->ref();
  // Copies the owners out of the list at each call, in list order, so the same helper shows the
  // state before and after the pickup.
  auto owners = [] {
    std::vector<const GameObject*> v;
    for (const MapObject& m : MiniMapController::mapObjects.items) v.push_back(m.owner());
    return v;
  };
  frames(2, kDt);
  EXPECT_EQ(owners(), (std::vector<const GameObject*>{level().trigger->truckTrailer.get(), level().savePoint}));
  // The finish joins the map when it appears, half a second into the pickup.
  pickUp();
  // 0.6 s goes a little beyond the half second after which the finish appears, and leaves frames
  // for it to register. It is added behind the two earlier marks.
  seconds(0.6, kDt);
  EXPECT_EQ(owners(),
            (std::vector<const GameObject*>{level().trigger->truckTrailer.get(), level().savePoint, level().finish}));
}

TEST_F(MinimapTest, FollowersKeepTheirHeightAndTurnWithTheTruck) {
  GameObject& a = engine->createObject("Follower");
  a.transform().setPosition({0, 40, 0});
  a.addComponent<Minimap>().player = myTruck->ref();
  GameObject& b = engine->createObject("PlayerCam");
  // The two followers start at different heights, 40 and 60, and away from the truck, so a copied
  // height or a missed move would show.
  b.transform().setPosition({0, 60, 0});
  b.addComponent<FollowPlayerCam>();
  myTruck->transform().setEulerAngles({0, 70, 0});
  seconds(0.4, kDt);
  EXPECT_EQ(b.transform().position(), Vec3(0, 60, 0));  // not in its first half second
  // Together with the 0.4 s before it this makes 0.6 s, past the half second in which the second
  // follower stands still.
  seconds(0.2, kDt);
  for (GameObject* o : {&a, &b}) {
    const Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, 100, 1e-4f);
    EXPECT_NEAR(p.z, 100, 1e-4f);
    // Looking straight down with the truck's heading up the picture.
    const Vec3 up = o->transform().rotation() * kUp;
    const Vec3 heading = myTruck->transform().rotation() * kForward;
    // Both are unit vectors, so a dot product of 1 means the same direction. The picture's up side
    // is compared with the truck's forward, and the view direction with straight down.
    EXPECT_NEAR(glm::dot(up, heading), 1, 1e-4f);
    EXPECT_NEAR(glm::dot(o->transform().rotation() * kForward, -kUp), 1, 1e-4f);
  }
  EXPECT_NEAR(a.transform().position().y, 40, 1e-4f);
  EXPECT_NEAR(b.transform().position().y, 60, 1e-4f);
}

}  // namespace
}  // namespace hauler::test
