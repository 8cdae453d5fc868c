#pragma once
// Small value types shared by the physics components and queries.
#include <cstdint>

// How AddForce and its sisters turn their vector into motion.
enum class ForceMode : uint8_t {
    Force,           // continuous, in newtons: spread over the coming step, mass-dependent
    Acceleration,    // continuous, in m/s²: spread over the coming step, mass ignored
    Impulse,         // instant, in N·s: velocity changes now, mass-dependent
    VelocityChange,  // instant, in m/s: velocity changes now, mass ignored
};

// Axes a body may not move along or turn about (world axes), as bit flags.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction : uint8_t {
    UseGlobal,  // follow PhysicsWorld::queriesHitTriggers (on by default)
    Ignore,
    Collide,
};

// Fast bodies may sweep their motion so they do not tunnel through thin pieces.
enum class CollisionDetectionMode : uint8_t {
    Discrete,
    Continuous,
};
