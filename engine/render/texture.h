#pragma once
// An RGBA8 picture kept on the CPU (rows top to bottom) and uploaded by the renderer on
// first use. Procedural textures are built in code; PNG files load through SDL_image.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gpu_resource.h"

namespace hauler {

/// A render asset that cannot be made (bad file, bad size, bad shape description).
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Linear blends between mip levels too; Bilinear samples only the nearest level, which costs
/// about half as much in a software renderer and does not show on noisy surfaces.
enum class TextureFilter { Nearest, Linear, Bilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
 public:
  /// `rgba` holds width × height × 4 bytes, first row at the top.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);

  /// Loads a PNG (or any format SDL_image reads); throws RenderError naming the file.
  static std::shared_ptr<Texture> load(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Replaces the pixels (same size or a new one); the GPU copy follows on next use.
  void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
  /// Colour at a pixel, for tests and tools.
  Color pixel(int x, int y) const;

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  std::uint64_t version() const { return version_; }

  /// Renderer-owned GPU copy.
  mutable std::unique_ptr<GpuResource> gpu;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

/// Procedural textures for surfaces that have no art file.
namespace textures {
/// `cells` × `cells` squares of alternating colours.
std::shared_ptr<Texture> checker(int size, int cells, Color a, Color b);
/// `count` vertical stripes (across u) of alternating colours.
std::shared_ptr<Texture> stripes(int size, int count, Color a, Color b);
/// Asphalt with white edge lines and a dashed yellow centre line; v runs along the road.
std::shared_ptr<Texture> roadMarkings(int width, int height);
/// Value noise around `base`, varying each channel by up to `amount`; the same seed gives
/// the same picture. Filtered Bilinear: the noise hides the steps between mip levels.
std::shared_ptr<Texture> noise(int size, Color base, float amount, std::uint32_t seed);
/// A 1×1 texture of one colour.
std::shared_ptr<Texture> solid(Color c);
}  // namespace textures

}  // namespace hauler
