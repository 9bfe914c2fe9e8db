#pragma once
// Downloads the two remote configuration documents at start-up and applies them to the ad
// manager: the common document (popup levels, rewards, texts, the rewarded-video rotation, the
// share link, the menu-promotion switch, the more-games pictures) and the menu-promotion
// document of the game's category (the promotional picture and the web pages). Then it fetches
// the pictures those documents name.
//
// Reading stops at the first missing or unreadable value: what was applied before it keeps
// its new value, everything after it keeps its previous one.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/xml/xml_document.h"

namespace hauler {

class XMLReader : public Component {
 public:
  /// `GameData` of the common document.
  XmlNode MainNode;
  /// `games` of the menu-promotion document.
  XmlNode MainMenuAdNode;
  /// `moregames` of the common document.
  XmlNode MoreGamesNode;
  /// Position of the next more-games picture to fetch.
  int NextMGIndex = 0;

  /// Starts both document downloads; they run side by side.
  void start() override;

  Routine LoadAllCommonXML();
  Routine LoadMenuAdXML();
  void ReadAllCommonXmlData();
  void ReadMenuAdXmlData();
  /// Fetches the promotional picture.
  Routine LoadMenuAd();
  /// Fetches the more-games picture for position `Index`, then the next one.
  Routine DownloadImg(std::string url, int Index);
  /// Another position with the same picture address whose picture is present, or -1.
  int IsFoundMGLink(int Index) const;

 private:
  enum class Document { Common, MenuAd };
  Routine loadDocument(Document which);
  void readMoreGames();
  void continueImageChain();
  void fillTilesAtChainEnd(int Index);

  std::shared_ptr<XmlDocument> commonDocument_;
  std::shared_ptr<XmlDocument> menuAdDocument_;
};

}  // namespace hauler
