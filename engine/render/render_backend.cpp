/*
 * Makes GL objects for meshes, textures and render textures when they are first asked for, and
 * owns the buffers shared by the whole frame. The asset calls go through resourceFor(), which
 * keeps the GPU copy in the asset's own slot and replaces one that belongs to another function
 * table. For meshes and textures a version number then decides whether the data is uploaded again.
 * Screenshot and UI buffers go through sized(), which rebuilds them when the size changes. Shader
 * and framebuffer failures are thrown as RenderError. Bindings are not restored, so callers bind
 * what they need after each call.
 */
#include "engine/render/render_backend.h"

#include <algorithm>
#include <vector>

#include "engine/render/gpu_resource.h"
#include "engine/render/mesh.h"
#include "engine/render/mip_levels.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace hauler {

namespace {

// The bound 2D texture is read smoothly and never repeats past its edges: targets, copies
// and the shadow map.
void filterLinearClamped(const GlApi& gl) {
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// GPU copies hold the function table weakly: once the window is gone they skip deletion,
// and a copy made by another context is recognised and replaced.
struct GlResource : GpuResource {
  std::weak_ptr<const GlApi> owner;
};

// A name of 0 means not made yet, or no paint. GL ignores 0 in its delete calls, so the destructor
// needs no checks for a copy that was never filled.
struct GlMesh : GlResource {
  GLuint vao = 0, vbo = 0, ibo = 0, paint = 0;
  GLsizei count = 0;
  GLenum indexType = GL_UNSIGNED_INT;
  ~GlMesh() override {
    if (auto gl = owner.lock()) {
      gl->deleteBuffers(1, &vbo);
      gl->deleteBuffers(1, &paint);
      gl->deleteBuffers(1, &ibo);
      gl->deleteVertexArrays(1, &vao);
    }
  }
};

struct GlTexture : GlResource {
  GLuint id = 0;
  ~GlTexture() override {
    if (auto gl = owner.lock()) gl->deleteTextures(1, &id);
  }
};

struct GlRenderTarget : GlResource {
  GlTarget target;
  GLuint depth = 0;
  ~GlRenderTarget() override {
    if (auto gl = owner.lock()) {
      gl->deleteFramebuffers(1, &target.framebuffer);
      gl->deleteTextures(1, &target.colorTexture);
      gl->deleteRenderbuffers(1, &depth);
    }
  }
};

GLuint compile(const GlApi& gl, GLenum type, const char* body, const char* what, const std::string& defines) {
  const GLuint s = gl.createShader(type);
  // GLSL wants the version line ahead of everything else, so the defines go between it and the
  // body.
  const char* parts[3] = {gl.versionLine(), defines.c_str(), body};
  gl.shaderSource(s, 3, parts, nullptr);
  gl.compileShader(s);
  GLint ok = 0;
  gl.getShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.getShaderInfoLog(s, sizeof log, nullptr, log);
    // The log is read before the shader goes, and the shader goes before the throw, so a failed
    // compile leaves no GL object behind.
    gl.deleteShader(s);
    throw RenderError(std::string("the ") + what + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader does not compile: " + log);
  }
  return s;
}

// `withDepth` false leaves out the depth buffer (the UI layer is drawn in order, untested).
void makeColorTarget(const GlApi& gl, GlTarget& t, GLuint& depth, int w, int h, bool withDepth = true) {
  t.width = w;
  t.height = h;
  gl.genTextures(1, &t.colorTexture);
  gl.bindTexture(GL_TEXTURE_2D, t.colorTexture);
  // Null pixels reserve the storage only; the contents are undefined until something is drawn or
  // cleared.
  gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mip levels, and a texture without them could not be
  // sampled until this sets a plain linear one.
  filterLinearClamped(gl);
  if (withDepth) {
    gl.genRenderbuffers(1, &depth);
    gl.bindRenderbuffer(GL_RENDERBUFFER, depth);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  }
  gl.genFramebuffers(1, &t.framebuffer);
  gl.bindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colorTexture, 0);
  if (withDepth) gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
  // The status is read while the framebuffer is bound, then the window's is bound again on both
  // paths, so callers must bind the returned target themselves.
  gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw RenderError("off-screen buffer " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
}

}  // namespace

RenderBackend::RenderBackend(std::shared_ptr<const GlApi> gl) : gl_(std::move(gl)) {
  const GlApi& g = *gl_;
  const std::uint8_t white[4] = {255, 255, 255, 255};
  g.genTextures(1, &white_);
  g.bindTexture(GL_TEXTURE_2D, white_);
  // A single opaque white texel: multiplying a colour by it changes nothing.
  g.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // With no mip levels uploaded, the default minifying filter would leave this texture incomplete.
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  g.genTextures(1, &shadowTex_);
  g.bindTexture(GL_TEXTURE_2D, shadowTex_);
  g.texImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  filterLinearClamped(g);
  // Lookups through a shadow sampler return a comparison instead of a depth: 1 where the reference
  // is at most the stored depth, else 0. With the linear filter GL may blend neighbouring results,
  // which softens the edge.
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  g.genFramebuffers(1, &shadowFbo_);
  g.bindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  g.framebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // Only depth is attached, so colour drawing and reading are switched off; older desktop GL calls
  // the framebuffer incomplete otherwise.
  const GLenum none = GL_NONE;
  g.drawBuffers(1, &none);
  g.readBuffer(GL_NONE);
  const GLenum status = g.checkFramebufferStatus(GL_FRAMEBUFFER);
  g.bindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) throw RenderError("the shadow map buffer is incomplete");

  // Core profile GL refuses to draw without a vertex array bound, even when the shader makes the
  // vertices.
  g.genVertexArrays(1, &emptyVao_);
}

// Frees only what the backend itself made. Copies of meshes, textures and render textures belong
// to their assets' slots and are deleted with them, or skipped if the function table is gone by
// then.
RenderBackend::~RenderBackend() {
  const GlApi& g = *gl_;
  g.deleteTextures(1, &white_);
  g.deleteTextures(1, &shadowTex_);
  g.deleteFramebuffers(1, &shadowFbo_);
  g.deleteVertexArrays(1, &emptyVao_);
  freeTarget(screenshot_);
  // This copy is a bare texture with no framebuffer, the mark freeTarget() goes by, so it is
  // deleted directly.
  g.deleteTextures(1, &sceneCopy_.colorTexture);
  freeTarget(uiLayer_);
}

void RenderBackend::freeTarget(OwnedTarget& t) {
  // The framebuffer name tells whether the target exists. Resetting the struct at the end makes a
  // second call do nothing and lets sized() build anew.
  if (!t.target.framebuffer) return;
  gl_->deleteFramebuffers(1, &t.target.framebuffer);
  gl_->deleteTextures(1, &t.target.colorTexture);
  gl_->deleteRenderbuffers(1, &t.depth);
  t = {};
}

// Asking for 1280×720 after 1920×1080 frees the old buffer and makes another, so names from
// earlier calls are dead after a size change. `withDepth` is read only when building, so each
// owner must pass the same value every time.
GlTarget RenderBackend::sized(OwnedTarget& t, int width, int height, bool withDepth) {
  if (t.target.framebuffer && (t.target.width != width || t.target.height != height)) freeTarget(t);
  if (!t.target.framebuffer) makeColorTarget(*gl_, t.target, t.depth, width, height, withDepth);
  return t.target;
}

GLuint RenderBackend::buildProgram(const char* vertex, const char* fragment, const char* what,
                                   const std::string& defines) {
  const GlApi& g = *gl_;
  const GLuint vs = compile(g, GL_VERTEX_SHADER, vertex, what, defines);
  GLuint fs = 0;
  try {
    fs = compile(g, GL_FRAGMENT_SHADER, fragment, what, defines);
  } catch (...) {
    // The vertex shader already exists when the fragment shader fails, so it is deleted before the
    // error goes on.
    g.deleteShader(vs);
    throw;
  }
  const GLuint p = g.createProgram();
  g.attachShader(p, vs);
  g.attachShader(p, fs);
  g.linkProgram(p);
  // GL only marks attached shaders for deletion; they last as long as the program, so this suits
  // both the linked and the failed case.
  g.deleteShader(vs);
  g.deleteShader(fs);
  GLint ok = 0;
  g.getProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    g.getProgramInfoLog(p, sizeof log, nullptr, log);
    g.deleteProgram(p);
    throw RenderError(std::string("the ") + what + " shaders do not link: " + log);
  }
  return p;
}

template <class R>
R* RenderBackend::resourceFor(std::unique_ptr<GpuResource>& slot) {
  auto* r = dynamic_cast<R*>(slot.get());
  // An expired owner locks to null, which never equals gl_, so a copy from a closed window is
  // replaced just like one from another live context.
  if (!r || r->owner.lock() != gl_) {
    auto fresh = std::make_unique<R>();
    fresh->owner = gl_;
    r = fresh.get();
    // Assigning destroys the old copy, whose destructor deletes its names through its own table if
    // that still exists. `r` stays valid because the move hands over the pointer, not the object.
    slot = std::move(fresh);
  }
  return r;
}

namespace {

// Colour in attribute 3 and glow with highlight in attribute 4, each four normalised bytes;
// a mesh that lost its paint gives its buffer back.
void uploadPaint(const GlApi& g, GlMesh& r, const Mesh& m) {
  // Attribute settings are recorded in the bound vertex array, so mesh() must have bound this
  // mesh's one before calling.
  if (m.paint().empty()) {
    if (r.paint) g.deleteBuffers(1, &r.paint);
    // Zero makes mesh() report the mesh as unpainted and lets a later paint generate a new buffer.
    r.paint = 0;
    g.disableVertexAttribArray(3);
    g.disableVertexAttribArray(4);
    return;
  }
  if (!r.paint) g.genBuffers(1, &r.paint);
  g.bindBuffer(GL_ARRAY_BUFFER, r.paint);
  g.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.paint().size() * sizeof(VertexPaint)), m.paint().data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(VertexPaint);
  // The offsets rely on unpadded bytes: colour in 0 to 3, glow in 4 to 6, highlight in 7.
  // Reordering VertexPaint's fields would pass this check but mix up the attributes.
  static_assert(stride == 8);
  g.enableVertexAttribArray(3);
  g.vertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, nullptr);
  g.enableVertexAttribArray(4);
  g.vertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(4));
}

// Into the bound element buffer; the driver keeps its copy for as long as the mesh is drawn,
// so meshes whose vertices 16 bits can number (nearly all) store half the bytes.
GLenum uploadIndices(const GlApi& g, const Mesh& m) {
  const std::vector<std::uint32_t>& indices = m.indices();
  // With 65,536 vertices the highest index is 65,535, the largest 16 bits can hold; one vertex
  // more needs 32.
  if (m.positions().size() > 65536) {
    g.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    return GL_UNSIGNED_INT;
  }
  const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
  g.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)), narrow.data(),
               GL_STATIC_DRAW);
  return GL_UNSIGNED_SHORT;
}

}  // namespace

GlMeshView RenderBackend::mesh(const Mesh& m) {
  const GlApi& g = *gl_;
  auto* r = resourceFor<GlMesh>(m.gpu);
  if (r->uploadedVersion != m.version()) {
    // The names are made once and kept when a changed mesh is uploaded again; only the buffers'
    // contents are replaced.
    if (!r->vao) {
      g.genVertexArrays(1, &r->vao);
      g.genBuffers(1, &r->vbo);
      g.genBuffers(1, &r->ibo);
    }
    std::vector<float> data;
    data.reserve(m.positions().size() * 8);
    // Each vertex becomes 8 floats, 32 bytes: position at byte 0, normal at 12, uv at 24. Normals
    // and uvs are read by the position's index, so both must be as long as positions().
    for (std::size_t i = 0; i < m.positions().size(); ++i) {
      const Vec3& p = m.positions()[i];
      const Vec3& n = m.normals()[i];
      const Vec2& t = m.uvs()[i];
      data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    g.bindVertexArray(r->vao);
    g.bindBuffer(GL_ARRAY_BUFFER, r->vbo);
    g.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so the array has to be bound first
    // for draws to find these indices.
    g.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->ibo);
    r->indexType = uploadIndices(g, m);
    const GLsizei stride = 8 * sizeof(float);
    g.enableVertexAttribArray(0);
    g.vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    g.enableVertexAttribArray(1);
    g.vertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    g.enableVertexAttribArray(2);
    g.vertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    uploadPaint(g, *r, m);
    // Unbinding keeps later element buffer and attribute calls from changing this mesh's array.
    g.bindVertexArray(0);
    // The count is kept here because the CPU indices may be released just below, while later calls
    // still return it.
    r->count = static_cast<GLsizei>(m.indices().size());
    r->uploadedVersion = m.version();
    // A released mesh met by a new context has nothing left to upload and draws nothing.
    if (m.releasesAfterUpload()) m.releaseCpuData();
  }
  return {r->vao, r->count, r->indexType, r->paint != 0};
}

void RenderBackend::uploadMipLevels(const Texture& t) {
  const GlApi& g = *gl_;
  const std::uint8_t* level = t.pixels().data();
  int w = t.width(), h = t.height();
  // Runs down to 1×1, since mipmap filters need the full chain: 5×2 gives 2×1, then 1×1. A 1×1
  // texture adds no levels.
  for (int n = 1; w > 1 || h > 1; ++n) {
    // Odd levels go to one buffer and even ones to the other, so halveRgba() never writes over the
    // level it reads.
    std::vector<std::uint8_t>& next = mipScratch_[n % 2];
    halveRgba(level, w, h, next);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    g.texImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    level = next.data();
  }
}

GLuint RenderBackend::texture(const Texture& t) {
  const GlApi& g = *gl_;
  auto* r = resourceFor<GlTexture>(t.gpu);
  // An up-to-date texture is returned without being bound, so callers bind the name themselves.
  // Filter and wrap are set only along with the pixels, so a change to them reaches GL with the
  // next version.
  if (r->uploadedVersion != t.version()) {
    if (!r->id) g.genTextures(1, &r->id);
    g.bindTexture(GL_TEXTURE_2D, r->id);
    g.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    const bool linear = t.filter != TextureFilter::Nearest;
    if (linear) uploadMipLevels(t);
    // Linear blends the two nearest mip levels, Bilinear picks one of them, and Nearest reads the
    // full image, which is why it gets no levels.
    const GLint minFilter = t.filter == TextureFilter::Linear     ? GL_LINEAR_MIPMAP_LINEAR
                            : t.filter == TextureFilter::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                                  : GL_NEAREST;
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    // Magnifying has no mipmap modes, so both smooth filters share GL_LINEAR here.
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    r->uploadedVersion = t.version();
  }
  return r->id;
}

GlTarget RenderBackend::target(const RenderTexture& t) {
  auto* r = resourceFor<GlRenderTarget>(t.gpu);
  // The size is read only when the buffer is made, and no version is checked: drawing fills it,
  // not an upload.
  if (!r->target.framebuffer) makeColorTarget(*gl_, r->target, r->depth, t.width(), t.height());
  return r->target;
}

GlTarget RenderBackend::screenshotTarget(int width, int height) { return sized(screenshot_, width, height); }

GLuint RenderBackend::sceneCopy(int width, int height) {
  const GlApi& g = *gl_;
  if (sceneCopy_.colorTexture && sceneCopy_.width == width && sceneCopy_.height == height)
    return sceneCopy_.colorTexture;
  // A new size gives the same texture new storage, so unlike sized() the GL name stays valid; the
  // old picture is lost.
  if (!sceneCopy_.colorTexture) g.genTextures(1, &sceneCopy_.colorTexture);
  g.bindTexture(GL_TEXTURE_2D, sceneCopy_.colorTexture);
  // No alpha: a window without it may be copied into this in GLES as well.
  g.texImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  filterLinearClamped(g);
  sceneCopy_.width = width;
  sceneCopy_.height = height;
  return sceneCopy_.colorTexture;
}

// Without depth the renderbuffer name stays 0, which freeTarget() can pass to GL's delete call
// without effect.
GlTarget RenderBackend::uiLayerTarget(int width, int height) { return sized(uiLayer_, width, height, false); }

}  // namespace hauler
