/*
 * Keeps rendered text in a map by key, with a request counter as the clock for finding the least
 * recently used. The use counts of the shared pictures tell which entries a label still holds, and
 * only idle ones are evicted. Pictures enter through a miss in pictures() or ready-made through
 * adopt().
 */
#include "engine/ui/text_cache.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/font_library.h"

namespace hauler {
namespace {

std::size_t bytesOf(const TextPictures& p) {
  return (p.fill ? p.fill->rgbaBytes() : 0) + (p.outline ? p.outline->rgbaBytes() : 0);
}

// Held only by the cache: no label shows it.
bool idle(const TextPictures& p) {
  // A count of 1 is the cache's own pointer. Missing pictures count as idle too, so failed entries
  // can be evicted.
  return (!p.fill || p.fill.use_count() == 1) && (!p.outline || p.outline.use_count() == 1);
}

}  // namespace

const TextPictures& TextCache::pictures(FontLibrary& fonts, const TextRasterKey& key) {
  ++uses_;
  if (recording_) record(key);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = uses_;
    it->second.awaitingUse = false;
    return it->second.pictures;
  }
  // Must come before the insertion: until the caller copies the new pictures, only the cache holds
  // them and they would look idle.
  evictIdle();
  ++renders_;
  Entry entry{render(fonts, key), 0, uses_};
  entry.bytes = bytesOf(entry.pictures);
  return entries_.emplace(key, std::move(entry)).first->second.pictures;
}

bool TextCache::adopt(const TextRasterKey& key, TextPictures pictures) {
  if (entries_.contains(key)) return false;
  evictIdle();
  Entry entry{std::move(pictures), 0, ++uses_, true};
  entry.bytes = bytesOf(entry.pictures);
  entries_.emplace(key, std::move(entry));
  return true;
}

void TextCache::record(const TextRasterKey& key) {
  // The size is tested first, so a full recording stops the set growing as well as the list.
  if (recorded_.size() < kMaxRecorded && recordedSet_.insert(key).second) recorded_.push_back(key);
}

std::vector<TextRasterKey> TextCache::takeRecorded() {
  recordedSet_.clear();
  return std::exchange(recorded_, {});
}

TextPictures TextCache::renderOrThrow(FontLibrary& fonts, const TextRasterKey& key) {
  TextPictures out;
  GlyphRaster r;
  fonts.render(key.font, key.pixelSize, 0, key.text, key.wrapPixels, r);
  if (r.width > 0) out.fill = makeTexture(r.width, r.height, std::move(r.rgba), key.text);
  // Text that renders to nothing has no fill and so gets no outline pass.
  if (key.outlinePixels > 0 && out.fill) {
    GlyphRaster o;
    fonts.render(key.font, key.pixelSize, key.outlinePixels, key.text, key.wrapPixels, o);
    if (o.width > 0) out.outline = makeTexture(o.width, o.height, std::move(o.rgba), key.text + " (outline)");
  }
  return out;
}

TextPictures TextCache::render(FontLibrary& fonts, const TextRasterKey& key) {
  try {
    return renderOrThrow(fonts, key);
  } catch (const std::exception& e) {
    logError("text '", key.text, "': ", e.what());
    // Stored like a success, so the same text is not rendered or logged again while the entry
    // lasts.
    return TextPictures{.failed = true};
  }
}

void TextCache::evictIdle() {
  std::size_t idleBytes = 0;
  const auto evictable = [](const Entry& e) { return !e.awaitingUse && idle(e.pictures); };
  // Pictures on show or awaiting first use don't count against the budget; with 3 MiB idle, the
  // oldest go until 2 MiB or less remains.
  for (const auto& [key, entry] : entries_)
    if (evictable(entry)) idleBytes += entry.bytes;
  while (idleBytes > kIdleBudgetBytes) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (evictable(it->second) && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    if (oldest == entries_.end()) return;
    idleBytes -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

}  // namespace hauler
