#pragma once
// The rate popup: the player picks stars; a high rating leads to the store page and pays
// RateCoins once, a low one closes with thanks. Either way the popup is not offered again.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/ads/popup_page.h"

namespace hauler {

class GameObject;
class Text;

/// Listeners told when the player has been through the rate popup. Each listener belongs to a
/// component and is skipped once that component is gone.
class RateSuccessCheck {
 public:
  using Listener = std::function<void()>;
  void subscribe(const Component& owner, Listener listener);
  void unsubscribe(const Component& owner);
  /// Tells every listener, in subscription order.
  void tell();
  std::size_t count() const { return listeners_.size(); }
  void clear() { listeners_.clear(); }

 private:
  struct Entry {
    std::weak_ptr<const Component> owner;
    Listener listener;
  };
  std::vector<Entry> listeners_;
};

class RatePage : public PopupPage {
 public:
  static inline Instance<RatePage> instance;
  static inline RateSuccessCheck RateSuccessCallBack;

  Ref<GameObject> PopUp;
  std::vector<Ref<GameObject>> FillStars;
  Ref<GameObject> RateBtn;
  Ref<GameObject> ThankYouBtn;
  Ref<Text> Desc;

  void Open() override;
  void Close() override;
  void StarClick(int StarCount);
  void RateClick();
  void ThankYouClick();

  void awake() override;
};

/// Store page of the app with this package id.
inline constexpr const char* kStoreDetailsPrefix = "market://details?id=";

}  // namespace hauler
