/*
 * Builds a banner from a prefab, keeps it hidden, and switches it on once a simulated load has
 * finished and the owner has asked for it. Two flags, loaded and shown, are set independently, and
 * refresh() combines them into the root object's active state, so loadAd() and show() may come in
 * either order. The load's delay runs on a separate pump object, which destroy() empties before
 * letting go.
 */
#include "sdk/ads/banner_view.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/asset_folder.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "sdk/ads/event_pump.h"
#include "sdk/ads/network_behaviour.h"

namespace hauler::ads {

namespace {
constexpr int kBannerNetwork = 2;
constexpr const char* kAdvertStoreLink = "market://details?id=example.desertrally";
}  // namespace

BannerView::BannerView(Engine& engine, std::string unitId, Vec2 size, BannerPosition position) : engine_(engine) {
  const SceneLoader loader(AssetFolder::of(engine));
  GameObject& root = loader.instantiate(engine, "prefabs/ad_banner.json", nullptr);
  // Height alone picks the layout: 320x50 gives the one-line strip, 300x250 the stacked one.
  const bool medium = size.y > 100;
  root.setName(medium ? "MediumBanner" : "Banner");
  engine.markPersistent(root);
  if (auto* frame = root.findChild("Frame")) {
    if (auto* rect = frame->getComponent<RectTransform>()) {
      // Anchors and pivot share one point, so a zero offset puts the banner flush with the top
      // edge, centred or in the left corner.
      const Vec2 anchor = position == BannerPosition::Top ? Vec2{0.5f, 1} : Vec2{0, 1};
      rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
      rect->sizeDelta = size;
      rect->anchoredPosition = Vec2{0, 0};
    }
    // The tall rectangle stacks its advert; the strip keeps it on one line.
    if (auto* wide = frame->findChild("Wide")) wide->setActive(!medium);
    if (auto* tall = frame->findChild("Tall")) tall->setActive(medium);
    // A tap on a banner opens the advertised game's store page, as on a phone.
    auto& button = frame->getComponent<Button>() ? *frame->getComponent<Button>() : frame->addComponent<Button>();
    // Captures the engine rather than this, so a tap does not depend on the BannerView.
    button.onClick.addListener([&engine] {
      if (auto* app = engine.get<AppServices>()) app->openUrl(kAdvertStoreLink);
    });
  }
  root.setActive(false);
  root_ = root.ref();
  // The pump has its own object because the root is inactive until the load completes.
  auto& pumpObject = root.engine().createObject(root.name() + "Loader");
  engine.markPersistent(pumpObject);
  pumpObject.addComponent<EventPump>();
  pump_ = pumpObject.ref();
  (void)unitId;  // the stand-in serves every unit the same way
}

BannerView::~BannerView() { destroy(); }

void BannerView::loadAd() {
  auto* pumpObject = pump_.get();
  if (!pumpObject || loaded_ || loading_) return;
  const NetworkBehaviour& b = AdNetworkSettings::of(engine_).of(kBannerNetwork);
  // Returns before loading_ is set, so a later call can try again.
  if (b.failure == Failure::NeverLoads || b.fillRate <= 0) return;
  loading_ = true;
  auto* pump = pumpObject->getComponent<EventPump>();
  if (!pump) return;
  pump->post(b.loadSeconds, [this] {
    loading_ = false;
    loaded_ = true;
    refresh();
  });
}

void BannerView::show() {
  shown_ = true;
  refresh();
}

void BannerView::hide() {
  shown_ = false;
  refresh();
}

// Can run twice, since the destructor calls it too: the reset references make a second pass do
// nothing. The pump is cleared first because a pending load callback holds this.
void BannerView::destroy() {
  if (auto* o = pump_.get()) {
    if (auto* pump = o->getComponent<EventPump>()) pump->clear();
    engine_.destroy(*o);
  }
  if (auto* o = root_.get()) engine_.destroy(*o);
  pump_.reset();
  root_.reset();
}

bool BannerView::isVisible() const {
  const GameObject* o = root_.get();
  return o && o->activeSelf();
}

GameObject* BannerView::object() const { return root_.get(); }

void BannerView::refresh() {
  if (auto* o = root_.get()) o->setActive(shown_ && loaded_);
}

}  // namespace hauler::ads
