#pragma once
// A perspective (or orthographic) view from its object's transform, looking along
// its forward axis. Of all enabled cameras the one with the highest depth renders.
// Screen points are in pixels with the origin at the bottom-left corner; their z is
// the distance in metres in front of the camera.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

enum class CameraClearFlags { Skybox, SolidColor };

class Camera : public Component {
public:
    ~Camera() override;

    // --- Lens ------------------------------------------------------------------------
    // Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    // Half the view height in metres, for orthographic cameras.
    float orthographicSize = 5.f;
    // Higher depth wins when several cameras are enabled.
    float depth = 0.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // Fills the view when clearing with a solid colour, or when the scene has no sky.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};

    // --- Which camera ----------------------------------------------------------------------
    // The camera the renderer draws with: the enabled one with the highest depth (on a
    // tie, the one enabled last, as it would be drawn on top). nullptr when none.
    static Camera* Rendering();
    // The enabled camera tagged "MainCamera" with the highest depth; when no camera
    // carries the tag, the rendering camera, so a scene without tags still has a main one.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    // --- Matrices ------------------------------------------------------------------------------
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // World to camera space (camera at the origin looking along +Z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 projectionMatrix(float aspect) const;
    // Projection × view, world to clip space.
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // --- Conversions -----------------------------------------------------------------------------
    // The ray from the near plane through the screen pixel (x, y).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // Pixel position of a world point; z < 0 when the point is behind the camera.
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // World point under screen pixel (x, y) at distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // Viewport coordinates: (0, 0) bottom-left, (1, 1) top-right, z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};
