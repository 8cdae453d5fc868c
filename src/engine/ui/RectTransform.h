#pragma once
// The rectangle of a UI element, added beside the object's Transform. Canvas
// units, y up, origin at the parent's pivot. The element's rectangle follows
// from the parent's: anchors (fractions of the parent) plus sizeDelta give the
// size, the pivot is the point that anchoredPosition places relative to the
// anchor reference point.
//
// The Transform stays the element's pose: its localPosition is kept equal to
// the placed pivot (so transform positions of UI elements mean something, and
// code that moves a list's content by its local position scrolls it), while its
// localRotation and localScale turn and scale the drawn and hit-tested rectangle
// (pop-in animations, spinning icons). Setting the Transform's localPosition from
// outside is read back into anchoredPosition at the next read or layout.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

class RectTransform : public Component {
public:
    // --- Anchors, pivot, size ------------------------------------------------------------
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // Size added to the anchored span (the size itself when both anchors coincide).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);

    // --- Position ----------------------------------------------------------------------------
    // Pivot relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // With the local z (a world-space canvas attached to an object uses it).
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 p);
    // Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // --- Shortcuts for scene builders ----------------------------------------------------------
    // Anchors and pivot at one point of the parent (0..1 each), then position and size.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
    // Fills the parent, inset by `inset` on every side.
    void Stretch(float inset = 0.f);
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // --- Results ------------------------------------------------------------------------------
    // The rectangle in local units around the pivot (x, y = lower-left corner).
    Rect rect() const;
    // Recomputes the rectangle from the parent and writes the Transform's localPosition now
    // (layout does this every frame; call it after changing a parent's size mid-frame).
    void ForceUpdate();

    // Window-pixel results of the last layout (top-left origin).
    // Bounding box of the drawn rectangle; empty before the first layout.
    Rect screenRect() const;
    // Whether a window point falls on this rectangle (as hit testing sees it).
    bool ContainsScreenPoint(Vector2 screenPos) const;
    // Converts a window point to local units; false when the point cannot be mapped
    // (never laid out, collapsed scale, behind the camera).
    bool ScreenPointToLocal(Vector2 screenPos, Vector2& local) const;
    // Local point to window pixels through the last layout.
    Vector2 LocalToScreen(Vector2 local) const;
    // Window pixels per local unit along x, at this element (for drag deltas).
    float pixelsPerUnit() const;
    // The canvas this element is drawn on (nearest Canvas up the hierarchy).
    Canvas* canvas() const;
    // Draw order index from the last layout (higher draws later, in front).
    int drawOrder() const { return drawOrder_; }
    bool laidOut() const { return laidOutStamp_ != 0; }

    // --- Layout pass (called by the UI's layout walk) ----------------------------------------------
    struct LayoutResult {
        Matrix4x4 toScreen;   // local → window pixels (overlay) or local → clip space (world)
        bool projected = false;
        int screenWidth = 1, screenHeight = 1;
        Rect clip;
    };
    // Places this element inside `parentRect` (the parent's local rect) and writes the Transform.
    void ApplyLayout(const Rect* parentRect, Vector2 rootSize, bool rootIsOverlayCanvas);
    void StoreLayoutResult(const LayoutResult& result, int drawOrder, uint64_t stamp);
    const LayoutResult& layoutResult() const { return result_; }
    Rect layoutRect() const { return layoutRect_; }

    // The UI components beside this one, looked up again only when the object's
    // component list changes (the layout walk reads them for every element, every frame).
    struct Parts {
        Canvas* canvas = nullptr;
        RectMask2D* mask = nullptr;
        std::vector<CanvasGroup*> groups;
        std::vector<Graphic*> graphics;
    };
    const Parts& parts() const;

private:
    RectTransform* parentRect() const;
    // Size and anchor reference point inside a parent of this local rect.
    Vector2 SizeIn(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;
    // Brings anchoredPosition up to date with an outside change of the Transform.
    void Reconcile() const;
    // Writes localPosition for the current anchored position.
    void WriteLocalPosition();
    bool IsOverlayRoot() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    mutable Vector3 anchored_;
    mutable Vector3 written_;     // the localPosition this component last wrote
    mutable bool synced_ = false;  // written_ valid
    mutable std::vector<const Component*> partsKey_;
    mutable Parts parts_;
    LayoutResult result_;
    Rect layoutRect_;
    int drawOrder_ = -1;
    uint64_t laidOutStamp_ = 0;
};
