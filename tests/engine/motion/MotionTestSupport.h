#pragma once
// Small helpers shared by the motion tests.
#include <gtest/gtest.h>

#include "engine/Engine.h"

inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ToString(a) << " is not within " << eps << " of " << ToString(b);
}

// Angle in degrees between a transform's forward and the direction to `point`.
inline float AimError(const Transform* t, const Vector3& point) {
    return Vector3::Angle(t->forward(), point - t->position());
}
