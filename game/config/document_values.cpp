#include "game/config/document_values.h"

#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "game/ads/ad_manager.h"
#include "game/config/document_address.h"
#include "game/config/integer_list.h"

namespace hauler {
namespace {

constexpr int kMoreGamesPictures = 10;

// A value as the log may show it: one line, not too long (documents come from a server).
std::string shown(const std::string& value) {
  std::string out = value.substr(0, 80);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (value.size() > 80) out.append("...");
  return out;
}

// The pieces go to the log as they are (no string building here: the message is rare).
template <class... Why>
void stopped(std::string_view where, const Why&... why) {
  logError("config document: ", where, ": ", why..., "; reading stopped, later values keep their previous values");
}

template <class... Why>
void stoppedAt(const char* element, const char* attribute, const Why&... why) {
  logError("config document: ", element, " ", attribute, ": ", why...,
           "; reading stopped, later values keep their previous values");
}

// A required attribute of a child element; a missing one stops the reading.
std::optional<std::string> required(const XmlNode& parent, const char* element, const char* attribute) {
  const XmlNode e = parent.child(element);
  if (!e) {
    stopped(parent ? std::string_view(element) : std::string_view("the document"), "missing element");
    return std::nullopt;
  }
  std::optional<std::string> v = e.attribute(attribute);
  if (!v) stoppedAt(element, attribute, "missing attribute");
  return v;
}

// Empties `list` and appends the attribute's values; a bad piece leaves the values before it.
bool readList(const XmlNode& parent, const char* element, const char* attribute, std::vector<int>& list) {
  const auto v = required(parent, element, attribute);
  if (!v) return false;
  list.clear();
  if (appendConfigIntegers(*v, list)) return true;
  stoppedAt(element, attribute, "'", shown(*v), "' is not a list of integers");
  return false;
}

bool readInteger(const XmlNode& parent, const char* element, const char* attribute, int& out) {
  const auto v = required(parent, element, attribute);
  if (!v) return false;
  const auto n = parseConfigInteger(*v);
  if (!n) {
    stoppedAt(element, attribute, "'", shown(*v), "' is not an integer");
    return false;
  }
  out = *n;
  return true;
}

bool readString(const XmlNode& parent, const char* element, const char* attribute, std::string& out) {
  const auto v = required(parent, element, attribute);
  if (v) out = *v;
  return v.has_value();
}

bool readRotation(const XmlNode& gameData, AdManager& ads) {
  const auto v = required(gameData, "AdType", "RotationRewardType");
  if (!v) return false;
  ads.RotationVideoAdsList.clear();
  const bool whole = appendConfigIntegers(*v, ads.RotationVideoAdsList);
  // Restarted after a partial list too, so that the position stays inside the list.
  ads.SetInitialAdIndex();
  if (!whole) stoppedAt("AdType", "RotationRewardType", "'", shown(*v), "' is not a list of integers");
  return whole;
}

// Slot k of AdInPages gets the k-th value; slots without a value keep theirs.
bool readPages(const XmlNode& gameData, AdManager& ads) {
  const auto v = required(gameData, "AdIn", "pages");
  if (!v) return false;
  std::size_t k = 0;
  bool tooMany = false;
  const bool ok = forEachConfigInteger(*v, [&](int value) {
    if (k >= ads.AdInPages.size()) {
      tooMany = true;
      return false;
    }
    ads.AdInPages[k++] = value;
    return true;
  });
  if (!ok)
    stoppedAt("AdIn", "pages", "'", shown(*v), tooMany ? "' has more than 6 values" : "' is not a list of integers");
  return ok;
}

}  // namespace

bool applyCommonValues(const XmlNode& gameData, AdManager& ads) {
  return readList(gameData, "PopUpLvls", "RateInLvls", ads.RatingPopInLevels) &&
         readList(gameData, "PopUpLvls", "ShareInLvls", ads.SharingPopInLevels) &&
         readInteger(gameData, "Coins", "RateCoins", ads.RateCoins) &&
         readInteger(gameData, "Coins", "ShareCoins", ads.ShareCoins) &&
         // AdType's RotationType and the Addelay timings belong to a format this game does
         // not show: they are accepted and not read.
         readRotation(gameData, ads) &&  //
         readString(gameData, "Desc", "RateDesc", ads.RateDesc) &&
         readString(gameData, "Desc", "ShareDesc", ads.ShareDesc) &&
         readString(gameData, "shareLink", "urlFB", ads.ShareUrl) &&  //
         readPages(gameData, ads);
}

void applyMoreGamesLinks(const XmlNode& moreGames, const std::string& documentUrl, AdManager& ads) {
  // Numbers without a picture are skipped, so the list has no gaps.
  ads.MgImgLinkList.clear();
  for (int n = 1; n <= kMoreGamesPictures; ++n)
    if (auto link = moreGames.attribute("mgImgLink" + std::to_string(n)))
      ads.MgImgLinkList.push_back(resolveDocumentAddress(documentUrl, *link));
  ads.MgLinkToList.clear();
  for (int n = 1; n <= static_cast<int>(ads.MgImgLinkList.size()); ++n)
    if (auto link = moreGames.attribute("mgLinkto" + std::to_string(n)))
      ads.MgLinkToList.push_back(resolveDocumentAddress(documentUrl, *link));
  ads.MgImgList.assign(ads.MgImgLinkList.size(), nullptr);
}

bool applyMenuAdValues(const XmlNode& games, const std::string& packageId, const std::string& documentUrl,
                       AdManager& ads) {
  XmlNode section = games.child(packageId);
  if (section) {
    logInfo("---------- found");
  } else {
    logInfo("not found");
    section = games.child("common");
  }
  if (!section) {
    stopped(games ? "games common" : "the document", "missing element");
    return false;
  }
  struct Field {
    const char* name;
    std::string* target;
  };
  for (const Field& f : {Field{"mimg", &ads.MenuAdImgLink}, Field{"linkto", &ads.MenuAdLinkTo},
                         Field{"MgLink", &ads.MgLink}, Field{"exitLink", &ads.ExitLink}}) {
    const auto v = section.attribute(f.name);
    if (!v) {
      stoppedAt(section.name().c_str(), f.name, "missing attribute");
      return false;
    }
    *f.target = resolveDocumentAddress(documentUrl, *v);
  }
  return true;
}

}  // namespace hauler
