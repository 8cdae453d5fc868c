#pragma once
// The root of a UI tree. A screen-space overlay canvas covers the window and is
// laid out in reference units: the reference resolution (1920×1080) is scaled to
// the window by a factor that blends the width ratio and the height ratio
// geometrically ("scale with screen size"); matchWidthOrHeight 0 follows the
// width, 1 the height, and the default 0.5 keeps the layout balanced from 16:9
// monitors to 19.5:9 phones. A world-space canvas is a rectangle of sizeDelta
// units placed by its Transform (scale it down, e.g. 0.01, to size it in metres);
// it is projected through the camera and drawn over the scene. A Canvas inside
// another canvas's tree is drawn as part of that tree (its own settings unused).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    // --- Settings ------------------------------------------------------------------------
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher draws later (in front) and is hit first; ties keep the order canvases were enabled.
    int sortingOrder = 0;
    Vector2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;

    // --- Derived ----------------------------------------------------------------------------
    // Window pixels per canvas unit for the current window (1 for world-space canvases).
    float scaleFactor() const;
    // The canvas rectangle size in canvas units for the current window.
    Vector2 canvasSize() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // The overlay scale for a window of `screen` pixels.
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
    // Poses a root overlay canvas in window pixels (y up) at its scale, so the world
    // positions of its elements are screen positions (layout keeps this up to date).
    void ApplyOverlayPose();

    void OnEnable() override;
    void OnDisable() override;
};
