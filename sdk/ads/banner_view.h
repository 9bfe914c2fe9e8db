#pragma once
// A network 2 banner, drawn with the engine's UI at its size and screen position with an "Ad"
// mark. It is created once, loads after the network's latency (and may not fill), and then
// shows whenever it is asked to be shown; hidden or not loaded, nothing is drawn.
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {
class Engine;
class GameObject;
}  // namespace hauler

namespace hauler::ads {

enum class BannerPosition { Top, TopLeft };

class BannerView {
 public:
  /// `size` in canvas units of a 1280x720 screen (the standard banner is 320x50).
  BannerView(Engine& engine, std::string unitId, Vec2 size, BannerPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  /// Starts loading; the banner appears (if shown) once loaded.
  void loadAd();
  void show();
  void hide();
  /// Releases the banner's objects; it shows nothing afterwards.
  void destroy();

  bool isLoaded() const { return loaded_; }
  bool isShown() const { return shown_; }
  /// On screen: loaded and shown.
  bool isVisible() const;
  GameObject* object() const;

 private:
  void refresh();
  Engine& engine_;
  Ref<GameObject> root_;
  Ref<GameObject> pump_;
  bool loaded_ = false;
  bool loading_ = false;
  bool shown_ = false;
};

}  // namespace hauler::ads
