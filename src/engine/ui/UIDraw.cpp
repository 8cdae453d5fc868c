/*
 * Walks the canvases depth first, parents before children, and turns their graphics into
 * window-pixel triangles grouped by texture and clip. Both entry points store the window size,
 * empty the shared target list and start the same walk; the layout-only one passes no output,
 * which skips just the triangles. Clip, alpha and raycast blocking pass down by value, so siblings
 * never see each other's changes. Results are stored on the elements with the walk's stamp and a
 * running order number.
 */
#include "engine/ui/UIDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Disjoint inputs give a zero size, not a negative one: x spans 0..10 and 20..30 yield x0 =
    // 20, x1 = 10, width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Adding a half rounds to nearest: 0.5 becomes 128. The clamp keeps the cast within a byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }

// One pass over every active canvas, back to front: places each rectangle,
// records where it landed on screen, and optionally collects pointer targets and
// triangles. Drawing and hit testing run the same pass, so what the player sees
// is exactly what the pointer hits.
class LayoutWalk {
public:
    LayoutWalk(int w, int h, const Matrix4x4& vp, UIDrawData* out, std::vector<UIRaycastTarget>* targets)
        : w_(w), h_(h), vp_(vp), out_(out), targets_(targets) {}

    void Run() {
        UIContext& ui = UIContext::Instance();
        // Bumped before anything is placed, so all results of one walk share a new stamp.
        ui.BumpLayoutStamp();
        stamp_ = ui.layoutStamp();
        std::vector<Canvas*> canvases;
        // Only root canvases start a walk; a nested one is reached as a child of its parent.
        for (Canvas* c : ui.canvases())
            if (c->isActiveAndEnabled() && c->isRootCanvas() && c->rectTransform()) canvases.push_back(c);
        // World-space canvases sit in the scene, under every overlay.
        std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
            int wa = a->renderMode == RenderMode::WorldSpace ? 0 : 1;
            int wb = b->renderMode == RenderMode::WorldSpace ? 0 : 1;
            if (wa != wb) return wa < wb;
            // The sort is stable, so canvases with equal orders keep the order the context lists
            // them in.
            return a->sortingOrder < b->sortingOrder;
        });
        for (Canvas* c : canvases) RunCanvas(c);
    }

private:
    struct State {
        Rect clip;
        float alpha = 1.f;
        bool blocks = true;
    };

    void RunCanvas(Canvas* canvas) {
        RectTransform* rt = canvas->rectTransform();
        Transform* t = canvas->transform();
        bool overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        Vector2 size = canvas->canvasSize();
        if (overlay) {
            float s = canvas->scaleFactor();
            Vector2 pivot = rt->pivot();
            // Must precede the worldToLocalMatrix read below, which has to see the pose set here.
            canvas->ApplyOverlayPose();
            // Canvas units → window pixels, top-left origin.
            Matrix4x4 toScreen;
            toScreen.at(0, 0) = s;
            toScreen.at(1, 1) = -s;
            toScreen.at(0, 3) = pivot.x * w_;
            toScreen.at(1, 3) = h_ - pivot.y * h_;
            // The inverse cancels the canvas's own pose, leaving pivot-relative units. In a
            // 1920×1080 window with scale 2 and a centred pivot, local (100, 50) lands on pixel
            // (1160, 440).
            canvasMatrix_ = toScreen * t->worldToLocalMatrix();
            projected_ = false;
        } else {
            canvasMatrix_ = vp_;
            projected_ = true;
        }
        State st{{0.f, 0.f, static_cast<float>(w_), static_cast<float>(h_)}, 1.f, true};
        Visit(rt, nullptr, size, overlay, st);
    }

    void Visit(RectTransform* rt, const Rect* parentRect, Vector2 rootSize, bool overlayRoot, State st) {
        // Layout runs top down: the rectangle and matrix read next depend on it, and the children
        // are laid out against this rectangle.
        rt->ApplyLayout(parentRect, rootSize, overlayRoot);
        Rect r = rt->layoutRect();
        RectTransform::LayoutResult result;
        result.toScreen = canvasMatrix_ * rt->transform()->localToWorldMatrix();
        result.projected = projected_;
        result.screenWidth = w_;
        result.screenHeight = h_;
        result.clip = st.clip;
        // Stored before the graphics are visited because Draw reads the matrix back from here.
        rt->StoreLayoutResult(result, order_++, stamp_);

        const RectTransform::Parts& parts = rt->parts();
        for (CanvasGroup* g : parts.groups) {
            if (!g->enabled() || g->IsDestroyRequested()) continue;
            // Nested groups multiply, so 0.5 inside 0.5 draws at 0.25. Blocking, once switched
            // off, cannot be switched back on further down.
            st.alpha *= Mathf::Clamp01(g->alpha);
            if (!g->blocksRaycasts) st.blocks = false;
        }
        // Kept from before the mask: an element's own graphics use the inherited clip, and only
        // its children get the narrowed one.
        Rect ownClip = st.clip;
        if (parts.mask && parts.mask->enabled() && !parts.mask->IsDestroyRequested())
            st.clip = Intersect(st.clip, rt->screenRect());

        for (Graphic* g : parts.graphics) {
            if (!g->isActiveAndEnabled() || g->IsDestroyRequested()) continue;
            // Recorded before Draw's alpha test, so a fully transparent graphic can still be hit.
            if (targets_ && g->raycastTarget && st.blocks) targets_->push_back({Ref<Graphic>(g), ownClip});
            if (out_) Draw(g, rt, r, ownClip, st.alpha);
        }
        for (Transform* child : rt->transform()->children()) {
            GameObject* cgo = child->gameObject();
            if (!cgo->activeInHierarchy()) continue;
            // A child without a RectTransform ends the walk there, even if objects below it have
            // one.
            if (auto* crt = cgo->GetComponent<RectTransform>()) Visit(crt, &r, rootSize, false, st);
        }
    }

    void Draw(Graphic* g, RectTransform* rt, const Rect& r, Rect clip, float alpha) {
        if (g->drawColor().a * alpha <= 0.f) return;
        clip = Intersect(clip, {0.f, 0.f, static_cast<float>(w_), static_cast<float>(h_)});
        if (clip.width <= 0.f || clip.height <= 0.f) return;
        mesh_.Clear();
        g->PopulateMesh(mesh_, {r, rt->pixelsPerUnit()});
        if (mesh_.vertices.empty() || mesh_.indices.empty()) return;

        const Matrix4x4& m = rt->layoutResult().toScreen;
        // Marks where this graphic's vertices start, both to rebase its indices and to roll back
        // if it is dropped.
        size_t base = out_->vertices.size();
        // Inverted bounds, so the first vertex sets all four.
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        // Overlay elements map affinely (the common case, done without the full product).
        const float a = m.at(0, 0), b = m.at(0, 1), tx = m.at(0, 3);
        const float c = m.at(1, 0), d = m.at(1, 1), ty = m.at(1, 3);
        for (const UIMeshVertex& v : mesh_.vertices) {
            float x = a * v.position.x + b * v.position.y + tx;
            float y = c * v.position.x + d * v.position.y + ty;
            if (projected_) {
                Vector4 p = m * Vector4{v.position.x, v.position.y, 0.f, 1.f};
                // Behind the camera: drop the whole graphic rather than draw it inside out.
                if (p.w <= 1e-5f) {
                    out_->vertices.resize(base);
                    return;
                }
                // Maps -1..1 to pixels and flips y: at 1920×1080, (0.5, 0.5) becomes (1440, 270).
                x = (p.x / p.w + 1.f) * 0.5f * w_;
                y = (1.f - p.y / p.w) * 0.5f * h_;
            }
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            out_->vertices.push_back({x, y, v.uv.x, v.uv.y, ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b),
                                      ToByte(v.color.a * alpha)});
        }
        // Off-screen and scrolled-away graphics send no triangles.
        if (!Overlaps({x0, y0, x1 - x0, y1 - y0}, clip)) {
            out_->vertices.resize(base);
            return;
        }
        // Indices are appended only once the graphic is sure to be drawn, so dropping one needs
        // just the vertices trimmed.
        uint32_t first = static_cast<uint32_t>(out_->indices.size());
        for (uint32_t i : mesh_.indices) out_->indices.push_back(static_cast<uint32_t>(base) + i);
        uint32_t count = static_cast<uint32_t>(mesh_.indices.size());
        if (!out_->commands.empty()) {
            UIDrawCmd& last = out_->commands.back();
            // Only the latest command can grow, which keeps draw order intact. A command covering
            // indices 0 to 5 absorbs a quad starting at 6 and then counts 12.
            if (last.texture == mesh_.texture && last.clip == clip && last.firstIndex + last.indexCount == first) {
                last.indexCount += count;
                return;
            }
        }
        out_->commands.push_back({mesh_.texture, first, count, clip});
    }

    int w_, h_;
    Matrix4x4 vp_;
    UIDrawData* out_;
    std::vector<UIRaycastTarget>* targets_;
    uint64_t stamp_ = 0;
    // Not reset between canvases, so it rises over the whole walk.
    int order_ = 0;
    Matrix4x4 canvasMatrix_;
    bool projected_ = false;
    UIMesh mesh_;
};

}  // namespace

void CollectUIDrawData(const UIFrameInfo& info, UIDrawData& out) {
    out.Clear();
    UIContext& ui = UIContext::Instance();
    ui.SetScreenSize(info.screenWidth, info.screenHeight);
    ui.SetViewProjection(info.viewProjection);
    auto& targets = ui.raycastTargets();
    // The walk only appends, so old targets would otherwise pile up.
    targets.clear();
    LayoutWalk(ui.screenWidth(), ui.screenHeight(), info.viewProjection, &out, &targets).Run();
    // After the walk: drawing may have baked a new glyph atlas.
    out.textureVersion = ui.ChangedTextures(info.knownTextureVersion, out.textures);
}

namespace UI {
void Layout(int screenWidth, int screenHeight) {
    UIContext& ui = UIContext::Instance();
    ui.SetScreenSize(screenWidth, screenHeight);
    auto& targets = ui.raycastTargets();
    targets.clear();
    // Uses the camera stored by the last collected frame, since this call receives none.
    LayoutWalk(ui.screenWidth(), ui.screenHeight(), ui.viewProjection(), nullptr, &targets).Run();
}
}  // namespace UI
