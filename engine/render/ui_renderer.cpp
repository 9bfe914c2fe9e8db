#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_texture.h"
#include "engine/render/shaders.h"
#include "engine/render/texture.h"

namespace hauler {

namespace {
constexpr int kFloatsPerVertex = 8;  // x, y, u, v, r, g, b, a

bool opaqueWhite(const std::uint8_t* rgba, int w, int x, int y) {
  const std::uint8_t* p = rgba + (static_cast<std::ptrdiff_t>(y) * w + x) * 4;
  return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
}

// The largest square around the middle of the picture whose texels are all opaque white, as
// a uv rect kept one texel inside it (linear filtering reads the neighbours) and made the
// same from both vertical directions; (1, 1, 0, 0) when there is none.
Vec4 solidCore(const std::uint8_t* rgba, int w, int h) {
  const Vec4 none{1, 1, 0, 0};
  if (w <= 0 || h <= 0) return none;
  bool all = true;
  for (int y = 0; y < h && all; ++y)
    for (int x = 0; x < w && all; ++x) all = opaqueWhite(rgba, w, x, y);
  if (all) return {0, 0, 1, 1};  // clamped at the edges, so every uv reads white
  const int cx = w / 2, cy = h / 2;
  int k = -1;  // half-size of the white square found so far
  for (int n = 0; cx - n >= 0 && cy - n >= 0 && cx + n < w && cy + n < h; ++n) {
    bool ring = true;
    for (int i = -n; i <= n && ring; ++i)
      ring = opaqueWhite(rgba, w, cx + i, cy - n) && opaqueWhite(rgba, w, cx + i, cy + n) &&
             opaqueWhite(rgba, w, cx - n, cy + i) && opaqueWhite(rgba, w, cx + n, cy + i);
    if (!ring) break;
    k = n;
  }
  if (k < 1) return none;
  const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float u0 = static_cast<float>(cx - k + 1) / fw, u1 = static_cast<float>(cx + k) / fw;
  const float v0 = static_cast<float>(cy - k + 1) / fh, v1 = static_cast<float>(cy + k) / fh;
  return {u0, std::max(v0, 1 - v1), u1, std::min(v1, 1 - v0)};
}

bool inside(const Vec4& uv, const Vec4& core) {
  const float u0 = std::min(uv.x, uv.z), u1 = std::max(uv.x, uv.z);
  const float v0 = std::min(uv.y, uv.w), v1 = std::max(uv.y, uv.w);
  return u0 >= core.x && u1 <= core.z && v0 >= core.y && v1 <= core.w;
}

// True when the quad is an upright rectangle whose uv span covers as many texels as it
// covers pixels, so every pixel centre falls inside one texel.
bool oneTexelPerPixel(const Vec2 c[4], const Vec4& uv, Vec2 textureSize) {
  constexpr float kTolerance = 0.01f;  // pixels
  const bool upright = std::abs(c[0].x - c[1].x) < kTolerance && std::abs(c[2].x - c[3].x) < kTolerance &&
                       std::abs(c[1].y - c[2].y) < kTolerance && std::abs(c[0].y - c[3].y) < kTolerance;
  if (!upright) return false;
  const float width = c[2].x - c[1].x, height = c[0].y - c[1].y;
  const float texelsWide = (uv.z - uv.x) * textureSize.x, texelsHigh = (uv.w - uv.y) * textureSize.y;
  return std::abs(width - texelsWide) < kTolerance && std::abs(height - texelsHigh) < kTolerance;
}

// The shift (in uv) along one axis that puts every pixel centre of a one-texel-a-pixel span
// on the centre of the texel nearest sampling would pick there, so filtered sampling reads
// that texel alone. `edge` is the span's first pixel edge, `texel` the texel coordinate there,
// `step` +1 or -1 texel a pixel.
float texelCentreShift(float edge, float texel, float step, float size) {
  const float firstCentre = std::floor(edge) + 0.5f;
  const float s = texel + (firstCentre - edge) * step;
  return (0.5f - (s - std::floor(s))) / size;
}

// `uv` moved so that a quad shown at its texture's own size samples whole texels: filtering
// then changes nothing, and the quad shares the sampler state of every other quad.
Vec4 onTexelCentres(const Vec2 c[4], Vec4 uv, Vec2 size) {
  const float du = texelCentreShift(c[1].x, uv.x * size.x, (uv.z - uv.x) * size.x / (c[2].x - c[1].x), size.x);
  const float dv = texelCentreShift(c[1].y, uv.y * size.y, (uv.w - uv.y) * size.y / (c[0].y - c[1].y), size.y);
  return {uv.x + du, uv.y + dv, uv.z + du, uv.w + dv};
}

}  // namespace

UiRenderer::UiRenderer(RenderBackend& backend) : backend_(backend) {
  const GlApi& gl = backend_.gl();
  program_ = backend_.buildProgram(shaders::kUiVertex, shaders::kUiFragment, "UI");
  uScreen_ = gl.getUniformLocation(program_, "uScreen");
  uTex_ = gl.getUniformLocation(program_, "uTex");
  copyProgram_ = backend_.buildProgram(shaders::kUiVertex, shaders::kUiFragment, "UI layer", "#define COPY\n");
  uCopyScreen_ = gl.getUniformLocation(copyProgram_, "uScreen");
  uCopyTex_ = gl.getUniformLocation(copyProgram_, "uTex");
  gl.genVertexArrays(1, &vao_);
  gl.genBuffers(1, &vbo_);
  gl.bindVertexArray(vao_);
  gl.bindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl.enableVertexAttribArray(1);
  gl.vertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  gl.enableVertexAttribArray(2);
  gl.vertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  gl.bindVertexArray(0);
  // One program, one sampler state and one texture format for every quad (plain ones read
  // the white texture): the software driver builds a pipeline for each program, sampler state
  // and texture format a frame draws with, at 30-70 ms each when its cache is empty.
  gl.genSamplers(1, &sampler_);
  gl.samplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.samplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.samplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.samplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  quads_.reserve(1024);
  layerQuads_.reserve(1024);
  frameQuads_.reserve(1024);
  coverRects_.reserve(256);
  redrawRects_.reserve(256);
  changedTextures_.reserve(64);
  clips_.reserve(64);
  clipStack_.reserve(64);
  vertices_.reserve(1024 * 6 * kFloatsPerVertex);
}

UiRenderer::~UiRenderer() {
  const GlApi& gl = backend_.gl();
  for (GLuint t : glTextures_)
    if (t) gl.deleteTextures(1, &t);
  gl.deleteSamplers(1, &sampler_);
  gl.deleteBuffers(1, &vbo_);
  gl.deleteVertexArrays(1, &vao_);
  gl.deleteProgram(program_);
  gl.deleteProgram(copyProgram_);
}

TextureId UiRenderer::uploadTexture(const std::uint8_t* rgba, int w, int h) {
  const GlApi& gl = backend_.gl();
  GLuint t = 0;
  gl.genTextures(1, &t);
  gl.bindTexture(GL_TEXTURE_2D, t);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  auto free = std::find(glTextures_.begin(), glTextures_.end(), 0u);
  if (free == glTextures_.end()) {
    glTextures_.push_back(t);
    sizes_.push_back({});
    solidCores_.push_back({1, 1, 0, 0});
    free = glTextures_.end() - 1;
  } else {
    *free = t;
  }
  const auto id = static_cast<TextureId>(free - glTextures_.begin() + 1);
  updateTexture(id, rgba, w, h);
  return id;
}

void UiRenderer::updateTexture(TextureId id, const std::uint8_t* rgba, int w, int h) {
  if (id == 0 || id > glTextures_.size() || !glTextures_[id - 1]) {
    logError("UI texture ", id, " is not known; update skipped");
    return;
  }
  const GlApi& gl = backend_.gl();
  gl.bindTexture(GL_TEXTURE_2D, glTextures_[id - 1]);
  gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // White pictures too, so that they sample through the same pipeline as the others.
  gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  sizes_[id - 1] = {static_cast<float>(w), static_cast<float>(h)};
  solidCores_[id - 1] = solidCore(rgba, w, h);
  textureChanged(glTextures_[id - 1]);
}

void UiRenderer::textureChanged(std::uint32_t glTexture) {
  if (std::find(changedTextures_.begin(), changedTextures_.end(), glTexture) == changedTextures_.end())
    changedTextures_.push_back(glTexture);
}

bool UiRenderer::showsChangedTexture(const DrawnQuad& d) const {
  return std::find(changedTextures_.begin(), changedTextures_.end(), d.glTexture) != changedTextures_.end();
}

void UiRenderer::releaseTexture(TextureId id) {
  if (id == 0 || id > glTextures_.size() || !glTextures_[id - 1]) return;
  textureChanged(glTextures_[id - 1]);  // the GL name may come back for other pixels
  backend_.gl().deleteTextures(1, &glTextures_[id - 1]);
  glTextures_[id - 1] = 0;
  sizes_[id - 1] = {};
  solidCores_[id - 1] = {1, 1, 0, 0};
}

Vec2 UiRenderer::textureSize(TextureId id) const {
  if (id == 0 || id > glTextures_.size() || !glTextures_[id - 1]) return {0, 0};
  return sizes_[id - 1];
}

void UiRenderer::beginSubmission() {
  if (!drawn_) return;
  quads_.clear();
  clips_.clear();
  clipStack_.clear();
  drawn_ = false;
}

void UiRenderer::submit(const Vec2 corners[4], std::uint32_t glTexture, Vec4 uv, Color color, bool live) {
  beginSubmission();
  Quad q;
  std::copy_n(corners, 4, q.corners);
  q.uv = uv;
  q.color = color;
  q.glTexture = glTexture;
  q.clip = clipStack_.empty() ? -1 : clipStack_.back();
  q.live = live;
  quads_.push_back(q);
}

void UiRenderer::drawQuad(const Vec2 corners[4], TextureId tex, Vec4 uvRect, Color color) {
  std::uint32_t gl = backend_.whiteTexture();
  if (tex != 0) {
    if (tex > glTextures_.size() || !glTextures_[tex - 1]) {
      logError("UI texture ", tex, " is not known; drawn as plain colour");
    } else if (!inside(uvRect, solidCores_[tex - 1])) {
      gl = glTextures_[tex - 1];
      if (oneTexelPerPixel(corners, uvRect, sizes_[tex - 1])) uvRect = onTexelCentres(corners, uvRect, sizes_[tex - 1]);
    }
  }
  submit(corners, gl, uvRect, color);
}

void UiRenderer::drawQuad(const Vec2 corners[4], const RenderTexture& tex, Vec4 uvRect, Color color) {
  // A camera's picture has its first row at the bottom.
  submit(corners, backend_.target(tex).colorTexture, {uvRect.x, 1 - uvRect.y, uvRect.z, 1 - uvRect.w}, color, true);
}

void UiRenderer::drawQuad(const Vec2 corners[4], const Texture& tex, Vec4 uvRect, Color color) {
  submit(corners, backend_.texture(tex), uvRect, color, true);
}

void UiRenderer::drawRect(float x, float y, float w, float h, TextureId tex, Color color, Vec4 uvRect) {
  const Vec2 corners[4] = {{x, y + h}, {x, y}, {x + w, y}, {x + w, y + h}};
  drawQuad(corners, tex, uvRect, color);
}

void UiRenderer::pushClipRect(ClipRect rect) {
  beginSubmission();
  if (!clipStack_.empty()) {
    const ClipRect& outer = clips_[static_cast<std::size_t>(clipStack_.back())];
    const float x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
    const float x1 = std::min(rect.x + rect.width, outer.x + outer.width);
    const float y1 = std::min(rect.y + rect.height, outer.y + outer.height);
    rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(rect);
  clipStack_.push_back(static_cast<int>(clips_.size() - 1));
}

void UiRenderer::popClipRect() {
  if (clipStack_.empty()) {
    logWarning("UI clip rectangle popped more often than pushed");
    return;
  }
  clipStack_.pop_back();
}

PixelRect UiRenderer::clipOf(const Quad& q, int width, int height) const {
  const PixelRect screen{0, 0, width, height};
  if (q.clip < 0) return screen;
  const ClipRect& c = clips_[static_cast<std::size_t>(q.clip)];
  const Vec2 corners[4] = {{c.x, c.y + c.height}, {c.x, c.y}, {c.x + c.width, c.y}, {c.x + c.width, c.y + c.height}};
  return pixelBounds(corners, screen);
}

void UiRenderer::opaqueRects(int width, int height, std::vector<PixelRect>& out) const {
  out.clear();
  const PixelRect screen{0, 0, width, height};
  for (const Quad& q : quads_) {
    if (q.color.a < 1.0f || q.glTexture != backend_.whiteTexture()) continue;
    const Vec2* c = q.corners;  // bottom-left, top-left, top-right, bottom-right
    if (c[0].x != c[1].x || c[2].x != c[3].x || c[1].y != c[2].y || c[0].y != c[3].y) continue;
    // Only pixels the quad covers whole.
    const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    const float y0 = std::min(c[0].y, c[1].y), y1 = std::max(c[0].y, c[1].y);
    auto toInt = [](float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); };
    const PixelRect r{toInt(std::ceil(x0)), toInt(std::ceil(y0)), toInt(std::floor(x1)), toInt(std::floor(y1))};
    const PixelRect inside = r.intersect(clipOf(q, width, height)).intersect(screen);
    if (!inside.empty()) out.push_back(inside);
  }
}

void UiRenderer::changedAreas(int width, int height, std::vector<PixelRect>& out) {
  out.clear();
  frameQuads_.clear();
  for (const Quad& q : quads_) {
    DrawnQuad d;
    std::copy_n(q.corners, 4, d.corners);
    d.uv = q.uv;
    d.color = q.color;
    d.glTexture = q.glTexture;
    d.clip = clipOf(q, width, height);
    frameQuads_.push_back(d);
  }
  const PixelRect screen{0, 0, width, height};
  if (layerStale_ || width != layerWidth_ || height != layerHeight_) {
    out.push_back(screen);
    return;
  }
  changed_.reset(width, height);
  auto bounds = [&](const DrawnQuad& d) { return pixelBounds(d.corners, screen).intersect(d.clip); };
  const std::size_t n = std::max(frameQuads_.size(), layerQuads_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool inFrame = i < frameQuads_.size(), inLayer = i < layerQuads_.size();
    if (inFrame && inLayer && frameQuads_[i] == layerQuads_[i] && !quads_[i].live &&
        !showsChangedTexture(frameQuads_[i]))
      continue;
    if (inFrame) changed_.mark(bounds(frameQuads_[i]));
    if (inLayer) changed_.mark(bounds(layerQuads_[i]));
  }
  changed_.rects(out);
  int area = 0;
  for (const PixelRect& r : out) area += r.area();
  // Redrawing most of the screen in pieces costs more than redrawing it whole.
  if (area * 2 > screen.area()) {
    out.clear();
    out.push_back(screen);
  }
}

void UiRenderer::render(std::uint32_t framebuffer, int width, int height) {
  drawn_ = true;
  changedAreas(width, height, redrawRects_);
  changedTextures_.clear();
  lastRedrawn_ = 0;
  for (const PixelRect& r : redrawRects_) lastRedrawn_ += r.area();
  if (!redrawRects_.empty()) {
    drawQuadsInto(redrawRects_, width, height);
    layerQuads_.swap(frameQuads_);
    layerWidth_ = width;
    layerHeight_ = height;
    layerStale_ = false;
    cover_.reset(width, height);
    const PixelRect screen{0, 0, width, height};
    for (const DrawnQuad& d : layerQuads_)
      if (d.color.a > 0) cover_.mark(pixelBounds(d.corners, screen).intersect(d.clip));
    cover_.rects(coverRects_);
  }
  composite(framebuffer, width, height);
}

void UiRenderer::drawQuadsInto(const std::vector<PixelRect>& areas, int width, int height) {
  const GlApi& gl = backend_.gl();
  const GlTarget layer = backend_.uiLayerTarget(width, height);
  vertices_.clear();
  for (const Quad& q : quads_) {
    // Corner order is bottom-left, top-left, top-right, bottom-right.
    const Vec2 uv[4] = {{q.uv.x, q.uv.w}, {q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}};
    for (int k : {0, 1, 2, 0, 2, 3})
      vertices_.insert(vertices_.end(),
                       {q.corners[k].x, q.corners[k].y, uv[k].x, uv[k].y, q.color.r, q.color.g, q.color.b, q.color.a});
  }
  auto scissor = [&](const PixelRect& r) { gl.scissor(r.x0, height - r.y1, r.x1 - r.x0, r.y1 - r.y0); };
  gl.bindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
  gl.viewport(0, 0, width, height);
  gl.disable(GL_DEPTH_TEST);
  gl.depthMask(GL_FALSE);
  gl.disable(GL_CULL_FACE);
  gl.enable(GL_SCISSOR_TEST);
  gl.clearColor(0, 0, 0, 0);
  for (const PixelRect& area : areas) {
    scissor(area);
    gl.clear(GL_COLOR_BUFFER_BIT);
  }
  if (!quads_.empty()) {
    // Over a transparent layer the colour ends up premultiplied by its coverage, which is how
    // the layer is laid over the frame afterwards.
    gl.enable(GL_BLEND);
    gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.useProgram(program_);
    gl.uniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    gl.uniform1i(uTex_, 0);
    gl.activeTexture(GL_TEXTURE0);
    gl.bindSampler(0, sampler_);
    gl.bindVertexArray(vao_);
    gl.bindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                  GL_STREAM_DRAW);
    const PixelRect screen{0, 0, width, height};
    // Runs of quads with the same texture, sampling and clip go in one draw per changed area
    // they reach; the areas do not overlap, so each pixel still sees the quads in order.
    std::size_t start = 0;
    while (start < quads_.size()) {
      const DrawnQuad& first = frameQuads_[start];
      PixelRect reach = pixelBounds(first.corners, screen);
      std::size_t end = start + 1;
      while (end < quads_.size() && quads_[end].glTexture == quads_[start].glTexture &&
             quads_[end].clip == quads_[start].clip) {
        reach.unite(pixelBounds(frameQuads_[end].corners, screen));
        ++end;
      }
      bool bound = false;
      for (const PixelRect& area : areas) {
        if (reach.intersect(first.clip).intersect(area).empty()) continue;
        if (!bound) {
          bound = true;
          gl.bindTexture(GL_TEXTURE_2D, quads_[start].glTexture);
        }
        scissor(first.clip.intersect(area));
        gl.drawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
      }
      start = end;
    }
    gl.bindSampler(0, 0);  // the 3D pass uses each texture's own filtering
    gl.bindVertexArray(0);
  }
  gl.disable(GL_SCISSOR_TEST);
  gl.disable(GL_BLEND);
  gl.depthMask(GL_TRUE);
}

void UiRenderer::composite(std::uint32_t framebuffer, int width, int height) {
  const GlApi& gl = backend_.gl();
  gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (coverRects_.empty()) return;
  vertices_.clear();
  for (const PixelRect& r : coverRects_) {
    const auto x0 = static_cast<float>(r.x0), y0 = static_cast<float>(r.y0);
    const auto x1 = static_cast<float>(r.x1), y1 = static_cast<float>(r.y1);
    const Vec2 corners[4] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
    // Each corner carries its own texel address in the layer (rows counted from the bottom,
    // as GL stores them), so the copy never depends on how a framebuffer reports positions.
    const auto h = static_cast<float>(height);
    for (int k : {0, 1, 2, 0, 2, 3})
      vertices_.insert(vertices_.end(), {corners[k].x, corners[k].y, corners[k].x, h - corners[k].y, 1, 1, 1, 1});
  }
  gl.viewport(0, 0, width, height);
  gl.disable(GL_DEPTH_TEST);
  gl.depthMask(GL_FALSE);
  gl.disable(GL_CULL_FACE);
  gl.enable(GL_BLEND);
  gl.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.useProgram(copyProgram_);
  gl.uniform2f(uCopyScreen_, static_cast<float>(width), static_cast<float>(height));
  gl.uniform1i(uCopyTex_, 0);
  gl.activeTexture(GL_TEXTURE0);
  gl.bindTexture(GL_TEXTURE_2D, backend_.uiLayerTarget(width, height).colorTexture);
  gl.bindVertexArray(vao_);
  gl.bindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                GL_STREAM_DRAW);
  gl.drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(coverRects_.size() * 6));
  gl.bindVertexArray(0);
  gl.disable(GL_BLEND);
  gl.depthMask(GL_TRUE);
}

}  // namespace hauler
