#pragma once
// Pictures of text shared by every label of a UI: a string in a given font, size, outline and
// wrap width is rendered once and handed out again while it stays in use or the cache has room,
// so a label that flips between values it has shown before (a countdown, a score, a toggle)
// renders nothing and allocates nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace hauler {

class FontLibrary;

struct TextRasterKey {
  std::string text;
  std::string font;
  int pixelSize = 0;
  int outlinePixels = 0;
  int wrapPixels = 0;
  auto operator<=>(const TextRasterKey&) const = default;
};

struct TextPictures {
  std::shared_ptr<UiTexture> fill;
  std::shared_ptr<UiTexture> outline;
  bool failed = false;
};

class TextCache {
 public:
  /// Pixels kept for texts no label shows any more (four bytes each, as RGBA, however they are
  /// stored), beyond which the least recently used go.
  /// Room for the values a HUD keeps coming back to (some hundred speeds and gears); a
  /// countdown's past values never come back, and over a level they would fill any budget.
  static constexpr std::size_t kIdleBudgetBytes = 2u << 20;
  static constexpr std::size_t kMaxRecorded = 256;

  /// The pictures of a text, rendered now if the cache does not hold them. A font that cannot
  /// be used gives failed pictures, logged once per text.
  const TextPictures& pictures(FontLibrary& fonts, const TextRasterKey& key);
  /// How many times a text was rendered (misses).
  int renderCount() const { return renders_; }
  /// Renders a text's pictures without the cache, throwing when the font cannot be used; any
  /// thread with fonts of its own may (it logs nothing).
  static TextPictures renderOrThrow(FontLibrary& fonts, const TextRasterKey& key);
  /// Takes pictures rendered elsewhere, kept at least until first asked for; false (and nothing
  /// changes) when the cache holds the text.
  bool adopt(const TextRasterKey& key, TextPictures pictures);
  /// While on, every text asked for is noted, once each, in the order first asked for, up to
  /// kMaxRecorded (a recording nobody stops grows no further).
  void setRecording(bool on) { recording_ = on; }
  std::vector<TextRasterKey> takeRecorded();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    TextPictures pictures;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
    bool awaitingUse = false;  // adopted and not asked for yet: not evicted
  };
  static TextPictures render(FontLibrary& fonts, const TextRasterKey& key);
  void evictIdle();
  void record(const TextRasterKey& key);

  std::map<TextRasterKey, Entry> entries_;
  std::uint64_t uses_ = 0;
  int renders_ = 0;
  bool recording_ = false;
  std::vector<TextRasterKey> recorded_;
  std::set<TextRasterKey> recordedSet_;
};

}  // namespace hauler
