/*
 * Drives the UI system with taps, single pointer events and injected input, and checks which
 * element receives them. Most expectations compare a journal that recorder components fill in the
 * order the events arrive. Others count onClick calls or read the selection, the tint or the
 * current toast. Screen points assume a 1280x720 canvas with its centre at (640, 360). Screen y
 * grows downwards while anchored positions grow upwards.
 */
#include <gmock/gmock.h>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;

/// Writes every pointer event it gets into a journal.
struct PointerRecorder : Component, PointerHandler {
  // The journal is borrowed, not copied, so several recorders share one ordered list and it must
  // outlive them.
  PointerRecorder(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {}
  void onPointerDown(const PointerEvent&) override { journal.push_back(name + ".down"); }
  void onPointerUp(const PointerEvent&) override { journal.push_back(name + ".up"); }
  void onPointerClick(const PointerEvent&) override { journal.push_back(name + ".click"); }
  void onDrag(const PointerEvent&) override { journal.push_back(name + ".drag"); }
  std::vector<std::string>& journal;
  std::string name;
};

class DispatchTest : public UiFixture {
 protected:
  PointerRecorder& recorded(Button& b) {
    return b.gameObject()->addComponent<PointerRecorder>(journal, b.gameObject()->name());
  }
};

TEST_F(DispatchTest, TopmostAcceptingElementTakesTheTap) {
  Button& back = button("Back", {0, 0});
  Button& front = button("Front", {50, 0});  // later sibling: drawn on top where they overlap
  recorded(back);
  recorded(front);
  // 690 is Front's centre and 50 right of Back's. 560 is 80 left of Back's centre but 130 left of
  // Front's, so the default button's half width must lie between 80 and 130.
  const Vec2 overlap{690, 360}, backOnly{560, 360};

  EXPECT_TRUE(ui->tap(overlap));
  EXPECT_TRUE(ui->tap(backOnly));
  EXPECT_THAT(journal, ElementsAre("Front.down", "Front.up", "Front.click", "Back.down", "Back.up", "Back.click"));

  // Hidden elements and graphics that are not tap targets do not block.
  journal.clear();
  front.gameObject()->setActive(false);
  ui->tap(overlap);
  // Shown again, so that the next tap tests the raycastTarget flag alone.
  front.gameObject()->setActive(true);
  front.gameObject()->getComponent<Image>()->raycastTarget = false;
  ui->tap(overlap);
  EXPECT_THAT(journal, ElementsAre("Back.down", "Back.up", "Back.click", "Back.down", "Back.up", "Back.click"));
}

TEST_F(DispatchTest, LabelInsideAButtonPressesTheButton) {
  Button& b = button("Play", {0, 0});
  GameObject& label = element("Label", b.gameObject(), {0.5f, 0.5f}, {150, 60});
  label.addComponent<Text>().setText("Play");
  int clicked = 0;
  b.onClick.addListener([&] { ++clicked; });
  // The ray hits the label itself; the press then passes up to the Button on its parent.
  EXPECT_EQ(ui->raycast({640, 360}), &label);
  EXPECT_TRUE(ui->pressObject(label));
  EXPECT_EQ(clicked, 1);
}

TEST_F(DispatchTest, ClickNeedsReleaseOverTheSameElementAndCancelGivesNoClick) {
  Button& a = button("A", {-300, 0});
  button("B", {300, 0});
  recorded(a);
  ui->pointerDown(1, {340, 360});
  ui->pointerMove(1, {400, 360});
  // 940 is B's centre, yet the drag and the release still go to A, where the press began. With the
  // release off A, no click follows.
  ui->pointerMove(1, {940, 360});
  EXPECT_EQ(ui->pointerUp(1, {940, 360}), nullptr);  // released over B
  ui->pointerDown(2, {340, 360});
  ui->pointerUp(2, {340, 360}, /*cancelled=*/true);
  EXPECT_THAT(journal, ElementsAre("A.down", "A.drag", "A.drag", "A.up", "A.down", "A.up"));
}

TEST_F(DispatchTest, PointerEventsOfAFrameRunBeforeUpdates) {
  struct Region : Component, PointerHandler {
    bool pressed = false;
    void onPointerDown(const PointerEvent&) override { pressed = true; }
    void onPointerUp(const PointerEvent&) override { pressed = false; }
  };
  struct Reader : Component {
    Region* region = nullptr;
    std::vector<bool> seen;
    void update() override { seen.push_back(region->pressed); }
  };
  GameObject& area = element("CameraArea", nullptr, {0.5f, 0.5f}, {1280, 720});
  // A fully clear image still takes pointers, so the area is invisible but can be pressed.
  area.addComponent<Image>().setColor(Color::clear());
  auto& region = area.addComponent<Region>();
  auto& reader = engine->createObject("Camera").addComponent<Reader>();
  reader.region = &region;

  // One value is recorded per frame: idle, pressed, released. If updates ran before the events,
  // the press would show up a frame late and the list would be false, false, true.
  frames(1);
  input->injectPointerDown({100, 100});
  frames(1);
  input->injectPointerUp({100, 100});
  frames(1);
  EXPECT_THAT(reader.seen, ElementsAre(false, true, false));
}

TEST_F(DispatchTest, SelectedIsTheButtonPressedLast) {
  Button& a = button("A", {-300, 0});
  Button& b = button("B", {300, 0});
  Button& off = button("Off", {0, 250});
  off.setInteractable(false);
  int offClicks = 0;
  off.onClick.addListener([&] { ++offClicks; });

  ui->pressObject(*a.gameObject());
  EXPECT_EQ(ui->selected(), a.gameObject());
  ui->pointerDownOn(*b.gameObject());
  EXPECT_EQ(ui->selected(), b.gameObject()) << "selection changes on press, before release";
  ui->pointerUpOn(*b.gameObject());
  EXPECT_FALSE(ui->pressObject(*off.gameObject()));
  // Pressing a button that is not interactable clears the selection instead of leaving it on B.
  EXPECT_EQ(ui->selected(), nullptr);
  EXPECT_EQ(offClicks, 0);
  // Selects A again, so that the tap on empty screen has something to clear.
  ui->pressObject(*a.gameObject());
  ui->tap({5, 5});  // empty screen
  EXPECT_EQ(ui->selected(), nullptr);
}

TEST_F(DispatchTest, HeldButtonShowsThePressedTint) {
  Button& b = button("Gas", {0, 0});
  Image& img = *b.gameObject()->getComponent<Image>();
  EXPECT_TRUE(ui->pointerDownOn(*b.gameObject()));
  EXPECT_TRUE(b.isPressed());
  // The tint applies at once: no frame runs between the press and this check.
  EXPECT_EQ(img.drawColor(), b.pressedColor);
  EXPECT_TRUE(ui->pointerUpOn(*b.gameObject()));
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(img.drawColor(), b.normalColor);
  EXPECT_FALSE(ui->pointerUpOn(*b.gameObject())) << "nothing left to release";
}

TEST_F(DispatchTest, CoveredElementIsNotPressedByScript) {
  Button& under = button("Under", {0, 0});
  GameObject& cover = element("Popup", nullptr, {0.5f, 0.5f}, {600, 400});
  cover.addComponent<Image>();
  int clicked = 0;
  under.onClick.addListener([&] { ++clicked; });
  // The popup was created later and lies on top. It blocks the press although it has no handler of
  // its own.
  EXPECT_FALSE(ui->pressObject(*under.gameObject()));
  cover.setActive(false);
  EXPECT_TRUE(ui->pressObject(*under.gameObject()));
  EXPECT_EQ(clicked, 1);
}

TEST_F(DispatchTest, TransparentPartsOfAPictureRefuseTaps) {
  Button& behind = button("Behind", {0, 0}, {400, 400});
  Button& shaped = button("Shaped", {0, 0}, {400, 400});
  // 2x2 picture: left column transparent, right column opaque.
  auto tex = makeTexture(2, 2, {0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255}, "half");
  Image& img = *shaped.gameObject()->getComponent<Image>();
  img.setSprite(makeSprite(tex));
  // The 400-unit button spans x 440 to 840. A tap at 460 reads alpha 0, below the threshold, and
  // falls through to Behind; a tap at 820 reads alpha 1 and stays on Shaped.
  img.alphaHitTestMinimumThreshold = 0.1f;
  recorded(behind);
  recorded(shaped);

  ui->tap({460, 360});  // far left: transparent
  ui->tap({820, 360});  // far right: opaque
  EXPECT_THAT(journal,
              ElementsAre("Behind.down", "Behind.up", "Behind.click", "Shaped.down", "Shaped.up", "Shaped.click"));
  float a = 0;
  ASSERT_TRUE(img.alphaAtScreenPoint({640, 360}, a));
  EXPECT_NEAR(a, 0.5f, 0.01f) << "bilinear between the columns";
}

TEST_F(DispatchTest, RaycastFilterComponentsCanRefuseTaps) {
  struct NoLeftHalf : Component, RaycastFilter {
    bool isRaycastLocationValid(Vec2 p) const override { return p.x >= 640; }
  };
  Button& b = button("B", {0, 0});
  b.gameObject()->addComponent<NoLeftHalf>();
  // Nothing lies behind the button, so a refused point leaves the tap without a target and it
  // returns false.
  EXPECT_FALSE(ui->tap({600, 360}));
  EXPECT_TRUE(ui->tap({680, 360}));
}

TEST_F(DispatchTest, ToastsShowInTurnAndExpireInRealTime) {
  engine->time().setTimeScale(0);  // paused games still show messages
  ui->showToast("first", 1.0f);
  ui->showToast("second");
  ASSERT_NE(ui->currentToast(), nullptr);
  EXPECT_EQ(*ui->currentToast(), "first");
  seconds(0.9);
  EXPECT_EQ(*ui->currentToast(), "first");
  seconds(0.2);
  EXPECT_EQ(*ui->currentToast(), "second");
  // The second toast takes over when the first expires at about 1.0 s. With no duration given, it
  // must still show at 3.5 s and be gone by 3.7 s.
  seconds(2.4);
  EXPECT_NE(ui->currentToast(), nullptr);
  seconds(0.2);
  EXPECT_EQ(ui->currentToast(), nullptr);
}

}  // namespace
}  // namespace hauler::test
