#pragma once
// An off-screen picture a camera draws into (the minimap) and the UI can show.
#include <memory>
#include <string>

#include "engine/render/gpu_resource.h"
#include "engine/render/texture.h"

namespace hauler {

class RenderTexture {
 public:
  RenderTexture(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
      throw RenderError("render texture size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is out of range");
    width_ = width;
    height_ = height;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  mutable std::unique_ptr<GpuResource> gpu;

 private:
  int width_;
  int height_;
};

}  // namespace hauler
