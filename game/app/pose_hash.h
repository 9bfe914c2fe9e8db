#pragma once
// A fingerprint of where every physical body ended up: two runs of the same binary with the
// same inputs must give the same value.
#include <cstdint>

namespace hauler {

class Engine;

/// FNV-1a over the exact bits of every rigid body's world position and rotation, in tree order.
std::uint64_t hashBodyPoses(const Engine& engine);

}  // namespace hauler
