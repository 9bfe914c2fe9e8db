#pragma once
// A small reader for the XML documents the game downloads: parse a text, select an element by
// path, read attributes and inner text. The limits keep a hostile document harmless: a size
// cap, no document type declarations (so no entity definitions of any kind), and caps on
// nesting depth and on the number of nodes.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace hauler {

struct XmlLimits {
  std::size_t maxBytes = 256 * 1024;
  int maxDepth = 32;
  std::size_t maxNodes = 20000;
};

/// An element of a parsed document, or nothing (every lookup on nothing yields nothing).
/// Valid only while its document lives.
class XmlNode {
 public:
  XmlNode() = default;
  explicit operator bool() const { return node_ != nullptr; }
  std::string name() const;
  /// The first child element with this name (case-sensitive).
  XmlNode child(std::string_view name) const;
  /// Follows child names separated by '/', e.g. "GameData/PopUpLvls".
  XmlNode select(std::string_view path) const;
  std::optional<std::string> attribute(std::string_view name) const;
  /// The text of the element's character data children, joined.
  std::string text() const;

 private:
  friend class XmlDocument;
  explicit XmlNode(pugi::xml_node_struct* n) : node_(n) {}
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  /// Parses `text`; on failure the document is empty and error() says why and where.
  static XmlDocument parse(std::string_view text, const XmlLimits& limits = {});

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  /// The document element, or nothing.
  XmlNode documentElement() const;
  /// From the document: "GameData" or "GameData/moregames"; nothing when any step is missing.
  XmlNode select(std::string_view path) const;

 private:
  std::unique_ptr<pugi::xml_document> doc_;
  std::string error_;
};

}  // namespace hauler
