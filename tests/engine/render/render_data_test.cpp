/*
 * Reads meshes and materials from JSON through FieldCodec and checks the results and the error
 * messages. The codecs get a stub load context that passes on the fixture's engine and names a
 * data directory meant not to exist. Results come back through the last argument, while bad data
 * must raise SceneDataError with text that points to the faulty field or file.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_components.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

class StubContext : public LoadContext {
 public:
  explicit StubContext(Engine& e) : engine_(e) {}
  // Deferred work is dropped, so data whose reading relies on it cannot be tested with this
  // context.
  void deferObject(std::string, std::function<void(GameObject&)>) override {}
  const std::string& dataDir() const override { return dir_; }
  Engine& engine() override { return engine_; }

 private:
  Engine& engine_;
  std::string dir_ = "/nonexistent";
};

class RenderDataTest : public EngineFixture {
 protected:
  // The fixture's base part is built before this member, so the engine is there to be bound, and
  // it outlives the context's reference to it.
  StubContext ctx{*engine};
};

TEST_F(RenderDataTest, MeshShapesAndErrors) {
  std::shared_ptr<Mesh> mesh;
  FieldCodec<std::shared_ptr<Mesh>>::read(nlohmann::json::parse(R"({"shape":"box","size":[1,2,3]})"), ctx, mesh);
  EXPECT_FLOAT_EQ(mesh->bounds().size().y, 2);
  FieldCodec<std::shared_ptr<Mesh>>::read(
      nlohmann::json::parse(R"({"shape":"road","route":[[0,0,0],[0,0,10]],"width":6})"), ctx, mesh);
  EXPECT_EQ(mesh->positions().size(), 4u);
  struct Case {
    const char* json;
    const char* message;
  } bad[] = {
      {R"({"shape":"cone"})", "unknown mesh shape 'cone'"},
      {R"({"size":[1,1,1]})", "\"shape\""},
      {R"({"shape":"box","size":[1,1]})", "'size'"},
      {R"({"shape":"cylinder","radius":-1})", "cylinder radius"},
      {R"({"shape":"road","route":[[0,0,0]]})", "two route points"},
  };
  for (const Case& c : bad) {
    // Each entry must fail with SceneDataError, including those where the shape is known but its
    // numbers are unusable, such as a negative radius. Another exception type would escape this
    // catch and fail the test.
    try {
      FieldCodec<std::shared_ptr<Mesh>>::read(nlohmann::json::parse(c.json), ctx, mesh);
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const SceneDataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(RenderDataTest, NamedMaterialsAreSharedAndMissingTextureFileIsNamed) {
  std::shared_ptr<Material> a, b;
  const auto j = nlohmann::json::parse(R"({"name":"asphalt","color":"#404040","texture":"road","tiling":[1,4]})");
  FieldCodec<std::shared_ptr<Material>>::read(j, ctx, a);
  FieldCodec<std::shared_ptr<Material>>::read(j, ctx, b);
  // Comparing the pointers shows that reading the same named material twice yields one object, not
  // two equal ones. The texture "road" must also load without a file, unlike "missing.png" below.
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a->mainTexture);
  EXPECT_EQ(a->mainTextureScale, Vec2(1, 4));
  try {
    FieldCodec<std::shared_ptr<Material>>::read(nlohmann::json::parse(R"({"texture":"missing.png"})"), ctx, a);
    ADD_FAILURE() << "missing texture accepted";
  } catch (const SceneDataError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hauler::test
