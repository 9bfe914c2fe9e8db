#pragma once
// Draws the frame: every active camera by depth (sky, opaque surfaces batched by material,
// then transparent ones far to near, with sun light, fog and one shadow map for the main
// camera), then the UI pass, then the frame-time overlay (F3). Exists only with a window;
// components check engine().get<Renderer>() and work without it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/render/frame_stats.h"
#include "engine/render/pass_times.h"
#include "engine/render/resolution_scale.h"
#include "engine/render/ui_renderer.h"

namespace hauler {

class Engine;
class Platform;
class Camera;
class Light;
class Mesh;
class MeshRenderer;
struct SkyMaterial;
class RenderBackend;
struct RendererGl;
class UniformRing;
struct Frustum;

struct FogSettings {
  bool enabled = true;
  Color color{0.72f, 0.84f, 0.96f, 1};
  float start = 60.0f;
  float end = 450.0f;
  /// Follow the sky's horizon colour whenever the sky changes.
  bool colorFromSky = true;
};

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  /// Triangles sent for the screen's and textures' cameras, and for the shadow map.
  long triangles = 0;
  long shadowTriangles = 0;
  int uiQuads = 0;
};

class Renderer : public Subsystem {
 public:
  Renderer(Engine& engine, Platform& platform);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void beginFrame() override;
  void render() override;

  void setSky(std::shared_ptr<SkyMaterial> sky);
  const std::shared_ptr<SkyMaterial>& sky() const;
  FogSettings& fog() { return fog_; }
  const FogSettings& fog() const { return fog_; }
  /// Light that reaches surfaces from the sky and from the ground, added to the sun.
  Color ambientSky{0.55f, 0.6f, 0.7f, 1};
  Color ambientGround{0.32f, 0.3f, 0.27f, 1};
  void setShadowsEnabled(bool on) { shadows_ = on; }
  bool shadowsEnabled() const { return shadows_; }
  /// Half the width of the area around the main camera that casts shadows.
  float shadowDistance = 45.0f;

  UiRenderer& ui();
  /// The share of the window's pixels the 3D view is drawn at (fixed or automatic).
  ResolutionScale& resolution() { return resolution_; }
  const ResolutionScale& resolution() const { return resolution_; }

  /// Gets the driver ready for one more of the pipelines the 3D view draws most (the shadow
  /// pass, then the painted, lit and unlit untextured surfaces and the plain sky), by drawing
  /// with it once where no pixel changes: the software driver builds part of each pipeline
  /// at its first draw, in whichever frame that is. For time a frame leaves before the next
  /// one is due. False once all are ready.
  bool prepareNextPipeline();

  /// Renders the frame (cameras and UI) into an off-screen buffer and writes it as a PNG.
  bool saveScreenshot(const std::string& pngPath);

  /// Frame times measured between successive frames (wall clock).
  FrameStats& frameStats() { return frameStats_; }
  const FrameStats& frameStats() const { return frameStats_; }
  const RenderStats& stats() const { return stats_; }
  /// Times each pass of every frame from now on, waiting for the GL side after each (see
  /// pass_times.h); null until switched on.
  void enablePassTimes();
  const PassTimes* passTimes() const { return passTimes_.get(); }
  /// Builds every program not built yet, then lets go of what only building needs (the
  /// compiler's tables, the resident code of the software driver's code generator, again
  /// after the next frame). For just before a large load, so the compiler's memory and the
  /// load's are not held at once.
  void warmUpAll();
  void setOverlayVisible(bool on) { overlayVisible_ = on; }
  bool overlayVisible() const { return overlayVisible_; }

  // Registration by the components (onEnable / onDisable).
  void addMeshRenderer(MeshRenderer& r);
  void removeMeshRenderer(MeshRenderer& r);
  void addCamera(Camera& c);
  void removeCamera(Camera& c);
  void addLight(Light& l);
  void removeLight(Light& l);
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }

 private:
  void warmNextProgram();
  const Mesh& preparingMesh(bool painted);
  /// Builds the next program not built yet; false when every one is.
  bool buildNextProgram();
  void releaseCompilerTables();
  void dropCodeWhileCamerasFirstDraw();
  void drawFrame(unsigned targetFramebuffer, int width, int height);
  void drawShadowMap(const Camera& mainCamera, const Light& sun);
  /// The casters in the light's box whose shadows may fall into a view that shows them,
  /// sorted by mesh. `sweep` spans the box along the light.
  void selectShadowCasters(const Frustum& lightBox, const Vec3& sweep, float texel);
  void drawCamera(const Camera& camera, unsigned targetFramebuffer, int width, int height, const Light* sun);
  /// Binds the camera's target and viewport and clears it; false when the viewport is empty.
  bool beginCameraView(const Camera& camera, unsigned targetFramebuffer, int width, int height);
  /// Culls the meshes for the camera and sorts them into the opaque and transparent lists.
  void sortVisibleMeshes(const Camera& camera, bool fogOn);
  void drawScreenCameras(unsigned targetFramebuffer, int width, int height, const Light* sun);
  /// Copies the view's bottom-left sw × sh pixels out and stretches them over the window;
  /// with `visible` false no pixel changes (for the driver's pipelines only).
  void stretchView(unsigned targetFramebuffer, int width, int height, int sw, int sh, bool visible = true);
  /// Works out which pixels of the 3D view (drawn at sceneWidth × sceneHeight) solid UI hides.
  void maskUnderSolidUi(int width, int height, int sceneWidth, int sceneHeight);
  void drawSky(const Camera& camera, const Light* sun);
  /// Fills the pass's uniform buffer: the camera's block, then one block per sorted mesh
  /// (offsets in draw order); returns the camera block's offset.
  std::size_t fillPassUniforms(const Camera& camera, const Light* sun, bool fogOn);
  /// The immediate-mode pass: the game's test panels, then the frame-time overlay.
  void drawOverlay();
  void drawFrameTimes();
  /// With pass times on: waits for the GL side and books the time since the last mark.
  void passDone(RenderPass pass);
  void markPassStart();

  Engine& engine_;
  Platform& platform_;
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<RendererGl> state_;
  std::unique_ptr<UniformRing> uniforms_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Camera*> sortedCameras_;
  FogSettings fog_;
  bool shadows_ = true;
  bool overlayVisible_ = false;
  bool overlayReady_ = false;
  bool overlayDrawn_ = false;  // in the last frame drawn
  int overlayListener_ = 0;
  FrameStats frameStats_;
  ResolutionScale resolution_;
  RenderStats stats_;
  std::unique_ptr<PassTimes> passTimes_;
  std::uint64_t passStart_ = 0;
  std::uint64_t lastFrameCounter_ = 0;
};

}  // namespace hauler
