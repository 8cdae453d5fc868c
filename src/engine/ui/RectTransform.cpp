/*
 * Derives an element's local rectangle from its parent's and keeps the anchored position in
 * agreement with the Transform's localPosition. Setters first pull in outside moves with
 * Reconcile, then change their fields and push the outcome with WriteLocalPosition. Layout does
 * the same through ApplyLayout, with the parent's rectangle passed in, and then stores a screen
 * matrix with StoreLayoutResult. Window-space queries read those stored results, so they lag
 * behind setter calls until the next layout, while rect() is computed afresh.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIContext.h"

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

// --- Hierarchy -------------------------------------------------------------------------------

RectTransform* RectTransform::parentRect() const {
    // Looks at the direct parent only: an object without a RectTransform in between makes this
    // element behave as if it had no parent.
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

const RectTransform::Parts& RectTransform::parts() const {
    // The cache is keyed by the component pointers in list order, so adding, removing or
    // reordering components rebuilds it. The first canvas and mask win, while groups and graphics
    // are all kept, in component order.
    const auto& list = gameObject()->components();
    bool same = list.size() == partsKey_.size();
    for (size_t i = 0; same && i < list.size(); ++i) same = list[i].get() == partsKey_[i];
    if (same) return parts_;
    partsKey_.clear();
    parts_ = Parts{};
    for (const auto& owned : list) {
        Component* c = owned.get();
        partsKey_.push_back(c);
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && !parts_.canvas) parts_.canvas = canvas;
        if (auto* mask = dynamic_cast<RectMask2D*>(c); mask && !parts_.mask) parts_.mask = mask;
        if (auto* group = dynamic_cast<CanvasGroup*>(c)) parts_.groups.push_back(group);
        if (auto* graphic = dynamic_cast<Graphic*>(c)) parts_.graphics.push_back(graphic);
    }
    return parts_;
}

bool RectTransform::IsOverlayRoot() const {
    const Canvas* c = parts().canvas;
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay && c->isRootCanvas();
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

// --- Geometry ------------------------------------------------------------------------------------

Vector2 RectTransform::SizeIn(const Rect& parent) const {
    return {(anchorMax_.x - anchorMin_.x) * parent.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parent.height + sizeDelta_.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The pivot picks the point between the anchors, per axis. With anchors 0 and 1, pivot 0.25
    // and a parent at x = -100 that is 200 wide, the reference is -100 + 0.25 * 200 = -50.
    Vector2 ref = Lerp2(anchorMin_, anchorMax_, pivot_);
    return {parent.x + ref.x * parent.width, parent.y + ref.y * parent.height};
}

// Climbs the parent chain recursively, so the cost grows with depth; ApplyLayout sizes the element
// from a rectangle it is given instead. A width of 100 with pivot 0.25 gives x = -25.
Rect RectTransform::rect() const {
    Vector2 size;
    if (IsOverlayRoot()) {
        size = GetComponent<Canvas>()->canvasSize();
    } else if (RectTransform* p = parentRect()) {
        size = SizeIn(p->rect());
    } else {
        size = sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// --- Keeping the Transform in step -------------------------------------------------------------------

void RectTransform::Reconcile() const {
    if (IsOverlayRoot()) return;
    Vector3 lp = transform()->localPosition();
    RectTransform* p = parentRect();
    if (!synced_) {
        // A root element (a world-space canvas) is where its Transform already is;
        // a child starts at its anchors, as a freshly made element should.
        if (!p) anchored_ = lp;
        synced_ = true;
        written_ = lp;
        // WriteLocalPosition does not call back into Reconcile, so this cannot recurse. The cast
        // lets a const read place the element on first use.
        if (p) const_cast<RectTransform*>(this)->WriteLocalPosition();
        return;
    }
    // Equal means the Transform still holds our own last write, so anchored_ stays valid even if
    // the parent has been resized meanwhile.
    if (lp == written_) return;
    // Someone moved the Transform: that position becomes the anchored position.
    Vector2 ref = p ? AnchorReference(p->rect()) : Vector2{};
    anchored_ = {lp.x - ref.x, lp.y - ref.y, lp.z};
    written_ = lp;
}

void RectTransform::WriteLocalPosition() {
    if (IsOverlayRoot()) return;
    synced_ = true;
    RectTransform* p = parentRect();
    Vector2 ref = p ? AnchorReference(p->rect()) : Vector2{};
    Vector3 lp{ref.x + anchored_.x, ref.y + anchored_.y, anchored_.z};
    if (transform()->localPosition() != lp) transform()->SetLocalPosition(lp);
    // Recording the value keeps the next Reconcile from taking this write for an outside move.
    written_ = lp;
}

void RectTransform::ForceUpdate() {
    Reconcile();
    WriteLocalPosition();
}

// --- Setters -------------------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 v) {
    // Must come before the change: an outside move has to be measured against the old anchors and
    // pivot, or it would turn into the wrong anchored position. The other setters keep the same
    // order.
    Reconcile();
    anchorMin_ = v;
    WriteLocalPosition();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Reconcile();
    anchorMax_ = v;
    WriteLocalPosition();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Reconcile();
    anchorMin_ = min;
    anchorMax_ = max;
    WriteLocalPosition();
}

void RectTransform::SetPivot(Vector2 v) {
    Reconcile();
    pivot_ = v;
    WriteLocalPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Reconcile();
    sizeDelta_ = v;
    WriteLocalPosition();
}

Vector2 RectTransform::anchoredPosition() const {
    Reconcile();
    return {anchored_.x, anchored_.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Reconcile();
    anchored_.x = p.x;
    anchored_.y = p.y;
    WriteLocalPosition();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Reconcile();
    return anchored_;
}

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    Reconcile();
    anchored_ = p;
    WriteLocalPosition();
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1.f - pivot_.x), a.y + sizeDelta_.y * (1.f - pivot_.y)};
}

// Moves the lower-left corner and leaves the opposite one in place. With pivot 0.5, position 0 and
// size 100, setting -30 gives offset 20, size 80 and position 10, so offsetMax stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 a = anchoredPosition();
    sizeDelta_ -= offset;
    SetAnchoredPosition({a.x + offset.x * (1.f - pivot_.x), a.y + offset.y * (1.f - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 a = anchoredPosition();
    sizeDelta_ += offset;
    SetAnchoredPosition({a.x + offset.x * pivot_.x, a.y + offset.y * pivot_.y});
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    Reconcile();
    // As anchor and pivot coincide, position is the gap between matching points: anchor {1, 1}
    // with position {-10, -10} puts the top-right corner 10 units inside the parent's. The local z
    // is kept.
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    sizeDelta_ = size;
    anchored_.x = position.x;
    anchored_.y = position.y;
    WriteLocalPosition();
}

void RectTransform::Stretch(float inset) {
    Reconcile();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {-2.f * inset, -2.f * inset};
    anchored_.x = anchored_.y = 0.f;
    WriteLocalPosition();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize;
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        parentSize = {pr.width, pr.height};
    }
    // Inverts SizeIn for one axis: a width of 300 across anchors 0.25 to 0.75 of a parent 400 wide
    // needs sizeDelta.x = 300 - 200 = 100. An axis other than 0 means y.
    Vector2 sd = sizeDelta_;
    if (axis == 0)
        sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

// --- Layout pass ---------------------------------------------------------------------------------------

void RectTransform::ApplyLayout(const Rect* parent, Vector2 rootSize, bool rootIsOverlayCanvas) {
    Vector2 size;
    if (rootIsOverlayCanvas) {
        size = rootSize;
    } else {
        // Outside moves must be read before the position is written below, or that write would
        // discard them.
        Reconcile();
        Vector2 ref = parent ? AnchorReference(*parent) : Vector2{};
        size = parent ? SizeIn(*parent) : sizeDelta_;
        Vector3 lp{ref.x + anchored_.x, ref.y + anchored_.y, anchored_.z};
        if (transform()->localPosition() != lp) transform()->SetLocalPosition(lp);
        written_ = lp;
        synced_ = true;
    }
    layoutRect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::StoreLayoutResult(const LayoutResult& result, int drawOrder, uint64_t stamp) {
    result_ = result;
    drawOrder_ = drawOrder;
    laidOutStamp_ = stamp;
}

// --- Window-space queries -----------------------------------------------------------------------------------

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    const Matrix4x4& m = result_.toScreen;
    Vector4 v = m * Vector4{local.x, local.y, 0.f, 1.f};
    if (!result_.projected) return {v.x, v.y};
    float w = std::fabs(v.w) > 1e-6f ? v.w : 1e-6f;
    // Maps -1..1 to pixels and flips y: v.x / w = 0.5 in a window 800 wide gives 600, and v.y / w
    // = 1 gives 0, the top edge.
    return {(v.x / w + 1.f) * 0.5f * result_.screenWidth, (1.f - v.y / w) * 0.5f * result_.screenHeight};
}

bool RectTransform::ScreenPointToLocal(Vector2 s, Vector2& local) const {
    if (!laidOut()) return false;
    const Matrix4x4& m = result_.toScreen;
    if (!result_.projected) {
        float a = m.at(0, 0), c = m.at(0, 1), tx = m.at(0, 3);
        float b = m.at(1, 0), d = m.at(1, 1), ty = m.at(1, 3);
        // The 2x2 part of the matrix is inverted by hand. A determinant near zero means the
        // element has collapsed to a line or point, where no unique local point exists.
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-9f) return false;
        float x = s.x - tx, y = s.y - ty;
        local = {(d * x - c * y) / det, (-b * x + a * y) / det};
        return true;
    }
    // World-space canvas: cast the window point's ray into the element's plane (z = 0).
    Matrix4x4 inv = m.inverse();
    float nx = 2.f * s.x / result_.screenWidth - 1.f;
    float ny = 1.f - 2.f * s.y / result_.screenHeight;
    Vector3 p0 = inv.MultiplyPoint({nx, ny, -1.f});
    Vector3 p1 = inv.MultiplyPoint({nx, ny, 1.f});
    Vector3 dir = p1 - p0;
    // A ray parallel to the plane has no single hit point, and a negative t means the plane lies
    // behind the ray's start.
    if (std::fabs(dir.z) < 1e-9f) return false;
    float t = -p0.z / dir.z;
    if (t < 0.f) return false;
    Vector3 hit = p0 + dir * t;
    local = {hit.x, hit.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPos) const {
    Vector2 local;
    // Tests the rectangle of the last layout, which belongs to the matrix used for the conversion.
    // The clip rectangle is not consulted.
    return ScreenPointToLocal(screenPos, local) && layoutRect_.Contains(local);
}

Rect RectTransform::screenRect() const {
    if (!laidOut()) return {};
    const Rect& r = layoutRect_;
    Vector2 corners[4] = {LocalToScreen({r.x, r.y}), LocalToScreen({r.xMax(), r.y}),
                          LocalToScreen({r.xMax(), r.yMax()}), LocalToScreen({r.x, r.yMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float RectTransform::pixelsPerUnit() const {
    if (!laidOut()) return 1.f;
    return Vector2::Distance(LocalToScreen({0, 0}), LocalToScreen({1, 0}));
}
