#pragma once
// The GL side of the renderer: shader programs, GPU copies of meshes, textures and render
// textures, the shadow map and the screenshot buffer. Engine-private.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gl_api.h"
#include "engine/render/gpu_resource.h"

namespace hauler {

class Mesh;
class Texture;
class RenderTexture;

struct GlProgram {
  GLuint id = 0;
};

struct GlMeshView {
  GLuint vao = 0;
  GLsizei indexCount = 0;
  /// GL_UNSIGNED_SHORT for meshes of up to 65,536 vertices, GL_UNSIGNED_INT above.
  GLenum indexType = GL_UNSIGNED_INT;
  /// The mesh brings its own colours (attributes 3 and 4, see VertexPaint).
  bool painted = false;
};

struct GlTarget {
  GLuint framebuffer = 0;
  GLuint colorTexture = 0;
  int width = 0, height = 0;
};

class RenderBackend {
 public:
  explicit RenderBackend(std::shared_ptr<const GlApi> gl);
  ~RenderBackend();
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  const GlApi& gl() const { return *gl_; }

  /// Compiles and links; throws RenderError with the driver's log on failure. `defines`
  /// (lines of "#define NAME") goes in front of both sources to pick a shader variant.
  GLuint buildProgram(const char* vertex, const char* fragment, const char* what, const std::string& defines = {});

  GlMeshView mesh(const Mesh& m);
  GLuint texture(const Texture& t);
  GlTarget target(const RenderTexture& t);
  GLuint whiteTexture() const { return white_; }

  /// Off-screen buffer of the given size for screenshots (kept between calls).
  GlTarget screenshotTarget(int width, int height);
  /// The texture the 3D view is copied into when it is drawn below the window's resolution
  /// (colour only; kept, and made again when its size changes). Returns its GL name.
  GLuint sceneCopy(int width, int height);
  /// Off-screen buffer the UI is drawn into before it is laid over the frame.
  GlTarget uiLayerTarget(int width, int height);

  /// Depth map for the sun's shadow.
  GLuint shadowFramebuffer() const { return shadowFbo_; }
  GLuint shadowTexture() const { return shadowTex_; }
  int shadowSize() const { return shadowSize_; }

  /// A vertex array with no buffers, for draws that make their vertices in the shader.
  GLuint emptyVertexArray() const { return emptyVao_; }

 private:
  template <class R>
  R* resourceFor(std::unique_ptr<GpuResource>& slot);
  // A colour buffer with depth that is kept and rebuilt when its size changes.
  struct OwnedTarget {
    GlTarget target;
    GLuint depth = 0;
  };
  GlTarget sized(OwnedTarget& t, int width, int height, bool withDepth = true);
  /// Levels 1 and down of the bound texture, made from `t`'s pixels.
  void uploadMipLevels(const Texture& t);
  void freeTarget(OwnedTarget& t);

  std::shared_ptr<const GlApi> gl_;
  GLuint white_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 1024;
  GLuint emptyVao_ = 0;
  OwnedTarget screenshot_;
  GlTarget sceneCopy_;
  OwnedTarget uiLayer_;
  std::vector<std::uint8_t> mipScratch_[2];  // the level being made and the one it is made from
};

}  // namespace hauler
