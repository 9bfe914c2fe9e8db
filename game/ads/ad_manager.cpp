#include "game/ads/ad_manager.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/sprite.h"

namespace hauler {
namespace {

// The menu-promotion document of each game category.
const char* categoryDocument(AdManager::GameCategory c) {
  static constexpr const char* kNames[] = {"Driving", "Simulation", "Action", "Racing",
                                           "Casual",  "Tapping",    "Match3", "Innovative"};
  const auto i = static_cast<int>(c);
  return i >= 0 && i < 8 ? kNames[i] : nullptr;
}

}  // namespace

void AdManager::awake() {
  instance.publish(*this);
  const auto* services = engine().get<AppServices>();
  const std::string server = services ? services->configServerUrl() : std::string();
  if (server.empty()) return;  // no server: both addresses stay empty and nothing is fetched
  AllCommonUrl = server + "/ads2018/allcomman.xml";
  if (const char* doc = categoryDocument(Game_Category)) MenuAdUrl = server + "/ads2018/" + doc + ".xml";
}

void AdManager::SetInitialAdIndex() {
  logInfo("---- SetInitialAdIndex");
  AdIndexAtVideoRAdsList = -1;
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
}

void AdManager::setNextVideoAdIndex() {
  // An empty list has no position to rest on; the index stays -1 and no video is asked for.
  if (RotationVideoAdsList.empty()) {
    AdIndexAtVideoRAdsList = -1;
    return;
  }
  const int n = static_cast<int>(RotationVideoAdsList.size());
  do {
    ++RotationVideoAdCheckCount;
    AdIndexAtVideoRAdsList = (AdIndexAtVideoRAdsList + 1) % n;
  } while (RotationVideoAdsList[static_cast<std::size_t>(AdIndexAtVideoRAdsList)] == 0 && RotationVideoAdCheckCount < 3);
}

bool AdManager::isWifi_OR_Data_Availble() const {
  const auto* services = engine().get<AppServices>();
  return services && services->isNetworkReachable();
}

void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  invoke("OpenMenuScene", waitTime, [this, IsFromXml] {
    if (IsMenuLoaded) return;
    logInfo("-------- CallToOpenMenuScene IsFromXml=", IsFromXml);
    IsMenuLoaded = true;
    engine().scenes().loadScene(1);
  });
}

// The framework fills these in; until then the calls change nothing.
void AdManager::RunActions(PageType, int, int) {}
void AdManager::ShowRewardVideo(int, RewardType) {}
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback) {}

}  // namespace hauler
