#pragma once
// Applying the values of the two configuration documents to the ad manager, element by element
// in a fixed order. Each function stops at the first missing element or attribute, or the
// first value that does not read, logs what it was, and returns false; values applied before
// that point keep their new value.
#include <string>

#include "engine/xml/xml_document.h"

namespace hauler {

class AdManager;

/// Steps up to and including `AdIn` of the common document's `GameData` element; true when
/// all of them were read (and the optional `moregames` element may be read next).
bool applyCommonValues(const XmlNode& gameData, AdManager& ads);

/// The more-games picture and target addresses of a `moregames` element; `MgImgList` gets one
/// empty entry per picture address.
/// Relative addresses are read against `documentUrl`.
void applyMoreGamesLinks(const XmlNode& moreGames, const std::string& documentUrl, AdManager& ads);

/// The section of the menu-promotion document's `games` element named `packageId`, or else
/// its `common` section; true when all four addresses were read. Relative addresses are read
/// against `documentUrl`.
bool applyMenuAdValues(const XmlNode& games, const std::string& packageId, const std::string& documentUrl,
                       AdManager& ads);

}  // namespace hauler
