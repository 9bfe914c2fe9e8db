#include "game/config/xml_reader.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/ui/downloaded_picture.h"
#include "game/ads/ad_manager.h"
#include "game/config/document_values.h"
#include "game/config/lc_more_games.h"
#include "game/config/menu_ad_page.h"
#include "game/core/prefs.h"
#include "game/engagement/web_view_controller.h"
#include "game/engagement/welcome_gift_page.h"

namespace hauler {
namespace {

// Waits for a download started now; an engine without a network layer fails it at once.
std::shared_ptr<const HttpRequest> download(Engine& engine, const std::string& url, const HttpLimits& limits) {
  if (auto* http = engine.get<HttpClient>()) return http->get(url, limits);
  return nullptr;
}

// A picture's download; it is decoded on the network thread as it arrives.
std::shared_ptr<const HttpRequest> downloadPicture(Engine& engine, const std::string& url) {
  if (auto* http = engine.get<HttpClient>()) return http->get(url, HttpLimits::image(), pictureDecoder(url));
  return nullptr;
}

// The routine's own `request` keeps the request alive while it waits; the predicate holds a
// plain pointer so that nothing with a destructor lives in the awaited temporary.
WaitUntil untilDone(const HttpRequest& request) {
  const HttpRequest* r = &request;
  return WaitUntil{[r] { return r->done(); }};
}

// A downloaded picture, or an empty sprite with `error` set.
std::shared_ptr<Sprite> pictureFrom(const std::shared_ptr<const HttpRequest>& request, std::string& error) {
  if (!request) {
    error = "no network layer";
    return nullptr;
  }
  if (!request->ok()) {
    error = request->error();
    return nullptr;
  }
  DecodedPicture picture = downloadedPicture(*request);
  error = picture.error;
  return picture.sprite;
}

}  // namespace

void XMLReader::start() {
  startRoutine(LoadAllCommonXML());
  startRoutine(LoadMenuAdXML());
}

Routine XMLReader::LoadAllCommonXML() { return loadDocument(Document::Common); }
Routine XMLReader::LoadMenuAdXML() { return loadDocument(Document::MenuAd); }

Routine XMLReader::loadDocument(Document which) {
  const bool common = which == Document::Common;
  AdManager* ads = AdManager::instance.get();
  if (!ads) co_return;
  if (!ads->isWifi_OR_Data_Availble()) {
    logWarning("No Internet Connection to get XML data");
    co_return;
  }
  const std::string& url = common ? ads->AllCommonUrl : ads->MenuAdUrl;
  if (url.empty()) {
    logInfo("no configuration server is set; the built-in settings hold");
    co_return;
  }
  logError(common ? "------------------------XML Reader Start" : "------------------------MenuAdXML Reader Start");
  auto request = download(engine(), url, HttpLimits::document());
  if (request) {
    WaitUntil wait = untilDone(*request);
    co_await wait;
  }
  if (!request || !request->ok()) {
    logError("---------- error DoSomething");
    logError("config download failed: ", request ? request->error() : std::string("no network layer"));
    co_return;
  }
  auto document = std::make_shared<XmlDocument>(XmlDocument::parse(request->body()));
  if (!document->ok()) logError("----------------Error loading :\n", document->error());
  logError("------------------------ loaded");
  if (!AdManager::instance) co_return;
  if (common) {
    commonDocument_ = document;
    MainNode = document->select("GameData");
    ReadAllCommonXmlData();
  } else {
    menuAdDocument_ = document;
    MainMenuAdNode = document->select("games");
    ReadMenuAdXmlData();
  }
}

void XMLReader::ReadAllCommonXmlData() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  logError("---------- ReadingXmlData ------------");
  if (!applyCommonValues(MainNode, *ads)) return;
  readMoreGames();
}

void XMLReader::readMoreGames() {
  AdManager* ads = AdManager::instance.get();
  MoreGamesNode = MainNode.child("moregames");
  // Optional: without it the more-games lists keep what they held.
  if (!MoreGamesNode || !ads) return;
  applyMoreGamesLinks(MoreGamesNode, ads->AllCommonUrl, *ads);
  if (!ads->MgImgLinkList.empty()) startRoutine(DownloadImg(ads->MgImgLinkList[0], 0));
}

void XMLReader::ReadMenuAdXmlData() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  const auto* services = engine().get<AppServices>();
  const std::string packageId = services ? services->packageId() : std::string();
  if (!applyMenuAdValues(MainMenuAdNode, packageId, ads->MenuAdUrl, *ads)) return;
  // The native side preloads the exit and more-games pages it has just been given.
  if (auto* web = WebViewController::instance.get()) web->LoadDummyUrls();
  if (!ads->MenuAdImgLink.empty()) startRoutine(LoadMenuAd());
}

Routine XMLReader::LoadMenuAd() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) co_return;
  auto request = downloadPicture(engine(), ads->MenuAdImgLink);
  if (request) {
    WaitUntil wait = untilDone(*request);
    co_await wait;
  }
  ads = AdManager::instance.get();
  if (!ads) co_return;
  std::string error;
  auto picture = pictureFrom(request, error);
  if (!picture) {
    logError("menuAd not loaded=", error);
    co_return;
  }
  logInfo("---------- OpenMenuScene from XML Reader is Menuloaded=", ads->IsMenuLoaded);
  ads->menuAdImg = std::move(picture);
  if (auto* page = MenuAdPage::instance.get()) page->SetMenuAdTexture();
  // On a first launch the welcome gift is on screen and the menu waits for it to close.
  const WelcomeGiftPage* gift = WelcomeGiftPage::instance.get();
  const bool giftShown = gift && gift->gameObject() && gift->gameObject()->activeInHierarchy();
  // A testing-mode run plays its level and never goes to the menu.
  if (!ads->SkipStartUp && !giftShown && prefs(*this).getString("IsGotWelcomeGift", "false") == "true")
    ads->startRoutine(ads->OpenMenuScene(0, true));
}

Routine XMLReader::DownloadImg(std::string url, int Index) {
  AdManager* ads = AdManager::instance.get();
  if (!ads || Index < 0 || Index >= static_cast<int>(ads->MgImgList.size())) co_return;
  const int k = IsFoundMGLink(Index);
  NextMGIndex = Index + 1;
  if (k != -1) {
    ads->MgImgList[static_cast<std::size_t>(Index)] = ads->MgImgList[static_cast<std::size_t>(k)];
    continueImageChain();
    // A reused picture at the end of the list completes the set as much as a downloaded one.
    fillTilesAtChainEnd(Index);
    co_return;
  }
  auto request = downloadPicture(engine(), url);
  if (request) {
    WaitUntil wait = untilDone(*request);
    co_await wait;
  }
  ads = AdManager::instance.get();
  if (!ads || Index >= static_cast<int>(ads->MgImgList.size())) co_return;
  std::string error;
  // A picture that failed stays empty: its tile keeps our placeholder, never garbage.
  auto picture = pictureFrom(request, error);
  if (!picture) logError("more-games picture ", Index, " not loaded: ", error);
  ads->MgImgList[static_cast<std::size_t>(Index)] = std::move(picture);
  continueImageChain();
  fillTilesAtChainEnd(Index);
}

void XMLReader::continueImageChain() {
  AdManager* ads = AdManager::instance.get();
  // The chain ends at the first position without a target address.
  if (!ads || NextMGIndex >= static_cast<int>(ads->MgLinkToList.size()) ||
      NextMGIndex >= static_cast<int>(ads->MgImgLinkList.size()))
    return;
  startRoutine(DownloadImg(ads->MgImgLinkList[static_cast<std::size_t>(NextMGIndex)], NextMGIndex));
}

void XMLReader::fillTilesAtChainEnd(int Index) {
  AdManager* ads = AdManager::instance.get();
  LCMoreGames* tiles = LCMoreGames::instance.get();
  if (!ads || !tiles || tiles->IsCreatedMGList) return;
  // Only once the last position holds its picture: the next download has already been
  // started at this point, so the next index alone would fill the tiles one picture early.
  if (Index + 1 >= static_cast<int>(ads->MgImgList.size()))
    tiles->CreateMGList(static_cast<int>(ads->MgImgList.size()));
}

int XMLReader::IsFoundMGLink(int Index) const {
  const AdManager* ads = AdManager::instance.get();
  if (!ads || Index < 0 || Index >= static_cast<int>(ads->MgImgLinkList.size())) return -1;
  const auto& links = ads->MgImgLinkList;
  for (std::size_t i = 0; i < links.size() && i < ads->MgImgList.size(); ++i)
    if (static_cast<int>(i) != Index && links[i] == links[static_cast<std::size_t>(Index)] && ads->MgImgList[i])
      return static_cast<int>(i);
  return -1;
}

}  // namespace hauler
