/*
 * Keeps enabled cameras in the shared RenderWorld list, picks one by depth, and converts points
 * between world, viewport and pixels. Pixels are divided by the screen size into viewport
 * coordinates, which then pass through the inverse of projection times view; world points take the
 * opposite path. Matrices are rebuilt on each call from the current transform, lens fields and
 * screen size, so nothing needs refreshing after a change.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Screen.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// The list holds raw pointers, so a destroyed camera must not stay in it.
Camera::~Camera() { RenderWorld::Remove(RenderWorld::Instance().cameras, this); }
void Camera::OnEnable() { RenderWorld::Add(RenderWorld::Instance().cameras, this); }
void Camera::OnDisable() { RenderWorld::Remove(RenderWorld::Instance().cameras, this); }

const std::vector<Camera*>& Camera::allCameras() { return RenderWorld::Instance().cameras; }

Camera* Camera::Rendering() {
    Camera* best = nullptr;
    // With >=, a later entry replaces an equal one: depths 0, 1, 1 pick the third.
    for (Camera* c : RenderWorld::Instance().cameras)
        if (!best || c->depth >= best->depth) best = c;
    return best;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : RenderWorld::Instance().cameras)
        if (c->CompareTag("MainCamera") && (!best || c->depth >= best->depth)) best = c;
    return best ? best : Rendering();
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale on a camera object must not squash the view, so build from pose alone.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Matrix4x4 Camera::projectionMatrix(float aspectRatio) const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspectRatio;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    const Matrix4x4 inv = viewProjectionMatrix().inverse();
    // Maps 0..1 to clip space's -1..1, so pixel 480 of 1920 is viewport 0.25 and becomes -0.5.
    const float nx = vp.x * 2.f - 1.f, ny = vp.y * 2.f - 1.f;
    const Vector3 nearPoint = inv.MultiplyPoint({nx, ny, -1.f});
    const Vector3 farPoint = inv.MultiplyPoint({nx, ny, 1.f});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& sp) const {
    return ViewportPointToRay({sp.x / static_cast<float>(pixelWidth()), sp.y / static_cast<float>(pixelHeight()), 0});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    const Vector4 clip = viewProjectionMatrix() * Vector4{p.x, p.y, p.z, 1.f};
    const float depthAlong = worldToCameraMatrix().MultiplyPoint3x4(p).z;
    // Keeps the divide finite for points level with the camera. Points behind it can still land
    // inside 0..1, so check z too.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, depthAlong};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    const Vector3 vp = WorldToViewportPoint(p);
    return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& sp) const {
    const Ray ray = ScreenPointToRay(sp);
    // The ray starts on the near plane; walk to the plane at distance z along the view axis.
    const Vector3 fwd = transform()->forward();
    const Vector3 origin = transform()->position();
    const float along = Vector3::Dot(ray.direction, fwd);
    // Orthographic rays run parallel to the forward axis, and their origin already lies
    // nearClipPlane ahead.
    if (orthographic || std::fabs(along) < 1e-6f) return ray.origin + fwd * (sp.z - nearClipPlane);
    // Off-centre rays must travel further than the depth they gain: z 10, near 0.3 and along 0.8
    // give 9.7 / 0.8 = 12.125.
    const float t = (sp.z - Vector3::Dot(ray.origin - origin, fwd)) / along;
    return ray.GetPoint(t);
}
