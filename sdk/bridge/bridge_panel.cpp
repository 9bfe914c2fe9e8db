// The web-view panel of the bridge stand-in: a browser sheet over the game showing which page
// the phone would load, with the page's own controls.
#include "engine/app/url_policy.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "sdk/bridge/bridge_standin.h"
#include "sdk/common/standin_ui.h"

namespace hauler {
namespace {

constexpr int kOverlayOrder = 800;
constexpr Color kBar{0.16f, 0.18f, 0.22f, 1};
constexpr Color kTile{0.95f, 0.55f, 0.13f, 1};
// Another of the publisher's games, as the more-games page lists it.
constexpr const char* kTilePackage = "com.hauler.cityhauler";

}  // namespace

void BridgeStandIn::buildPanel() {
  using namespace standin;
  GameObject& o = overlay(engine_, "WebViewPanel", kOverlayOrder);
  GameObject& sheet = box(engine_, o, "Sheet", {0.5f, 0.5f}, {1000, 620}, {0, 0}, kCard, "rounded:22");
  GameObject& bar = box(engine_, sheet, "Bar", {0.5f, 1}, {1000, 110}, {0, -55}, kBar, "rounded:22");
  // Title and address start empty; showPage() fills them before the panel is shown.
  title_ = refTo(label(engine_, bar, "", 30, {0, 1}, {800, 46}, {440, -30}, Color::white(), TextAnchor::MiddleLeft));
  GameObject& field =
      box(engine_, bar, "Address", {0, 0}, {820, 40}, {440, 30}, {0.28f, 0.30f, 0.35f, 1}, "rounded:14");
  addressText_ = refTo(
      label(engine_, field, "", 21, {0.5f, 0.5f}, {790, 36}, {0, 0}, {0.85f, 0.88f, 0.92f, 1}, TextAnchor::MiddleLeft));
  button(engine_, bar, "Close", "X", {1, 0.5f}, {76, 76}, {-58, 0}, {0.32f, 0.34f, 0.40f, 1}, Color::white(),
         [this] { pressClose(); });

  GameObject& tile = box(engine_, sheet, "GameTile", {0.5f, 0.5f}, {760, 170}, {0, 40}, kTile, "rounded:24");
  label(engine_, tile, "City Hauler", 40, {0, 0.5f}, {420, 60}, {250, 26}, Color::white(), TextAnchor::MiddleLeft);
  label(engine_, tile, "Free on the store - tap to see it", 24, {0, 0.5f}, {420, 40}, {250, -30}, Color::white(),
        TextAnchor::MiddleLeft);
  // The tile stays visible on the exit page too, but pressGameTile() acts on the more-games page
  // alone.
  button(engine_, tile, "Get", "GET", {1, 0.5f}, {160, 76}, {-110, 0}, Color::white(), kTile,
         [this] { pressGameTile(kTilePackage); });
  tile_ = tile.ref();

  // Centres at -180 and 180 with a width of 320 leave a gap of 40 between the two buttons.
  // showPage() sets this position again with the same numbers, so change them together.
  Button& open = button(engine_, sheet, "OpenInBrowser", "Open in browser", {0.5f, 0}, {320, 80}, {-180, 80}, kQuiet,
                        kInk, [this] { pressOpenInBrowser(); });
  openButton_ = open.gameObject()->ref();
  Button& quit = button(engine_, sheet, "Quit", "Quit game", {0.5f, 0}, {320, 80}, {180, 80}, {0.85f, 0.25f, 0.22f, 1},
                        Color::white(), [this] { pressQuit(); });
  quitButton_ = quit.gameObject()->ref();
  panel_ = o.ref();
}

void BridgeStandIn::showPage(const std::string& page, const std::string& address) {
  // Checked before anything changes, so a refused address leaves the current page as it was. The
  // message quotes at most 200 characters of it.
  if (classifyUrl(address) != UrlAction::Open)
    throw NativeBridgeError("web view: cannot load '" + address.substr(0, 200) + "'");
  // Built at the first page shown, and again if panel_ is ever found empty.
  if (!panel_) buildPanel();
  // The press handlers decide by this name whether they may act, so it has to match the page on
  // screen.
  page_ = page;
  address_ = address;
  // Any name other than "exit" gets the more-games title and no Quit button.
  const bool exitPage = page == "exit";
  if (auto* t = title_.get()) t->setText(exitPage ? "Leaving so soon? More games for you" : "More Games");
  if (auto* t = addressText_.get()) t->setText(address);
  if (auto* q = quitButton_.get()) q->setActive(exitPage);
  // Alone on the more-games page, the browser button sits in the middle.
  if (auto* b = openButton_.get()) b->getComponent<RectTransform>()->anchoredPosition = {exitPage ? -180.0f : 0.0f, 80};
  panel_->setActive(true);
}

// An empty page_ means that no page is open. This works before the panel was ever built and sends
// no message; pressClose() adds that when the player closes the page.
void BridgeStandIn::hidePage() {
  page_.clear();
  address_.clear();
  if (auto* p = panel_.get()) p->setActive(false);
}

}  // namespace hauler
