/*
 * Parses XML with pugixml and offers read-only lookups on the result. Parsing checks the byte
 * size, loads the text, then walks the tree to check its shape; the document is kept only if all
 * of that passes, otherwise just an error text remains. Lookups pass bare node pointers around and
 * wrap them again for pugixml, and a failed lookup gives an empty node that further lookups
 * accept.
 */
#include "engine/xml/xml_document.h"

#include <pugixml.hpp>

#include <vector>

namespace hauler {
namespace {

pugi::xml_node wrap(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Walks the tree without recursion, so a deeply nested document cannot exhaust the stack.
std::string checkShape(const pugi::xml_document& doc, const XmlLimits& limits) {
  // The document node counts too, as node 1 at depth 0, which puts the document element at depth
  // 1. With maxDepth 32 a node at depth 32 passes and one at 33 is refused.
  std::size_t nodes = 0;
  std::vector<std::pair<pugi::xml_node, int>> stack{{doc, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    if (node.type() == pugi::node_doctype) return "document type declarations are not accepted";
    if (++nodes > limits.maxNodes) return "more than " + std::to_string(limits.maxNodes) + " nodes";
    if (depth > limits.maxDepth) return "elements nested deeper than " + std::to_string(limits.maxDepth);
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) stack.emplace_back(c, depth + 1);
  }
  return {};
}

}  // namespace

std::string XmlNode::name() const { return node_ ? wrap(node_).name() : std::string(); }

XmlNode XmlNode::child(std::string_view name) const {
  if (!node_) return {};
  for (pugi::xml_node c = wrap(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && name == c.name()) return XmlNode(c.internal_object());
  return {};
}

XmlNode XmlNode::select(std::string_view path) const {
  XmlNode at = *this;
  // Follows only the first match of each step: if the first A has no B, "A/B" finds nothing even
  // when a second A has one. Empty steps are skipped, so "A//B" equals "A/B".
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    if (!step.empty()) at = at.child(step);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
  if (!node_) return std::nullopt;
  // An attribute that is present but empty gives an empty string, not nullopt.
  for (pugi::xml_attribute a = wrap(node_).first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return std::string(a.value());
  return std::nullopt;
}

std::string XmlNode::text() const {
  std::string out;
  if (!node_) return out;
  // Text inside child elements is left out; pieces on either side of a child are joined with
  // nothing between them.
  for (pugi::xml_node c = wrap(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

// Defaulted here because the header only declares pugi::xml_document, and unique_ptr needs the
// full type to delete it.
XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::parse(std::string_view text, const XmlLimits& limits) {
  XmlDocument d;
  if (text.size() > limits.maxBytes) {
    d.error_ =
        "document of " + std::to_string(text.size()) + " bytes is over the limit of " + std::to_string(limits.maxBytes);
    return d;
  }
  auto doc = std::make_unique<pugi::xml_document>();
  // Document type declarations are kept as nodes so that they can be refused; entity
  // references other than the five built-in ones stay as literal text.
  const unsigned options = pugi::parse_default | pugi::parse_doctype;
  const pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
  if (!r) {
    d.error_ = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    return d;
  }
  if (std::string shape = checkShape(*doc, limits); !shape.empty()) {
    d.error_ = std::move(shape);
    return d;
  }
  if (!doc->document_element()) {
    d.error_ = "no document element";
    return d;
  }
  d.doc_ = std::move(doc);
  return d;
}

XmlNode XmlDocument::documentElement() const {
  return doc_ ? XmlNode(doc_->document_element().internal_object()) : XmlNode();
}

XmlNode XmlDocument::select(std::string_view path) const {
  if (!doc_) return {};
  while (path.starts_with('/')) path.remove_prefix(1);
  // Starting at the document node makes the first step name the document element itself.
  XmlNode root(doc_->internal_object());
  return root.select(path);
}

}  // namespace hauler
