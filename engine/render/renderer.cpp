#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/idle_memory.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/culling.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_texture.h"
#include "engine/render/shaders.h"
#include "engine/render/shadow_map_contents.h"
#include "engine/render/sky_material.h"
#include "engine/render/uniform_ring.h"
#include "engine/ui/immediate_gui.h"

namespace hauler {

// Bits of a surface shader variant (see shaders.h).
enum SceneVariant : unsigned {
  kTextured = 1,
  kShadowed = 2,
  kSpecular = 4,
  kUnlit = 8,
  kPainted = 16,
  kSceneVariants = 32,
};

struct SceneProgram {
  GLuint id = 0;
};

// Uniform block bindings of the surface and shadow programs.
constexpr GLuint kPassBinding = 0;
constexpr GLuint kDrawBinding = 1;

// The blocks as the shaders declare them (std140: matrices and vec4s need no padding).
struct PassBlock {
  Mat4 viewProj;
  Mat4 shadowMatrix;
  Vec4 cameraPos, sunDir, sunColor, ambientSky, ambientGround, fogColor, fog, shadowTexel;
};
struct DrawBlock {
  Mat4 model;
  Mat4 normalMatrix;
  Vec4 color, emission, texST, specular;
};
struct CasterBlock {
  Mat4 model;
};
static_assert(sizeof(PassBlock) == 256 && sizeof(DrawBlock) == 192 && sizeof(CasterBlock) == 64);

enum SkyVariant : unsigned {
  kSkySun = 1,
  kSkyTextured = 2,
  kSkyVariants = 4,
};

struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj, top, horizon, bottom, power, sunDir, sunColor, sunCos, tex, texBlend;
};

struct DepthProgram {
  GLuint id = 0;
  GLint viewProj;
};

// GL programs and per-frame scratch lists, reserved once so drawing allocates nothing.
struct RendererGl {
  SceneProgram scene[kSceneVariants];
  SkyProgram sky[kSkyVariants];
  DepthProgram depth;
  GLuint stretch = 0;
  GLint stretchTex = -1;
  std::vector<MeshRenderer*> visible;
  std::vector<std::pair<float, MeshRenderer*>> opaque;
  std::vector<std::pair<float, MeshRenderer*>> transparent;
  std::vector<MeshRenderer*> casters;
  /// What the shadow map holds, so an unchanged one is kept.
  ShadowMapContents shadowContents;
  /// Pixels of the 3D view (bottom-left origin) that solid UI hides this frame.
  std::vector<PixelRect> uiMask;
  /// Offset of each draw's block in the pass's uniform buffer, in draw order.
  std::vector<std::size_t> drawOffsets;
  std::shared_ptr<SkyMaterial> skyMaterial;
  Mat4 shadowMatrix{1};
  /// The volume the shadow map covers: a surface wholly outside it is lit everywhere.
  Frustum shadowBox{};
  bool shadowValid = false;
  /// The threaded software renderer, whose code generator is a library of its own.
  bool softwareDriver = false;
  /// Whether passes go to the driver in parts (see SubmitPacer).
  bool handOnInParts = false;
  /// The next surface (then sky) variant warmNextProgram looks at.
  unsigned nextWarm = 0;
  /// The next step of kPipelineOrder prepareNextPipeline takes, and the one-point triangles
  /// it draws with, laid out as every mesh is (with and without paint).
  std::size_t nextPipeline = 0;
  std::unique_ptr<Mesh> preparePlain, preparePainted;
  bool compilerReleased = false;
  /// The loaded files' code goes again after each frame until the level's cameras have all
  /// drawn (see warmUpAll); 0 until the level's first frame counts them.
  bool dropCodePending = false;
  int framesUntilDrop = 0;
  /// The copy and the stretch of a view drawn below full size have been drawn once.
  bool stretchPrepared = false;
  long framesDrawn = 0;
};

namespace {

// Hands the driver's queued drawing on in parts: the threaded software renderer sorts a
// pass's triangles into screen tiles on this thread and starts shading them only when the
// pass is handed on, so without this its threads wait for the whole pass to be sorted, and
// this thread then waits for them. About ten of the level's larger draws make one part. A
// GPU gains nothing from it (a tiled one may even store and reload its tiles at each part),
// so other drivers get no parts.
class SubmitPacer {
 public:
  SubmitPacer(const GlApi& gl, bool inParts) : gl_(gl), inParts_(inParts) {}
  void drew(long triangles) {
    queued_ += triangles;
    if (!inParts_ || queued_ < kTrianglesPerPart) return;
    gl_.flush();
    queued_ = 0;
  }

 private:
  static constexpr long kTrianglesPerPart = 4096;
  const GlApi& gl_;
  bool inParts_;
  long queued_ = 0;
};

template <class T>
void addUnique(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void removeItem(std::vector<T*>& list, T& item) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
}

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec4 rgb4(const Color& c) { return {c.r, c.g, c.b, 0}; }

/// Ties a program's uniform block to a binding; a block the compiler left out needs none.
void bindBlock(const GlApi& gl, GLuint program, const char* block, GLuint binding) {
  const GLuint index = gl.getUniformBlockIndex(program, block);
  if (index != GL_INVALID_INDEX) gl.uniformBlockBinding(program, index, binding);
}

std::string sceneDefines(unsigned variant) {
  std::string d;
  if (variant & kTextured) d += "#define TEXTURED\n";
  if (variant & kShadowed) d += "#define SHADOWS\n";
  if (variant & kSpecular) d += "#define SPECULAR\n";
  if (variant & kUnlit) d += "#define UNLIT\n";
  if (variant & kPainted) d += "#define PAINTED\n";
  return d;
}

bool validSceneVariant(unsigned variant) {
  // Unlit surfaces take no light, so no shadow and no highlight; painted ones are lit,
  // untextured and always have the highlight (its strength is per vertex).
  if (variant & kPainted) return !(variant & (kUnlit | kTextured)) && (variant & kSpecular);
  return !(variant & kUnlit) || !(variant & (kShadowed | kSpecular));
}

unsigned sceneVariantFor(const Material& m, bool shadowOn, bool painted) {
  if (m.unlit) return kUnlit | (m.mainTexture ? kTextured : 0u);
  unsigned v = m.mainTexture ? kTextured : 0u;
  if (shadowOn) v |= kShadowed;
  // A textured material ignores a mesh's paint.
  if (painted && !m.mainTexture) return v | kPainted | kSpecular;
  if (m.specular > 0) v |= kSpecular;
  return v;
}

const SceneProgram& sceneProgram(RenderBackend& backend, RendererGl& st, unsigned variant) {
  SceneProgram& s = st.scene[variant];
  if (s.id) return s;
  const GlApi& gl = backend.gl();
  s.id = backend.buildProgram(shaders::kLitVertex, shaders::kLitFragment, "surface",
                              sceneDefines(variant) + shaders::kSurfaceBlocks);
  bindBlock(gl, s.id, "Pass", kPassBinding);
  bindBlock(gl, s.id, "Draw", kDrawBinding);
  // Samplers stay on their units for good: the surface texture on 0, the shadow map on 1.
  GLint current = 0;
  gl.getIntegerv(GL_CURRENT_PROGRAM, &current);
  gl.useProgram(s.id);
  gl.uniform1i(gl.getUniformLocation(s.id, "uTex"), 0);
  gl.uniform1i(gl.getUniformLocation(s.id, "uShadowMap"), 1);
  gl.useProgram(static_cast<GLuint>(current));
  return s;
}

// What prepareNextPipeline readies, in turn: the shadow pass, the untextured surface
// variants a lit stage with painted trucks draws (painted, lit, unlit), the plain sky.
// Textured ones are left to their first frame: the pipeline depends on the texture's
// sampling as well, which a stand-in texture would not match.
struct PipelineStep {
  enum Kind { Shadow, Surface, Sky } kind;
  unsigned variant;
};
constexpr PipelineStep kPipelineOrder[] = {
    {PipelineStep::Shadow, 0},
    {PipelineStep::Surface, kPainted | kSpecular | kShadowed},
    {PipelineStep::Surface, kSpecular | kShadowed},
    {PipelineStep::Surface, kUnlit},
    {PipelineStep::Sky, 0},
};

const SkyProgram& skyProgram(RenderBackend& backend, RendererGl& st, unsigned variant) {
  SkyProgram& k = st.sky[variant];
  if (k.id) return k;
  std::string defines;
  if (variant & kSkySun) defines += "#define SUN\n";
  if (variant & kSkyTextured) defines += "#define TEXTURED\n";
  k.id = backend.buildProgram(shaders::kSkyVertex, shaders::kSkyFragment, "sky", defines);
  auto u = [&](const char* name) { return backend.gl().getUniformLocation(k.id, name); };
  k.invViewProj = u("uInvViewProj");
  k.top = u("uTop");
  k.horizon = u("uHorizon");
  k.bottom = u("uBottom");
  k.power = u("uPower");
  k.sunDir = u("uSunDir");
  k.sunColor = u("uSunColor");
  k.sunCos = u("uSunCos");
  k.tex = u("uTex");
  k.texBlend = u("uTexBlend");
  return k;
}

}  // namespace

Renderer::Renderer(Engine& engine, Platform& platform)
    : engine_(engine), platform_(platform), state_(std::make_unique<RendererGl>()) {
  RenderAssets::of(engine);  // so scene loading never adds it inside a subsystem hook
  backend_ = std::make_unique<RenderBackend>(platform.glShared());
  ui_ = std::make_unique<UiRenderer>(*backend_);
  uniforms_ = std::make_unique<UniformRing>(backend_->gl());
  const GlApi& gl = backend_->gl();

  // The surface and sky programs are built when a frame first draws with them, and the rest
  // behind the first frames (warmNextProgram), so the first frame waits only for its own.
  auto u = [&](GLuint p, const char* name) { return gl.getUniformLocation(p, name); };
  DepthProgram& d = state_->depth;
  d.id = backend_->buildProgram(shaders::kDepthVertex, shaders::kDepthFragment, "shadow");
  d.viewProj = u(d.id, "uViewProj");
  bindBlock(gl, d.id, "Caster", kDrawBinding);
  state_->stretch = backend_->buildProgram(shaders::kStretchVertex, shaders::kStretchFragment, "stretch");
  state_->stretchTex = u(state_->stretch, "uTex");
  const auto* driver = reinterpret_cast<const char*>(gl.getString(GL_RENDERER));
  state_->softwareDriver = driver && std::string_view(driver).find("llvmpipe") != std::string_view::npos;
  state_->handOnInParts = state_->softwareDriver;

  state_->visible.reserve(4096);
  state_->opaque.reserve(4096);
  state_->transparent.reserve(1024);
  state_->casters.reserve(4096);
  state_->drawOffsets.reserve(8192);
  state_->uiMask.reserve(256);
  meshRenderers_.reserve(4096);
  sortedCameras_.reserve(16);
  setSky(SkyMaterial::highway());

  // Components enabled before the renderer existed.
  engine_.forEachObject([this](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      if (!c->enabled() || c->isDestroyed() || !c->hasAwoken()) continue;
      if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) addMeshRenderer(*m);
      if (auto* cam = dynamic_cast<Camera*>(c.get())) addCamera(*cam);
      if (auto* l = dynamic_cast<Light*>(c.get())) addLight(*l);
    }
  });
  overlayListener_ = platform_.addEventListener([this](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) overlayVisible_ = !overlayVisible_;
    if (overlayReady_) ImGui_ImplSDL2_ProcessEvent(&e);
  });
  lastFrameCounter_ = SDL_GetPerformanceCounter();
}

Renderer::~Renderer() {
  platform_.removeEventListener(overlayListener_);
  if (overlayReady_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  for (MeshRenderer* m : meshRenderers_) m->rendererSlot = -1;
  const GlApi& gl = backend_->gl();
  for (const SceneProgram& s : state_->scene)
    if (s.id) gl.deleteProgram(s.id);
  for (const SkyProgram& k : state_->sky) gl.deleteProgram(k.id);
  gl.deleteProgram(state_->depth.id);
  gl.deleteProgram(state_->stretch);
  state_->preparePlain.reset();
  state_->preparePainted.reset();
  uniforms_.reset();
  ui_.reset();
  backend_.reset();
}

void Renderer::setSky(std::shared_ptr<SkyMaterial> sky) {
  state_->skyMaterial = sky ? std::move(sky) : SkyMaterial::highway();
  if (fog_.colorFromSky) fog_.color = state_->skyMaterial->fogColor();
}

const std::shared_ptr<SkyMaterial>& Renderer::sky() const { return state_->skyMaterial; }

UiRenderer& Renderer::ui() { return *ui_; }

void Renderer::addMeshRenderer(MeshRenderer& r) {
  if (r.rendererSlot >= 0) return;
  r.rendererSlot = static_cast<int>(meshRenderers_.size());
  meshRenderers_.push_back(&r);
}

void Renderer::removeMeshRenderer(MeshRenderer& r) {
  if (r.rendererSlot < 0) return;
  // Swap with the last so removal is constant time.
  const auto slot = static_cast<std::size_t>(r.rendererSlot);
  meshRenderers_[slot] = meshRenderers_.back();
  meshRenderers_[slot]->rendererSlot = r.rendererSlot;
  meshRenderers_.pop_back();
  r.rendererSlot = -1;
}

void Renderer::addCamera(Camera& c) { addUnique(cameras_, c); }
void Renderer::removeCamera(Camera& c) { removeItem(cameras_, c); }
void Renderer::addLight(Light& l) { addUnique(lights_, l); }
void Renderer::removeLight(Light& l) { removeItem(lights_, l); }

void Renderer::enablePassTimes() {
  if (!passTimes_) passTimes_ = std::make_unique<PassTimes>();
}

void Renderer::markPassStart() {
  if (!passTimes_) return;
  backend_->gl().finish();
  passStart_ = SDL_GetPerformanceCounter();
}

void Renderer::passDone(RenderPass pass) {
  if (!passTimes_) return;
  backend_->gl().finish();
  const std::uint64_t now = SDL_GetPerformanceCounter();
  passTimes_->add(pass, static_cast<double>(now - passStart_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  passStart_ = now;
}

void Renderer::beginFrame() {
  if (passTimes_ && platform_.lastSwapSeconds() > 0) passTimes_->add(RenderPass::Swap, platform_.lastSwapSeconds());
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds =
      static_cast<double>(now - lastFrameCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  frameStats_.add(seconds);
  resolution_.frameDone(seconds);
  lastFrameCounter_ = now;
}

void Renderer::render() {
  const SDL_Point size = platform_.screenSize();
  markPassStart();
  drawFrame(0, size.x, size.y);
  const GuiPass* pass = engine_.get<GuiPass>();
  overlayDrawn_ = overlayVisible_ || (pass && !pass->empty());
  if (overlayDrawn_) {
    drawOverlay();
    passDone(RenderPass::Overlay);
  }
  // Not in the first frame, which the player waits for; after the passes, so the pass
  // report books no compile time to any of them.
  if (state_->framesDrawn++ > 0) warmNextProgram();
  if (state_->dropCodePending) dropCodeWhileCamerasFirstDraw();
}

void Renderer::warmNextProgram() {
  // One program a frame, so no frame waits for many; a later scene's first frame then finds
  // its programs built.
  if (!buildNextProgram()) releaseCompilerTables();
}

void Renderer::warmUpAll() {
  const auto millisecondsSince = [](std::uint64_t from) {
    return static_cast<double>(SDL_GetPerformanceCounter() - from) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
  };
  const std::uint64_t began = SDL_GetPerformanceCounter();
  // The start-up's code and tables first, so that they and the compiler's code are not
  // resident at once: most of them never run again, and the software driver's code generator
  // runs again only for a program or a drawing state not drawn before.
  dropLoadedFilePages();
  int built = 0;
  while (buildNextProgram()) ++built;
  if (resolution_.automatic() && !state_->stretchPrepared) {
    // The scale may go down at any frame of the level: the copy and the stretch get their
    // pipelines now, with the programs, rather than with the first change of scale. Not in
    // the menu's first frame, which the player waits for.
    const SDL_Point size = platform_.screenSize();
    stretchView(0, size.x, size.y, 3, 3, false);
  }
  const double buildMs = millisecondsSince(began);
  const std::uint64_t released = SDL_GetPerformanceCounter();
  releaseCompilerTables();
  const std::size_t dropped = dropLoadedFilePages();
  logInfo("shaders: ", built, " built before the load in ", buildMs,
          " ms; the compiler's tables and the code and tables of the start-up (",
          static_cast<double>(dropped) / 1048576.0, " MiB mapped) let go in ", millisecondsSince(released), " ms");
  // The load's first frames still have the driver prepare the states they draw in for the
  // first time; what that brings back of the compiler goes again after them.
  state_->dropCodePending = true;
  state_->framesUntilDrop = 0;
}

bool Renderer::buildNextProgram() {
  RendererGl& st = *state_;
  constexpr unsigned kPrograms = unsigned{kSceneVariants} + unsigned{kSkyVariants};
  for (; st.nextWarm < kPrograms; ++st.nextWarm) {
    const unsigned v = st.nextWarm;
    if (v < kSceneVariants) {
      if (!validSceneVariant(v) || st.scene[v].id) continue;
      sceneProgram(*backend_, st, v);
    } else {
      if (st.sky[v - kSceneVariants].id) continue;
      skyProgram(*backend_, st, v - kSceneVariants);
    }
    ++st.nextWarm;
    return true;
  }
  return false;
}

void Renderer::releaseCompilerTables() {
  RendererGl& st = *state_;
  // Every program is built: the compiler's built-in function tables (megabytes the driver
  // keeps from the first compile) are not needed again unless a program is built later.
  if (!st.compilerReleased && backend_->gl().releaseShaderCompiler) backend_->gl().releaseShaderCompiler();
  st.compilerReleased = true;
}

const Mesh& Renderer::preparingMesh(bool painted) {
  std::unique_ptr<Mesh>& m = painted ? state_->preparePainted : state_->preparePlain;
  if (!m) {
    m = std::make_unique<Mesh>(std::vector<Vec3>(3, Vec3(0)), std::vector<Vec3>(3, kUp), std::vector<Vec2>(3, Vec2(0)),
                               std::vector<std::uint32_t>{0, 1, 2});
    if (painted) m->setPaint(std::vector<VertexPaint>(3));
  }
  return *m;
}

bool Renderer::prepareNextPipeline() {
  RendererGl& st = *state_;
  if (st.nextPipeline >= std::size(kPipelineOrder)) return false;
  const PipelineStep step = kPipelineOrder[st.nextPipeline++];
  const GlApi& gl = backend_->gl();
  // Each with the state its pass draws with, so the driver's pipeline is the one the pass
  // will look for; an empty scissor box keeps every pixel as it is.
  gl.enable(GL_SCISSOR_TEST);
  gl.scissor(0, 0, 0, 0);
  gl.enable(GL_DEPTH_TEST);
  gl.depthFunc(GL_LEQUAL);
  gl.disable(GL_BLEND);
  switch (step.kind) {
    case PipelineStep::Shadow:
      gl.bindFramebuffer(GL_FRAMEBUFFER, backend_->shadowFramebuffer());
      gl.depthMask(GL_TRUE);
      gl.disable(GL_CULL_FACE);
      gl.enable(GL_POLYGON_OFFSET_FILL);
      gl.polygonOffset(2.0f, 4.0f);
      gl.useProgram(st.depth.id);
      break;
    case PipelineStep::Surface:
      gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
      gl.depthMask(GL_TRUE);
      gl.enable(GL_CULL_FACE);
      gl.cullFace(GL_BACK);
      gl.frontFace(GL_CW);
      gl.activeTexture(GL_TEXTURE1);
      gl.bindTexture(GL_TEXTURE_2D, backend_->shadowTexture());
      gl.activeTexture(GL_TEXTURE0);
      gl.useProgram(sceneProgram(*backend_, st, step.variant).id);
      break;
    case PipelineStep::Sky:
      gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
      gl.depthMask(GL_FALSE);
      gl.disable(GL_CULL_FACE);
      gl.useProgram(skyProgram(*backend_, st, step.variant).id);
      break;
  }
  if (step.kind == PipelineStep::Sky) {
    gl.bindVertexArray(backend_->emptyVertexArray());
    gl.drawArrays(GL_TRIANGLES, 0, 3);
  } else {
    // The meshes' own vertex layout, so the driver's vertex stage is the one real draws use.
    const GlMeshView view = backend_->mesh(preparingMesh(step.variant & kPainted));
    gl.bindVertexArray(view.vao);
    gl.drawElements(GL_TRIANGLES, view.indexCount, view.indexType, nullptr);
  }
  // Back to the state a frame ends with.
  gl.bindVertexArray(0);
  gl.useProgram(0);
  gl.disable(GL_POLYGON_OFFSET_FILL);
  gl.disable(GL_SCISSOR_TEST);
  gl.disable(GL_DEPTH_TEST);
  gl.disable(GL_CULL_FACE);
  gl.depthMask(GL_TRUE);
  gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void Renderer::dropCodeWhileCamerasFirstDraw() {
  // Cameras that draw one frame in n (mirrors, the map) meet their drawing states in the
  // first n frames. What each of those frames brought back of the compiler, and of code that
  // runs once, goes after it, so that no two frames' worth is held at once; what the frames
  // run comes back from the file cache.
  RendererGl& st = *state_;
  if (st.framesUntilDrop == 0) {
    st.framesUntilDrop = 1;
    for (const Camera* c : cameras_) st.framesUntilDrop = std::max(st.framesUntilDrop, c->drawInterval);
  }
  dropLoadedFilePages();
  if (--st.framesUntilDrop == 0) st.dropCodePending = false;
}

void Renderer::drawFrame(unsigned targetFramebuffer, int width, int height) {
  const GlApi& gl = backend_->gl();
  stats_ = {};
  // Cameras by depth; insertion sort keeps equal depths in registration order.
  sortedCameras_.clear();
  const long frame = engine_.time().frameCount();
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled() || !c->takeDrawTurn(frame)) continue;
    auto at = std::upper_bound(sortedCameras_.begin(), sortedCameras_.end(), c,
                               [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    sortedCameras_.insert(at, c);
  }
  const Light* sun = nullptr;
  for (const Light* l : lights_)
    if (l->isActiveAndEnabled()) {
      sun = l;
      break;
    }

  gl.bindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  gl.viewport(0, 0, width, height);
  if (sortedCameras_.empty()) {
    // Nothing looks at the world: clear to the sky's horizon so the UI has a background.
    const Color c = state_->skyMaterial->horizonColor;
    gl.clearColor(c.r, c.g, c.b, 1);
    gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  state_->shadowValid = false;
  if (shadows_ && sun && sun->shadows) {
    const Camera* mainCam = nullptr;
    for (const Camera* c : sortedCameras_)
      if (!c->targetTexture && !c->orthographic && c->gameObject()->compareTag("MainCamera")) mainCam = c;
    if (!mainCam)
      for (const Camera* c : sortedCameras_)
        if (!c->targetTexture && !c->orthographic) mainCam = c;
    if (mainCam) {
      drawShadowMap(*mainCam, *sun);
      passDone(RenderPass::ShadowMap);
    }
  }

  drawScreenCameras(targetFramebuffer, width, height, sun);
  stats_.cameras = static_cast<int>(sortedCameras_.size());

  gl.bindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  stats_.uiQuads = static_cast<int>(ui_->quadCount());
  ui_->render(targetFramebuffer, width, height);
  passDone(RenderPass::UiLayer);
}

void Renderer::drawScreenCameras(unsigned targetFramebuffer, int width, int height, const Light* sun) {
  const float scale = resolution_.scale();
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  const bool anyOnScreen =
      std::any_of(sortedCameras_.begin(), sortedCameras_.end(), [](const Camera* c) { return !c->targetTexture; });
  const bool stretched = anyOnScreen && (sw != width || sh != height);
  maskUnderSolidUi(width, height, stretched ? sw : width, stretched ? sh : height);
  // Below full size the window's cameras draw into its bottom-left corner, which is then
  // copied out and stretched over the window: the view is drawn into the same colour and
  // depth buffers at every scale, so the software driver's pipelines for them (generated for
  // each set of formats a surface is drawn into) serve every scale. Cameras that render into
  // textures keep their own size.
  for (const Camera* c : sortedCameras_)
    drawCamera(*c, targetFramebuffer, stretched ? sw : width, stretched ? sh : height, sun);
  passDone(RenderPass::Cameras);
  if (stretched) {
    stretchView(targetFramebuffer, width, height, sw, sh);
    passDone(RenderPass::Stretch);
  }
}

void Renderer::stretchView(unsigned targetFramebuffer, int width, int height, int sw, int sh, bool visible) {
  const GlApi& gl = backend_->gl();
  state_->stretchPrepared = true;
  gl.bindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  gl.activeTexture(GL_TEXTURE0);
  gl.bindTexture(GL_TEXTURE_2D, backend_->sceneCopy(sw, sh));
  gl.copyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, std::min(sw, width), std::min(sh, height));
  gl.viewport(0, 0, width, height);
  // An empty scissor box draws no pixel when only the pipeline is wanted.
  if (!visible) {
    gl.enable(GL_SCISSOR_TEST);
    gl.scissor(0, 0, 0, 0);
  }
  // One filtered triangle over the window; cheaper in a software renderer than a blit.
  gl.disable(GL_DEPTH_TEST);
  gl.disable(GL_BLEND);
  gl.disable(GL_CULL_FACE);
  gl.useProgram(state_->stretch);
  gl.uniform1i(state_->stretchTex, 0);
  gl.bindVertexArray(backend_->emptyVertexArray());
  gl.drawArrays(GL_TRIANGLES, 0, 3);
  gl.bindVertexArray(0);
  gl.disable(GL_SCISSOR_TEST);
  if (visible) ++stats_.drawCalls;
}

void Renderer::maskUnderSolidUi(int width, int height, int sceneWidth, int sceneHeight) {
  std::vector<PixelRect>& mask = state_->uiMask;
  ui_->opaqueRects(width, height, mask);
  const bool stretched = sceneWidth != width || sceneHeight != height;
  const float kx = static_cast<float>(sceneWidth) / static_cast<float>(width);
  const float ky = static_cast<float>(sceneHeight) / static_cast<float>(height);
  std::size_t kept = 0;
  for (const PixelRect& r : mask) {
    // A stretched view's pixel colours the window's pixels up to one of its own away, so only
    // those whose reach lies under the UI are left out.
    const int grow = stretched ? 1 : 0;
    PixelRect s{static_cast<int>(std::ceil(static_cast<float>(r.x0) * kx)) + grow,
                static_cast<int>(std::ceil(static_cast<float>(height - r.y1) * ky)) + grow,
                static_cast<int>(std::floor(static_cast<float>(r.x1) * kx)) - grow,
                static_cast<int>(std::floor(static_cast<float>(height - r.y0) * ky)) - grow};
    if (!s.empty()) mask[kept++] = s;
  }
  mask.resize(kept);
}

void Renderer::drawShadowMap(const Camera& mainCamera, const Light& sun) {
  const GlApi& gl = backend_->gl();
  RendererGl& st = *state_;
  const Vec3 l = glm::normalize(sun.direction());
  const float r = shadowDistance;
  const Vec3 centre = mainCamera.transform().position() + mainCamera.transform().forward() * (r * 0.6f);
  const Vec3 up = std::abs(l.y) > 0.99f ? kForward : kUp;
  const Mat4 lightView = glm::lookAtLH(Vec3(0), l, up);
  // Snap the box to whole shadow texels so shadows do not crawl as the camera moves.
  const float texel = 2 * r / static_cast<float>(backend_->shadowSize());
  Vec3 c = Vec3(lightView * Vec4(centre, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const Mat4 lightProj = glm::orthoLH_NO(c.x - r, c.x + r, c.y - r, c.y + r, c.z - 4 * r, c.z + 4 * r);
  const Mat4 lightViewProj = lightProj * lightView;

  const Frustum box = Frustum::fromMatrix(lightViewProj);
  selectShadowCasters(box, l * (8 * r), texel);
  // From the light's clip space [-1, 1] to the map's texture space [0, 1].
  const Mat4 toTexture = glm::scale(glm::translate(Mat4(1), Vec3(0.5f)), Vec3(0.5f));
  st.shadowMatrix = toTexture * lightViewProj;
  st.shadowBox = box;
  st.shadowValid = true;
  ShadowMapContents& contents = st.shadowContents;
  contents.begin(lightViewProj, backend_->shadowTexture());
  for (const MeshRenderer* m : st.casters) contents.addCaster(m, m->mesh, m->transform().localToWorldMatrix());
  if (!contents.changed()) return;

  gl.bindFramebuffer(GL_FRAMEBUFFER, backend_->shadowFramebuffer());
  gl.viewport(0, 0, backend_->shadowSize(), backend_->shadowSize());
  gl.depthMask(GL_TRUE);
  gl.clear(GL_DEPTH_BUFFER_BIT);
  gl.enable(GL_DEPTH_TEST);
  gl.depthFunc(GL_LEQUAL);
  gl.disable(GL_CULL_FACE);
  gl.enable(GL_POLYGON_OFFSET_FILL);
  gl.polygonOffset(2.0f, 4.0f);
  gl.useProgram(st.depth.id);
  gl.uniformMatrix4fv(st.depth.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  UniformRing& ring = *uniforms_;
  ring.begin();
  st.drawOffsets.clear();
  for (MeshRenderer* m : st.casters) {
    const CasterBlock block{m->transform().localToWorldMatrix()};
    st.drawOffsets.push_back(ring.push(&block, sizeof block));
  }
  ring.upload();
  const Mesh* boundMesh = nullptr;
  GlMeshView view;
  SubmitPacer pacer(gl, st.handOnInParts);
  for (std::size_t i = 0; i < st.casters.size(); ++i) {
    const MeshRenderer* m = st.casters[i];
    if (m->mesh.get() != boundMesh) {
      boundMesh = m->mesh.get();
      view = backend_->mesh(*boundMesh);
      gl.bindVertexArray(view.vao);
    }
    ring.bind(kDrawBinding, st.drawOffsets[i], sizeof(CasterBlock));
    gl.drawElements(GL_TRIANGLES, view.indexCount, view.indexType, nullptr);
    stats_.shadowTriangles += view.indexCount / 3;
    ++stats_.drawCalls;
    pacer.drew(view.indexCount / 3);
  }
  gl.disable(GL_POLYGON_OFFSET_FILL);
  gl.bindVertexArray(0);
}

void Renderer::selectShadowCasters(const Frustum& lightBox, const Vec3& sweep, float texel) {
  RendererGl& st = *state_;
  // The views that look shadows up; a caster whose shadow can reach none of them is left
  // out of the map, which changes no pixel they show.
  std::array<Frustum, 4> views;
  std::size_t viewCount = 0;
  bool allViews = true;
  for (const Camera* c : sortedCameras_) {
    if (c->targetTexture || c->orthographic) continue;
    if (viewCount == views.size()) {
      allViews = false;
      break;
    }
    views[viewCount++] = Frustum::fromMatrix(c->viewProjectionMatrix());
  }
  // The filtered look-up reads the texels next to the one a pixel falls in.
  const float margin = 3 * texel;
  st.casters.clear();
  for (MeshRenderer* m : meshRenderers_) {
    if (!m->castShadows || !m->mesh || !m->sharedMaterial() || !m->isActiveAndEnabled()) continue;
    if (m->sharedMaterial()->blends() || m->sharedMaterial()->unlit) continue;
    Vec3 centre;
    float radius;
    m->worldBoundingSphere(centre, radius);
    if (!lightBox.intersectsSphere(centre, radius)) continue;
    const auto reaches = [&](const Frustum& f) { return f.intersectsSweptSphere(centre, radius + margin, sweep); };
    if (allViews && std::none_of(views.begin(), views.begin() + static_cast<std::ptrdiff_t>(viewCount), reaches))
      continue;
    st.casters.push_back(m);
  }
  std::sort(st.casters.begin(), st.casters.end(),
            [](const MeshRenderer* a, const MeshRenderer* b) { return a->mesh.get() < b->mesh.get(); });
}

void Renderer::drawSky(const Camera& camera, const Light* sun) {
  const GlApi& gl = backend_->gl();
  const SkyMaterial& sky = *state_->skyMaterial;
  Vec3 toSun = sky.sunDirection;
  if (glm::length(toSun) < 1e-4f) toSun = sun ? -sun->direction() : Vec3(0.3f, 0.6f, 0.5f);
  toSun = glm::normalize(toSun);
  // The sun's glow is below one step of an 8-bit colour some 45 degrees from the sun, so a
  // view whose every pixel looks farther away than that is drawn without the sun term.
  const float tanHalfV = std::tan(glm::radians(camera.fieldOfView * 0.5f));
  const float tanHalfH = tanHalfV * camera.aspect();
  const float halfDiagonal = std::atan(std::sqrt(tanHalfV * tanHalfV + tanHalfH * tanHalfH));
  const float sunAngle = std::acos(std::clamp(glm::dot(camera.transform().forward(), toSun), -1.0f, 1.0f));
  const bool sunInView = sky.sunDisc && sunAngle < halfDiagonal + glm::radians(46.0f + sky.sunSize);
  const unsigned variant = (sunInView ? kSkySun : 0u) | (sky.texture && sky.textureBlend > 0 ? kSkyTextured : 0u);
  const SkyProgram& k = skyProgram(*backend_, *state_, variant);
  // Drawn at the far plane after the opaque surfaces: the depth test leaves only the pixels
  // they did not cover.
  gl.enable(GL_DEPTH_TEST);
  gl.depthFunc(GL_LEQUAL);
  gl.depthMask(GL_FALSE);
  gl.disable(GL_CULL_FACE);
  gl.useProgram(k.id);
  // The sky ignores the camera's position: it is infinitely far away.
  const Mat4 view = glm::lookAtLH(Vec3(0), camera.transform().forward(), camera.transform().up());
  const Mat4 inv = glm::inverse(camera.projectionMatrix() * view);
  gl.uniformMatrix4fv(k.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  gl.uniform3f(k.top, sky.topColor.r, sky.topColor.g, sky.topColor.b);
  gl.uniform3f(k.horizon, sky.horizonColor.r, sky.horizonColor.g, sky.horizonColor.b);
  gl.uniform3f(k.bottom, sky.bottomColor.r, sky.bottomColor.g, sky.bottomColor.b);
  gl.uniform1f(k.power, std::max(0.05f, sky.gradientPower));
  if (variant & kSkySun) {
    gl.uniform3f(k.sunDir, toSun.x, toSun.y, toSun.z);
    gl.uniform3f(k.sunColor, sky.sunColor.r, sky.sunColor.g, sky.sunColor.b);
    gl.uniform1f(k.sunCos, std::cos(glm::radians(sky.sunSize)));
  }
  if (variant & kSkyTextured) {
    gl.activeTexture(GL_TEXTURE0);
    gl.bindTexture(GL_TEXTURE_2D, backend_->texture(*sky.texture));
    gl.uniform1i(k.tex, 0);
    gl.uniform1f(k.texBlend, std::clamp(sky.textureBlend, 0.0f, 1.0f));
  }
  gl.bindVertexArray(backend_->emptyVertexArray());
  gl.drawArrays(GL_TRIANGLES, 0, 3);
  gl.bindVertexArray(0);
  gl.depthMask(GL_TRUE);
  ++stats_.drawCalls;
}

namespace {

// What every mesh of one camera's pass shares, besides its uniform block.
struct CameraPass {
  bool shadowOn;
};

// Draws meshes for one camera, switching program, texture and mesh only when the next mesh
// needs another one; each draw's uniforms are a range of the pass's uniform buffer.
class MeshDrawer {
 public:
  MeshDrawer(const GlApi& gl, RenderBackend& backend, RendererGl& st, const UniformRing& ring, const CameraPass& pass,
             RenderStats& stats)
      : gl_(gl), backend_(backend), st_(st), ring_(ring), pass_(pass), stats_(stats), pacer_(gl, st.handOnInParts) {}

  /// Draws `m`, seen from `distance` away, with the block at `offset`.
  void draw(const MeshRenderer* m, std::size_t offset, float distance) {
    const Material* mat = m->sharedMaterial().get();
    if (const Mesh* mesh = m->meshAt(distance); mesh != boundMesh_) {
      boundMesh_ = mesh;
      view_ = backend_.mesh(*boundMesh_);
      gl_.bindVertexArray(view_.vao);
    }
    // A surface wholly outside the shadow map would only look up "not in shadow" there, so
    // it takes the variant without the look-up.
    const bool shadowed =
        pass_.shadowOn && st_.shadowBox.intersectsBox(boundMesh_->bounds().min, boundMesh_->bounds().max,
                                                      m->transform().localToWorldMatrix());
    const SceneProgram& s = sceneProgram(backend_, st_, sceneVariantFor(*mat, shadowed, view_.painted));
    if (&s != bound_) {
      bound_ = &s;
      gl_.useProgram(s.id);
    }
    const GLuint tex = mat->mainTexture ? backend_.texture(*mat->mainTexture) : 0;
    if (tex && tex != boundTexture_) {
      boundTexture_ = tex;
      gl_.bindTexture(GL_TEXTURE_2D, tex);
    }
    ring_.bind(kDrawBinding, offset, sizeof(DrawBlock));
    gl_.drawElements(GL_TRIANGLES, view_.indexCount, view_.indexType, nullptr);
    stats_.triangles += view_.indexCount / 3;
    ++stats_.drawCalls;
    ++stats_.meshesDrawn;
    pacer_.drew(view_.indexCount / 3);
  }

  /// Something else (the sky) used the GL state in between.
  void forgetBindings() {
    bound_ = nullptr;
    boundMesh_ = nullptr;
    boundTexture_ = 0;
  }

 private:
  const GlApi& gl_;
  RenderBackend& backend_;
  RendererGl& st_;
  const UniformRing& ring_;
  const CameraPass& pass_;
  RenderStats& stats_;
  SubmitPacer pacer_;
  const SceneProgram* bound_ = nullptr;
  const Mesh* boundMesh_ = nullptr;
  GLuint boundTexture_ = 0;
  GlMeshView view_;
};

DrawBlock drawBlockFor(const MeshRenderer& m) {
  const Material& mat = *m.sharedMaterial();
  DrawBlock b;
  b.model = m.transform().localToWorldMatrix();
  b.normalMatrix = glm::transpose(glm::inverse(b.model));
  b.color = {mat.color.r, mat.color.g, mat.color.b, mat.color.a};
  b.emission = rgb4(mat.emission);
  b.texST = {mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x, mat.mainTextureOffset.y};
  b.specular = {mat.specular, 0, 0, 0};
  return b;
}

/// A perspective camera that clears to the sky gets the sky drawn over every pixel the opaque
/// surfaces leave, so only its depth needs clearing.
bool drawsSky(const Camera& camera) { return camera.clearFlags == CameraClear::Sky && !camera.orthographic; }

}  // namespace

bool Renderer::beginCameraView(const Camera& camera, unsigned targetFramebuffer, int width, int height) {
  const GlApi& gl = backend_->gl();
  int tw = width, th = height;
  GLuint fbo = targetFramebuffer;
  if (camera.targetTexture) {
    const GlTarget t = backend_->target(*camera.targetTexture);
    fbo = t.framebuffer;
    tw = t.width;
    th = t.height;
  }
  gl.bindFramebuffer(GL_FRAMEBUFFER, fbo);
  const ViewportRect& v = camera.viewport;
  const auto vx = static_cast<GLint>(std::lround(v.x * static_cast<float>(tw)));
  const auto vy = static_cast<GLint>(std::lround(v.y * static_cast<float>(th)));
  const auto vw = static_cast<GLsizei>(std::lround(v.width * static_cast<float>(tw)));
  const auto vh = static_cast<GLsizei>(std::lround(v.height * static_cast<float>(th)));
  if (vw <= 0 || vh <= 0) return false;
  gl.viewport(vx, vy, vw, vh);
  gl.enable(GL_SCISSOR_TEST);
  gl.scissor(vx, vy, vw, vh);
  gl.depthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClear::Sky:
    case CameraClear::SolidColor: {
      if (drawsSky(camera)) {
        gl.clear(GL_DEPTH_BUFFER_BIT);
        break;
      }
      const Color c =
          camera.clearFlags == CameraClear::Sky ? state_->skyMaterial->horizonColor : camera.backgroundColor;
      gl.clearColor(c.r, c.g, c.b, c.a);
      gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::DepthOnly:
      gl.clear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }
  gl.disable(GL_SCISSOR_TEST);
  return true;
}

void Renderer::sortVisibleMeshes(const Camera& camera, bool fogOn) {
  RendererGl& st = *state_;
  selectVisible(camera, meshRenderers_, st.visible, fogOn ? fog_.end : std::numeric_limits<float>::infinity());
  stats_.meshesCulled += static_cast<int>(meshRenderers_.size() - st.visible.size());
  st.opaque.clear();
  st.transparent.clear();
  const Vec3 eye = camera.transform().position();
  for (MeshRenderer* m : st.visible) {
    Vec3 centre;
    float radius;
    m->worldBoundingSphere(centre, radius);
    const float d = glm::distance(eye, m->sharedMaterial()->blends() ? m->transform().position() : centre);
    (m->sharedMaterial()->blends() ? st.transparent : st.opaque).push_back({d, m});
  }
  // Opaque near to far, so the depth test spares the shading of hidden pixels; transparent
  // far to near, so each blends over what is behind it.
  std::sort(st.opaque.begin(), st.opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::sort(st.transparent.begin(), st.transparent.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
}

void Renderer::drawCamera(const Camera& camera, unsigned targetFramebuffer, int width, int height, const Light* sun) {
  if (!beginCameraView(camera, targetFramebuffer, width, height)) return;
  const GlApi& gl = backend_->gl();
  RendererGl& st = *state_;
  if (!camera.targetTexture && !st.uiMask.empty()) {
    // The nearest depth under solid UI: no surface and no sky is shaded there.
    const GLfloat nearest = 0;
    gl.enable(GL_SCISSOR_TEST);
    for (const PixelRect& r : st.uiMask) {
      gl.scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      gl.clearBufferfv(GL_DEPTH, 0, &nearest);
    }
    gl.disable(GL_SCISSOR_TEST);
  }
  // Fog is for the perspective views; the top-down map stays clear.
  const bool fogOn = fog_.enabled && !camera.orthographic;
  sortVisibleMeshes(camera, fogOn);

  const std::size_t passOffset = fillPassUniforms(camera, sun, fogOn);
  const CameraPass pass{st.shadowValid && !camera.targetTexture && !camera.orthographic};
  gl.activeTexture(GL_TEXTURE1);
  gl.bindTexture(GL_TEXTURE_2D, backend_->shadowTexture());
  gl.activeTexture(GL_TEXTURE0);
  gl.enable(GL_DEPTH_TEST);
  gl.depthFunc(GL_LEQUAL);
  gl.enable(GL_CULL_FACE);
  gl.cullFace(GL_BACK);
  // Left-handed view: faces wound counter-clockwise around their outward normal show clockwise.
  gl.frontFace(GL_CW);

  uniforms_->bind(kPassBinding, passOffset, sizeof(PassBlock));
  MeshDrawer drawer(gl, *backend_, st, *uniforms_, pass, stats_);
  const std::size_t opaqueCount = st.opaque.size();
  for (std::size_t i = 0; i < opaqueCount; ++i) drawer.draw(st.opaque[i].second, st.drawOffsets[i], st.opaque[i].first);
  if (drawsSky(camera)) {
    drawSky(camera, sun);
    drawer.forgetBindings();
    gl.enable(GL_CULL_FACE);
  }
  if (!st.transparent.empty()) {
    gl.enable(GL_BLEND);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.depthMask(GL_FALSE);
    for (std::size_t i = 0; i < st.transparent.size(); ++i)
      drawer.draw(st.transparent[i].second, st.drawOffsets[opaqueCount + i], st.transparent[i].first);
    gl.depthMask(GL_TRUE);
    gl.disable(GL_BLEND);
  }
  gl.bindVertexArray(0);
  gl.disable(GL_CULL_FACE);
}

std::size_t Renderer::fillPassUniforms(const Camera& camera, const Light* sun, bool fogOn) {
  RendererGl& st = *state_;
  UniformRing& ring = *uniforms_;
  ring.begin();
  const Vec3 eye = camera.transform().position();
  const Vec3 toSun = sun ? -glm::normalize(sun->direction()) : glm::normalize(Vec3(0.3f, 0.8f, 0.4f));
  const Vec3 sunColor = sun ? rgb(sun->color) * sun->intensity : Vec3(0.9f);
  PassBlock p;
  p.viewProj = camera.viewProjectionMatrix();
  p.shadowMatrix = st.shadowMatrix;
  p.cameraPos = Vec4(eye, 0);
  p.sunDir = Vec4(toSun, 0);
  p.sunColor = Vec4(sunColor, 0);
  p.ambientSky = rgb4(ambientSky);
  p.ambientGround = rgb4(ambientGround);
  p.fogColor = rgb4(fog_.color);
  p.fog = {fog_.start, 1.0f / std::max(fog_.end - fog_.start, 0.001f), fogOn ? 1.0f : 0.0f, 0};
  p.shadowTexel = {1.0f / static_cast<float>(backend_->shadowSize()), 0, 0, 0};
  const std::size_t passOffset = ring.push(&p, sizeof p);
  st.drawOffsets.clear();
  for (const auto& [d, m] : st.opaque) {
    const DrawBlock b = drawBlockFor(*m);
    st.drawOffsets.push_back(ring.push(&b, sizeof b));
  }
  for (const auto& [d, m] : st.transparent) {
    const DrawBlock b = drawBlockFor(*m);
    st.drawOffsets.push_back(ring.push(&b, sizeof b));
  }
  ring.upload();
  return passOffset;
}

bool Renderer::saveScreenshot(const std::string& pngPath) {
  const SDL_Point size = platform_.screenSize();
  const GlApi& gl = backend_->gl();
  GlTarget target;
  try {
    target = backend_->screenshotTarget(size.x, size.y);
  } catch (const RenderError& e) {
    logError("screenshot '", pngPath, "' failed: ", e.what());
    return false;
  }
  drawFrame(target.framebuffer, size.x, size.y);
  // The immediate-mode pass of the last frame goes on the picture too, as it is on screen.
  if (overlayReady_ && overlayDrawn_ && ImGui::GetDrawData()) {
    gl.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl.viewport(0, 0, size.x, size.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    logError("screenshot '", pngPath, "' failed: ", SDL_GetError());
    return false;
  }
  gl.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL rows run bottom to top; the file's run top to bottom.
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(size.x) * 4);
  for (int y = 0; y < size.y; ++y) {
    gl.readPixels(0, size.y - 1 - y, size.x, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    std::copy(row.begin(), row.end(), pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch);
  }
  gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  // Screenshots are opaque even where the clear colour had alpha.
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) pixels[static_cast<std::ptrdiff_t>(y) * surface->pitch + x * 4 + 3] = 255;
  const bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  if (!ok) logError("cannot write screenshot '", pngPath, "': ", IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

namespace {

// The immediate-mode pass drawn by Dear ImGui: one borderless see-through window over the
// whole screen, in which each call places its widget at its own rectangle.
class DearGui final : public ImmediateGui {
 public:
  DearGui() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##immediate", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing);
  }
  ~DearGui() override { ImGui::End(); }
  DearGui(const DearGui&) = delete;
  DearGui& operator=(const DearGui&) = delete;

  Vec2 screenSize() const override { return {ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y}; }

  void label(const GuiRect& r, std::string_view text, int fontPixels) override {
    scaleFont(fontPixels);
    ImGui::SetCursorPos({r.x, r.y});
    ImGui::PushTextWrapPos(r.x + r.width);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
  }

  bool button(const GuiRect& r, std::string_view text, int fontPixels) override {
    scaleFont(fontPixels);
    ImGui::SetCursorPos({r.x, r.y});
    // Labels are copied so that ImGui sees a terminated string with an id of its own.
    label_.assign(text.begin(), text.end());
    return ImGui::Button(label_.c_str(), {r.width, r.height});
  }

 private:
  static void scaleFont(int pixels) {
    const float base = ImGui::GetFont()->FontSize;
    ImGui::SetWindowFontScale(base > 0 ? static_cast<float>(std::max(pixels, 1)) / base : 1.0f);
  }
  std::string label_;
};

}  // namespace

void Renderer::drawOverlay() {
  if (backend_->gl().es) return;  // the overlay's GL backend is desktop-only
  if (!overlayReady_) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(platform_.window(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    overlayReady_ = true;
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (GuiPass* pass = engine_.get<GuiPass>(); pass && !pass->empty()) {
    DearGui gui;
    pass->draw(gui);
  }
  if (overlayVisible_) drawFrameTimes();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Renderer::drawFrameTimes() {
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Frame time", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  const double ms = frameStats_.last() * 1000.0;
  ImGui::Text("%.2f ms  (%.0f fps)", ms, ms > 0 ? 1000.0 / ms : 0.0);
  ImGui::Text("median %.2f ms   99%% %.2f ms", frameStats_.median() * 1000.0, frameStats_.percentile(0.99) * 1000.0);
  ImGui::Text("draws %d  meshes %d  culled %d  UI quads %d", stats_.drawCalls, stats_.meshesDrawn, stats_.meshesCulled,
              stats_.uiQuads);
  ImGui::Text("triangles %ld  in the shadow map %ld", stats_.triangles, stats_.shadowTriangles);
  ImGui::Text("3D at %.0f %%%s", resolution_.scale() * 100.0, resolution_.automatic() ? " (automatic)" : "");
  const std::size_t n = std::min<std::size_t>(frameStats_.count(), 240);
  if (n > 1) {
    struct Window {
      const FrameStats* stats;
      std::size_t first;
    } window{&frameStats_, frameStats_.count() - n};
    ImGui::PlotLines("##frames",
                     [](void* data, int i) {
                       auto* w = static_cast<Window*>(data);
                       return static_cast<float>(w->stats->recent(w->first + static_cast<std::size_t>(i)) * 1000.0);
                     },
                     &window, static_cast<int>(n), 0, nullptr, 0.0f, 50.0f, {240, 60});
  }
  ImGui::End();
}

}  // namespace hauler
