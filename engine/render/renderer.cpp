#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/culling.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_texture.h"
#include "engine/render/shaders.h"
#include "engine/render/sky_material.h"

namespace hauler {

// Bits of a surface shader variant (see shaders.h).
enum SceneVariant : unsigned {
  kTextured = 1,
  kShadowed = 2,
  kSpecular = 4,
  kUnlit = 8,
  kSceneVariants = 16,
};

struct SceneProgram {
  GLuint id = 0;
  GLint model, normalMatrix, viewProj, shadowMatrix, texST, tex, shadowMap, color, emission, specular, sunDir, sunColor,
      ambientSky, ambientGround, cameraPos, fogColor, fog, shadowTexel;
  /// The camera whose uniforms this program holds; they are set again when it changes.
  std::uint64_t cameraStamp = 0;
};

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
  GLint model, viewProj;
};

// GL programs and per-frame scratch lists, reserved once so drawing allocates nothing.
struct RendererGl {
  SceneProgram scene[kSceneVariants];
  SkyProgram sky[kSkyVariants];
  std::uint64_t cameraStamp = 0;
  DepthProgram depth;
  GLuint stretch = 0;
  GLint stretchTex = -1;
  std::vector<MeshRenderer*> visible;
  std::vector<std::pair<float, MeshRenderer*>> opaque;
  std::vector<std::pair<float, MeshRenderer*>> transparent;
  std::vector<MeshRenderer*> casters;
  std::shared_ptr<SkyMaterial> skyMaterial;
  Mat4 shadowMatrix{1};
  bool shadowValid = false;
};

namespace {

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

std::string sceneDefines(unsigned variant) {
  std::string d;
  if (variant & kTextured) d += "#define TEXTURED\n";
  if (variant & kShadowed) d += "#define SHADOWS\n";
  if (variant & kSpecular) d += "#define SPECULAR\n";
  if (variant & kUnlit) d += "#define UNLIT\n";
  return d;
}

bool validSceneVariant(unsigned variant) {
  // Unlit surfaces take no light, so no shadow and no highlight.
  return !(variant & kUnlit) || !(variant & (kShadowed | kSpecular));
}

unsigned sceneVariantFor(const Material& m, bool shadowOn) {
  if (m.unlit) return kUnlit | (m.mainTexture ? kTextured : 0u);
  unsigned v = m.mainTexture ? kTextured : 0u;
  if (shadowOn) v |= kShadowed;
  if (m.specular > 0) v |= kSpecular;
  return v;
}

}  // namespace

Renderer::Renderer(Engine& engine, Platform& platform)
    : engine_(engine), platform_(platform), state_(std::make_unique<RendererGl>()) {
  RenderAssets::of(engine);  // so scene loading never adds it inside a subsystem hook
  backend_ = std::make_unique<RenderBackend>(platform.glShared());
  ui_ = std::make_unique<UiRenderer>(*backend_);
  const GlApi& gl = backend_->gl();

  auto u = [&](GLuint p, const char* name) { return gl.getUniformLocation(p, name); };
  for (unsigned v = 0; v < kSceneVariants; ++v) {
    if (!validSceneVariant(v)) continue;
    SceneProgram& s = state_->scene[v];
    s.id = backend_->buildProgram(shaders::kLitVertex, shaders::kLitFragment, "surface", sceneDefines(v));
    s.model = u(s.id, "uModel");
    s.normalMatrix = u(s.id, "uNormalMatrix");
    s.viewProj = u(s.id, "uViewProj");
    s.shadowMatrix = u(s.id, "uShadowMatrix");
    s.texST = u(s.id, "uTexST");
    s.tex = u(s.id, "uTex");
    s.shadowMap = u(s.id, "uShadowMap");
    s.color = u(s.id, "uColor");
    s.emission = u(s.id, "uEmission");
    s.specular = u(s.id, "uSpecular");
    s.sunDir = u(s.id, "uSunDir");
    s.sunColor = u(s.id, "uSunColor");
    s.ambientSky = u(s.id, "uAmbientSky");
    s.ambientGround = u(s.id, "uAmbientGround");
    s.cameraPos = u(s.id, "uCameraPos");
    s.fogColor = u(s.id, "uFogColor");
    s.fog = u(s.id, "uFog");
    s.shadowTexel = u(s.id, "uShadowTexel");
  }

  for (unsigned v = 0; v < kSkyVariants; ++v) {
    SkyProgram& k = state_->sky[v];
    std::string defines;
    if (v & kSkySun) defines += "#define SUN\n";
    if (v & kSkyTextured) defines += "#define TEXTURED\n";
    k.id = backend_->buildProgram(shaders::kSkyVertex, shaders::kSkyFragment, "sky", defines);
    k.invViewProj = u(k.id, "uInvViewProj");
    k.top = u(k.id, "uTop");
    k.horizon = u(k.id, "uHorizon");
    k.bottom = u(k.id, "uBottom");
    k.power = u(k.id, "uPower");
    k.sunDir = u(k.id, "uSunDir");
    k.sunColor = u(k.id, "uSunColor");
    k.sunCos = u(k.id, "uSunCos");
    k.tex = u(k.id, "uTex");
    k.texBlend = u(k.id, "uTexBlend");
  }

  DepthProgram& d = state_->depth;
  d.id = backend_->buildProgram(shaders::kDepthVertex, shaders::kDepthFragment, "shadow");
  d.model = u(d.id, "uModel");
  d.viewProj = u(d.id, "uViewProj");
  state_->stretch = backend_->buildProgram(shaders::kStretchVertex, shaders::kStretchFragment, "stretch");
  state_->stretchTex = u(state_->stretch, "uTex");

  state_->visible.reserve(4096);
  state_->opaque.reserve(4096);
  state_->transparent.reserve(1024);
  state_->casters.reserve(4096);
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

void Renderer::beginFrame() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds =
      static_cast<double>(now - lastFrameCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  frameStats_.add(seconds);
  resolution_.frameDone(seconds);
  lastFrameCounter_ = now;
}

void Renderer::render() {
  const SDL_Point size = platform_.screenSize();
  drawFrame(0, size.x, size.y);
  if (overlayVisible_) drawOverlay();
}

void Renderer::drawFrame(unsigned targetFramebuffer, int width, int height) {
  const GlApi& gl = backend_->gl();
  stats_ = {};
  // Cameras by depth; insertion sort keeps equal depths in registration order.
  sortedCameras_.clear();
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled()) continue;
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
    if (mainCam) drawShadowMap(*mainCam, *sun);
  }

  drawScreenCameras(targetFramebuffer, width, height, sun);
  stats_.cameras = static_cast<int>(sortedCameras_.size());

  gl.bindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  stats_.uiQuads = static_cast<int>(ui_->quadCount());
  ui_->render(targetFramebuffer, width, height);
}

void Renderer::drawScreenCameras(unsigned targetFramebuffer, int width, int height, const Light* sun) {
  const GlApi& gl = backend_->gl();
  const float scale = resolution_.scale();
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  const bool anyOnScreen =
      std::any_of(sortedCameras_.begin(), sortedCameras_.end(), [](const Camera* c) { return !c->targetTexture; });
  GlTarget scene;
  if (anyOnScreen && (sw != width || sh != height)) {
    try {
      scene = backend_->sceneTarget(sw, sh);
    } catch (const RenderError& e) {
      logError("the 3D view is drawn at full size: ", e.what());
      resolution_.setFixed(ResolutionScale::kMax);
    }
  }
  if (!scene.framebuffer) {
    for (const Camera* c : sortedCameras_) drawCamera(*c, targetFramebuffer, width, height, sun);
    return;
  }
  // Cameras that render into textures keep their own size; the window's cameras share the
  // smaller buffer, which is then stretched over the window with filtering.
  for (const Camera* c : sortedCameras_) drawCamera(*c, scene.framebuffer, sw, sh, sun);
  gl.bindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  gl.viewport(0, 0, width, height);
  // One filtered triangle over the window; cheaper in a software renderer than a blit.
  gl.disable(GL_DEPTH_TEST);
  gl.disable(GL_BLEND);
  gl.disable(GL_CULL_FACE);
  gl.useProgram(state_->stretch);
  gl.activeTexture(GL_TEXTURE0);
  gl.bindTexture(GL_TEXTURE_2D, scene.colorTexture);
  gl.uniform1i(state_->stretchTex, 0);
  gl.bindVertexArray(backend_->emptyVertexArray());
  gl.drawArrays(GL_TRIANGLES, 0, 3);
  gl.bindVertexArray(0);
  ++stats_.drawCalls;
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

  st.casters.clear();
  const Frustum box = Frustum::fromMatrix(lightViewProj);
  for (MeshRenderer* m : meshRenderers_) {
    if (!m->castShadows || !m->mesh || !m->sharedMaterial() || !m->isActiveAndEnabled()) continue;
    if (m->sharedMaterial()->blends() || m->sharedMaterial()->unlit) continue;
    Vec3 centreW;
    float radius;
    m->worldBoundingSphere(centreW, radius);
    if (box.intersectsSphere(centreW, radius)) st.casters.push_back(m);
  }
  std::sort(st.casters.begin(), st.casters.end(),
            [](const MeshRenderer* a, const MeshRenderer* b) { return a->mesh.get() < b->mesh.get(); });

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
  const Mesh* boundMesh = nullptr;
  GlMeshView view;
  for (MeshRenderer* m : st.casters) {
    if (m->mesh.get() != boundMesh) {
      boundMesh = m->mesh.get();
      view = backend_->mesh(*boundMesh);
      gl.bindVertexArray(view.vao);
    }
    const Mat4 model = m->transform().localToWorldMatrix();
    gl.uniformMatrix4fv(st.depth.model, 1, GL_FALSE, glm::value_ptr(model));
    gl.drawElements(GL_TRIANGLES, view.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  gl.disable(GL_POLYGON_OFFSET_FILL);
  gl.bindVertexArray(0);
  // From the light's clip space [-1, 1] to the map's texture space [0, 1].
  const Mat4 toTexture = glm::scale(glm::translate(Mat4(1), Vec3(0.5f)), Vec3(0.5f));
  st.shadowMatrix = toTexture * lightViewProj;
  st.shadowValid = true;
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
  const SkyProgram& k = state_->sky[variant];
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

// What every mesh of one camera's pass shares.
struct CameraPass {
  Mat4 viewProj;
  Vec3 eye;
  Vec3 toSun;
  Vec3 sunColor;
  bool fogOn;
  bool shadowOn;
  std::uint64_t stamp;
};

// Draws meshes for one camera, switching program, material, texture and mesh only when the
// next mesh needs another one.
class MeshDrawer {
 public:
  MeshDrawer(const GlApi& gl, RenderBackend& backend, RendererGl& st, const CameraPass& pass, const Renderer& renderer,
             RenderStats& stats)
      : gl_(gl), backend_(backend), st_(st), pass_(pass), renderer_(renderer), stats_(stats) {}

  void draw(MeshRenderer* m) {
    const Material* mat = m->sharedMaterial().get();
    SceneProgram& s = st_.scene[sceneVariantFor(*mat, pass_.shadowOn)];
    if (&s != bound_) bindProgram(s);
    if (mat != boundMaterial_) bindMaterial(s, *mat);
    if (m->mesh.get() != boundMesh_) {
      boundMesh_ = m->mesh.get();
      view_ = backend_.mesh(*boundMesh_);
      gl_.bindVertexArray(view_.vao);
    }
    const Mat4 model = m->transform().localToWorldMatrix();
    const Mat4 normalMatrix = glm::transpose(glm::inverse(model));
    gl_.uniformMatrix4fv(s.model, 1, GL_FALSE, glm::value_ptr(model));
    gl_.uniformMatrix4fv(s.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    gl_.drawElements(GL_TRIANGLES, view_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshesDrawn;
  }

  /// Something else (the sky) used the GL state in between.
  void forgetBindings() {
    bound_ = nullptr;
    boundMesh_ = nullptr;
    boundTexture_ = 0;
  }

 private:
  void bindProgram(SceneProgram& s) {
    bound_ = &s;
    boundMaterial_ = nullptr;
    gl_.useProgram(s.id);
    if (s.cameraStamp == pass_.stamp) return;
    s.cameraStamp = pass_.stamp;
    const FogSettings& fog = renderer_.fog();
    const Color sky = renderer_.ambientSky, ground = renderer_.ambientGround;
    gl_.uniformMatrix4fv(s.viewProj, 1, GL_FALSE, glm::value_ptr(pass_.viewProj));
    gl_.uniform3f(s.cameraPos, pass_.eye.x, pass_.eye.y, pass_.eye.z);
    gl_.uniform3f(s.sunDir, pass_.toSun.x, pass_.toSun.y, pass_.toSun.z);
    gl_.uniform3f(s.sunColor, pass_.sunColor.x, pass_.sunColor.y, pass_.sunColor.z);
    gl_.uniform3f(s.ambientSky, sky.r, sky.g, sky.b);
    gl_.uniform3f(s.ambientGround, ground.r, ground.g, ground.b);
    gl_.uniform3f(s.fogColor, fog.color.r, fog.color.g, fog.color.b);
    gl_.uniform3f(s.fog, fog.start, 1.0f / std::max(fog.end - fog.start, 0.001f), pass_.fogOn ? 1.0f : 0.0f);
    gl_.uniform1f(s.shadowTexel, 1.0f / static_cast<float>(backend_.shadowSize()));
    gl_.uniformMatrix4fv(s.shadowMatrix, 1, GL_FALSE, glm::value_ptr(st_.shadowMatrix));
    gl_.uniform1i(s.shadowMap, 1);
    gl_.uniform1i(s.tex, 0);
  }

  void bindMaterial(const SceneProgram& s, const Material& mat) {
    boundMaterial_ = &mat;
    gl_.uniform4f(s.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    gl_.uniform3f(s.emission, mat.emission.r, mat.emission.g, mat.emission.b);
    gl_.uniform4f(s.texST, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                  mat.mainTextureOffset.y);
    gl_.uniform1f(s.specular, mat.specular);
    const GLuint tex = mat.mainTexture ? backend_.texture(*mat.mainTexture) : 0;
    if (tex && tex != boundTexture_) {
      boundTexture_ = tex;
      gl_.bindTexture(GL_TEXTURE_2D, tex);
    }
  }

  const GlApi& gl_;
  RenderBackend& backend_;
  RendererGl& st_;
  const CameraPass& pass_;
  const Renderer& renderer_;
  RenderStats& stats_;
  const SceneProgram* bound_ = nullptr;
  const Material* boundMaterial_ = nullptr;
  const Mesh* boundMesh_ = nullptr;
  GLuint boundTexture_ = 0;
  GlMeshView view_;
};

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
  // Fog is for the perspective views; the top-down map stays clear.
  const bool fogOn = fog_.enabled && !camera.orthographic;
  sortVisibleMeshes(camera, fogOn);

  const CameraPass pass{camera.viewProjectionMatrix(),
                        camera.transform().position(),
                        sun ? -glm::normalize(sun->direction()) : glm::normalize(Vec3(0.3f, 0.8f, 0.4f)),
                        sun ? rgb(sun->color) * sun->intensity : Vec3(0.9f),
                        fogOn,
                        st.shadowValid && !camera.targetTexture && !camera.orthographic,
                        ++st.cameraStamp};
  gl.activeTexture(GL_TEXTURE1);
  gl.bindTexture(GL_TEXTURE_2D, backend_->shadowTexture());
  gl.activeTexture(GL_TEXTURE0);
  gl.enable(GL_DEPTH_TEST);
  gl.depthFunc(GL_LEQUAL);
  gl.enable(GL_CULL_FACE);
  gl.cullFace(GL_BACK);
  // Left-handed view: faces wound counter-clockwise around their outward normal show clockwise.
  gl.frontFace(GL_CW);

  MeshDrawer drawer(gl, *backend_, st, pass, *this, stats_);
  for (auto& [d, m] : st.opaque) drawer.draw(m);
  if (drawsSky(camera)) {
    drawSky(camera, sun);
    drawer.forgetBindings();
    gl.enable(GL_CULL_FACE);
  }
  if (!st.transparent.empty()) {
    gl.enable(GL_BLEND);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.depthMask(GL_FALSE);
    for (auto& [d, m] : st.transparent) drawer.draw(m);
    gl.depthMask(GL_TRUE);
    gl.disable(GL_BLEND);
  }
  gl.bindVertexArray(0);
  gl.disable(GL_CULL_FACE);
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
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Frame time", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  const double ms = frameStats_.last() * 1000.0;
  ImGui::Text("%.2f ms  (%.0f fps)", ms, ms > 0 ? 1000.0 / ms : 0.0);
  ImGui::Text("median %.2f ms   99%% %.2f ms", frameStats_.median() * 1000.0, frameStats_.percentile(0.99) * 1000.0);
  ImGui::Text("draws %d  meshes %d  culled %d  UI quads %d", stats_.drawCalls, stats_.meshesDrawn, stats_.meshesCulled,
              stats_.uiQuads);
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
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace hauler
