#pragma once
// The GPU side of a CPU-side asset (mesh, texture, render texture). The renderer creates
// it on first use and re-uploads when the asset's version changes; headless runs never
// create one.
#include <cstdint>

namespace hauler {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
  /// Version of the asset data that was last uploaded.
  std::uint64_t uploadedVersion = 0;
};

}  // namespace hauler
