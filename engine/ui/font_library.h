#pragma once
// Fonts found at run time in the system's font folders and turned into white RGBA glyph
// pictures (the UI tints them). Families by file name: "Lato-Bold" and the other Lato weights
// (package fonts-lato) for the game's look, "DejaVuSans", "DejaVuSans-Bold" (fonts-dejavu-core)
// for characters Lato lacks, and "ForkAwesome" (fonts-fork-awesome) for icons.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hauler {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GlyphRaster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// File of a font family; throws FontError naming the package to install when it is missing.
  static std::string findFontFile(std::string_view family);

  /// Renders UTF-8 text in white. With `outlinePixels` the glyphs are stroked that much wider
  /// (the picture grows by that on every side). With `wrapPixels` lines break at that width.
  /// Characters the family lacks make the whole text fall back to DejaVu. Empty text gives an
  /// empty raster.
  void render(std::string_view family, int pixelSize, int outlinePixels, std::string_view utf8, int wrapPixels,
              GlyphRaster& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Code point of a named icon of the icon font ("lock", "star", "cog", "volume-up"), read from
/// the font package's glyph list; nothing for an unknown name.
std::optional<char32_t> iconCodepoint(std::string_view name);
/// UTF-8 bytes of one code point.
std::string utf8Of(char32_t codepoint);

}  // namespace hauler
