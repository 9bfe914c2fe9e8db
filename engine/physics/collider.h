#pragma once
// Collision shapes. A collider on an object with a Rigidbody, or below one, is part of that
// body; otherwise it is static geometry. A trigger collider reports entries and exits but
// pushes nothing. Switching a collider off, or hiding its object, takes it out of the world.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hauler {

class Rigidbody;
struct ColliderState;

/// What a collider's shape is, in its object's own axes before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0};
  Vec3 size{1};                                         // box
  float radius = 0.5f;                                  // sphere, capsule
  float height = 2;                                     // capsule, end to end
  int axis = 1;                                         // capsule: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;          // mesh
  const std::vector<std::uint32_t>* indices = nullptr;  // mesh, three per triangle
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  /// Extra deceleration, in m/s^2, that a vehicle's wheel rolling on this surface feels
  /// (grass, sand); 0 for a made road.
  float rollingResistance = 0;
  /// The body this collider belongs to, or null for static geometry.
  Rigidbody* attachedRigidbody() const;
  bool inWorld() const;

  virtual ColliderShape shape() const = 0;

  void onEnable() override;
  void onDisable() override;

  // Used inside the physics layer.
  ColliderState& state() { return *state_; }
  const ColliderState& state() const { return *state_; }

 protected:
  /// Rebuilds the collider in the world after a shape value changed.
  void shapeChanged();

 private:
  std::unique_ptr<ColliderState> state_;
  bool trigger_ = false;
};

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& c);
  Vec3 size() const { return size_; }
  void setSize(const Vec3& s);
  ColliderShape shape() const override;

 private:
  Vec3 center_{0};
  Vec3 size_{1};
};

class SphereCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& c);
  float radius() const { return radius_; }
  void setRadius(float r);
  ColliderShape shape() const override;

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& c);
  float radius() const { return radius_; }
  void setRadius(float r);
  /// End to end, including both caps.
  float height() const { return height_; }
  void setHeight(float h);
  /// 0 along x, 1 along y, 2 along z.
  int direction() const { return axis_; }
  void setDirection(int axis);
  ColliderShape shape() const override;

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2;
  int axis_ = 1;
};

/// A static triangle mesh (roads, terrain). It never moves with a rigidbody: under a dynamic
/// body it stays where it was placed.
class MeshCollider : public Collider {
 public:
  /// Copies the mesh. Throws std::invalid_argument when the index count is not a multiple of
  /// three or an index is out of range.
  void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  ColliderShape shape() const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace hauler
