/*
 * Works out how large an overlay canvas is in the current window and poses its Transform to match,
 * so a point in canvas units maps to window pixels. World-space canvases keep scale 1 and take
 * their size from their own rectangle.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    // Guards the divisions and the logarithm against empty sizes, and keeps the scale above 0 for
    // canvasSize, which divides by it.
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    // Blend in log space: a window twice as wide and half as tall keeps scale 1 at match 0.5.
    float w = std::log2(screen.x / reference.x);
    float h = std::log2(screen.y / reference.y);
    float m = Mathf::Clamp01(match);
    // For 3840×1080 against 1920×1080 at match 0.5: w = 1, h = 0, so the scale is 2^0.5, about
    // 1.41.
    return std::exp2(w + (h - w) * m);
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.f;
    const UIContext& ui = UIContext::Instance();
    return ScaleFor({static_cast<float>(ui.screenWidth()), static_cast<float>(ui.screenHeight())},
                    referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::canvasSize() const {
    if (renderMode == RenderMode::WorldSpace) {
        RectTransform* rt = rectTransform();
        return rt ? rt->sizeDelta() : referenceResolution;
    }
    const UIContext& ui = UIContext::Instance();
    float s = scaleFactor();
    // With that 1.41 scale, 3840×1080 pixels give a canvas of about 2715×764 units.
    return {ui.screenWidth() / s, ui.screenHeight() / s};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::ApplyOverlayPose() {
    Transform* t = transform();
    RectTransform* rt = rectTransform();
    if (renderMode != RenderMode::ScreenSpaceOverlay || t->parent() || !rt) return;
    const UIContext& ui = UIContext::Instance();
    float s = scaleFactor();
    Vector3 pos{rt->pivot().x * ui.screenWidth(), rt->pivot().y * ui.screenHeight(), 0.f};
    // Each part is compared first, so an unchanged window writes nothing to the Transform.
    if (t->localPosition() != pos) t->SetLocalPosition(pos);
    if (t->localRotation() != Quaternion::identity()) t->SetLocalRotation(Quaternion::identity());
    if (t->localScale() != Vector3{s, s, 1.f}) t->SetLocalScale({s, s, 1.f});
}

void Canvas::OnEnable() {
    UIContext::Instance().Register(this);
    // Positions read before the first frame's layout already mean window pixels.
    ApplyOverlayPose();
}
void Canvas::OnDisable() { UIContext::Instance().Unregister(this); }
