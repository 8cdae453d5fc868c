/*
 * Turns queued pointer, scroll and focus input into handler calls on UI objects. The Feed methods
 * just append to a queue; BeginFrame lets the source add its events, lays out the UI, then drains
 * the queue in order, so hit tests see this frame's layout. Each pointer keeps a state between
 * events with its hover chain and its press, click and drag targets, and ProcessPointer compares
 * new input with it to choose between Press, Move and Release. Those targets are held as Refs and
 * read again before use, because handlers run in between. Navigate and Submit work on the one
 * selected object, which a press also changes.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIContext.h"
#include "engine/ui/UIDraw.h"

EventSystem* EventSystem::current_ = nullptr;

namespace {

// The handlers of kind H on one object: enabled components on an active object,
// minus those that decline this kind of event.
template <class H>
std::vector<H*> HandlersOn(GameObject* go, UIEventKind kind) {
    // The matches are gathered before a handler is called, so a handler that adds components does
    // not disturb the walk over components().
    std::vector<H*> out;
    if (!go || go->IsDestroyRequested() || !go->activeInHierarchy()) return out;
    for (auto& owned : go->components()) {
        Component* c = owned.get();
        if (c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
        H* h = dynamic_cast<H*>(c);
        if (!h) continue;
        // A component that declines the kind counts as having no handler, so FindHandler goes on
        // to its parents.
        if (auto* f = dynamic_cast<IEventFilter*>(c); f && !f->HandlesEvent(kind)) continue;
        out.push_back(h);
    }
    return out;
}

// The nearest object from `start` up the hierarchy with a handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* start, UIEventKind kind) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject(), kind).empty()) return t->gameObject();
    return nullptr;
}

// Calls the handlers on this one object without climbing to its parents; callers pick the object
// with FindHandler first. A null object has no handlers and returns false.
template <class H, class F>
bool Execute(GameObject* go, UIEventKind kind, F&& call) {
    auto handlers = HandlersOn<H>(go, kind);
    for (H* h : handlers) call(*h);
    return !handlers.empty();
}

// Ordered from the leaf to the root, so hover events reach a child before its parent.
std::vector<Ref<GameObject>> ChainOf(GameObject* leaf) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = leaf ? leaf->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, GameObject* go) {
    for (auto& r : chain)
        if (r.get() == go) return true;
    return false;
}

// The control on `go` if it can hold the keyboard focus, else nullptr; navigation mode None keeps
// a control out even when it can be clicked.
Selectable* Usable(GameObject* go) {
    Selectable* s = go ? go->GetComponent<Selectable>() : nullptr;
    return s && s->isActiveAndEnabled() && s->IsInteractable() && s->navigation.mode != Navigation::Mode::None ? s
                                                                                                             : nullptr;
}

}  // namespace

// --- Life ----------------------------------------------------------------------------------------

EventSystem::EventSystem(Engine* engine) : engine_(engine) {
    if (engine_) engine_->AddSystem(this);
    current_ = this;
}

EventSystem::~EventSystem() {
    // engine_ is used only while it is still the current engine, so an event system that outlives
    // its engine does not call into it.
    if (engine_ && Engine::Instance() == engine_) engine_->RemoveSystem(this);
    // A newer event system may have taken over as current; it stays so.
    if (current_ == this) current_ = nullptr;
}

EventSystem* EventSystem::current() { return current_; }

// --- Feeding ---------------------------------------------------------------------------------------

void EventSystem::FeedPointer(int pointerId, Vector2 screenPos, bool down) {
    // `down` is the held state, not an edge: ProcessPointer finds presses and releases by
    // comparing it with the previous state.
    queue_.push_back({Queued::Pointer, pointerId, screenPos, down, {}, {}});
}

void EventSystem::FeedPointerLost(int pointerId) { queue_.push_back({Queued::Lost, pointerId, {}, false, {}, {}}); }

void EventSystem::FeedScroll(Vector2 screenPos, Vector2 delta) {
    queue_.push_back({Queued::Scroll, kMousePointerId, screenPos, false, delta, {}});
}

void EventSystem::FeedNavigate(MoveDirection dir) { queue_.push_back({Queued::Navigate, 0, {}, false, {}, dir}); }
void EventSystem::FeedSubmit() { queue_.push_back({Queued::Submit, 0, {}, false, {}, {}}); }
void EventSystem::FeedCancel() { queue_.push_back({Queued::Cancel, 0, {}, false, {}, {}}); }

// --- Frame -------------------------------------------------------------------------------------------

void EventSystem::BeginFrame() {
    if (source_) source_->FeedUI(*this);
    UIContext& ui = UIContext::Instance();
    UI::Layout(ui.screenWidth(), ui.screenHeight());
    Process();
}

void EventSystem::Process() {
    std::vector<Queued> queue;
    // Taking the queue out first means events fed by handlers land in queue_ and wait for the next
    // Process, instead of growing the list being walked.
    queue.swap(queue_);
    for (auto& [id, p] : pointers_) p.touchedThisFrame = false;
    for (const Queued& q : queue) {
        switch (q.kind) {
            case Queued::Pointer:
                ProcessPointer(q.pointerId, q.position, q.down);
                // Looked up again because ProcessPointer erases a touch once it lifts.
                if (auto it = pointers_.find(q.pointerId); it != pointers_.end()) it->second.touchedThisFrame = true;
                break;
            case Queued::Lost: ProcessLost(q.pointerId); break;
            case Queued::Scroll: {
                // The scroll goes to the nearest scroll handler at or above the top hit, and that
                // handler's object, not the graphic hit, is what the event reports.
                GameObject* target = FindHandler<IScrollHandler>(TopHit(q.position), UIEventKind::Scroll);
                PointerEventData e;
                e.position = q.position;
                e.scrollDelta = q.delta;
                e.pointerCurrentRaycast = target;
                Execute<IScrollHandler>(target, UIEventKind::Scroll, [&](IScrollHandler& h) { h.OnScroll(e); });
                break;
            }
            case Queued::Navigate: Navigate(q.dir); break;
            case Queued::Submit: Submit(); break;
            case Queued::Cancel: onCancel_.Invoke(); break;
        }
    }
    // The UI may have moved under a resting pointer: refresh what it is over.
    std::vector<int> resting;
    // Ids are copied first since ProcessPointer can change pointers_ during the walk; the same
    // reason makes the loop below look each one up again.
    for (auto& [id, p] : pointers_)
        if (!p.touchedThisFrame) resting.push_back(id);
    // Repeating the stored position and button state gives a zero delta and neither a press nor a
    // release, so mainly the hover changes.
    for (int id : resting)
        if (auto it = pointers_.find(id); it != pointers_.end()) ProcessPointer(id, it->second.position, it->second.down);
}

// --- Pointers -------------------------------------------------------------------------------------------

GameObject* EventSystem::TopHit(Vector2 pos) const {
    auto hits = RaycastAll(pos);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

std::vector<UIRaycastHit> EventSystem::RaycastAll(Vector2 pos) const {
    std::vector<UIRaycastHit> hits;
    auto& targets = UIContext::Instance().raycastTargets();
    // Walked from the end, so the last registered target comes first in the result and is what
    // TopHit returns.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // Targets are checked again at each hit test, as a graphic may have gone or been switched
        // off since it was listed.
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        if (!it->clip.Contains(pos)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(pos)) continue;
        hits.push_back({g, g->gameObject()});
    }
    return hits;
}

// Tests the pointer's last known position afresh; an unknown pointer is over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && TopHit(it->second.position) != nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

void EventSystem::ProcessPointer(int id, Vector2 pos, bool down) {
    auto found = pointers_.find(id);
    // A touch that is not down is no pointer at all.
    if (found == pointers_.end() && !down && id != kMousePointerId) return;
    PointerState& p = pointers_[id];
    PointerEventData& e = p.data;
    e.pointerId = id;
    // The first event of a pointer has no earlier position, so its delta is zero rather than a
    // jump from the origin.
    e.delta = p.known ? pos - p.position : Vector2{};
    p.known = true;
    p.position = pos;
    e.position = pos;
    GameObject* hit = TopHit(pos);
    e.pointerCurrentRaycast = hit;
    // Hover comes before the press, so an object gets its enter before its pointer-down.
    UpdateHover(p, hit);
    if (down && !p.down) {
        p.down = true;
        Press(p, hit);
    } else if (p.down) {
        // Runs on the lifting event too, so the last stretch of motion reaches the drag before it
        // ends.
        Move(p);
        if (!down) {
            p.down = false;
            Release(p, hit, true);
        }
    }
    // A lifted finger leaves the screen.
    if (!down && id != kMousePointerId) {
        // A touch has no resting place after it lifts, so all it was over gets an exit before its
        // state is dropped.
        UpdateHover(p, nullptr);
        pointers_.erase(id);
    }
}

void EventSystem::ProcessLost(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerState& p = it->second;
    if (p.down) {
        p.down = false;
        // A lost pointer still gets its pointer-up and end of drag, so handlers can let go, but no
        // click.
        Release(p, nullptr, false);
    }
    UpdateHover(p, nullptr);
    pointers_.erase(id);
}

// Sends exit and enter only for the difference between the two chains. Moving from one child to
// its sibling exits the first and enters the second, while their common parent hears nothing. A
// null hit gives an empty chain, which exits everything.
void EventSystem::UpdateHover(PointerState& p, GameObject* hit) {
    std::vector<Ref<GameObject>> chain = ChainOf(hit);
    std::vector<Ref<GameObject>> old = std::move(p.hovered);
    // Stored before the handlers run, so the state already holds the new chain when they are
    // called.
    p.hovered = chain;
    for (auto& r : old)
        if (GameObject* go = r.get(); go && !Contains(chain, go))
            Execute<IPointerExitHandler>(go, UIEventKind::PointerExit,
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    for (auto& r : chain)
        if (GameObject* go = r.get(); go && !Contains(old, go))
            Execute<IPointerEnterHandler>(go, UIEventKind::PointerEnter,
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::Press(PointerState& p, GameObject* hit) {
    PointerEventData& e = p.data;
    e.pressPosition = e.position;
    e.dragging = false;
    e.useDragThreshold = true;
    p.eligibleForClick = true;
    // The three targets are searched separately, so one press can belong to a button for the click
    // and to a list above it for the drag. All are found before OnPointerDown can change the
    // hierarchy.
    GameObject* downObj = FindHandler<IPointerDownHandler>(hit, UIEventKind::PointerDown);
    GameObject* clickObj = FindHandler<IPointerClickHandler>(hit, UIEventKind::PointerClick);
    GameObject* dragObj = FindHandler<IDragHandler>(hit, UIEventKind::Drag);
    // Pointer presses move the focus quietly (see focusVisible).
    Selectable* sel = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
    // Pressing empty space, or a control that is not interactable, clears the focus.
    SetSelectedGameObject(sel && sel->IsInteractable() ? sel->gameObject() : nullptr, false);
    Execute<IPointerDownHandler>(downObj, UIEventKind::PointerDown, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that takes clicks but not pointer-down still counts as pressed, so Move can cancel
    // it when a drag starts elsewhere.
    p.pressObject = downObj ? downObj : clickObj;
    p.clickObject = clickObj;
    p.dragObject = dragObj;
    // Runs before the first Move, so a handler can still clear useDragThreshold, set above, and
    // have the drag start on the slightest motion.
    Execute<IInitializePotentialDragHandler>(dragObj, UIEventKind::Drag, [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(e);
    });
}

void EventSystem::Move(PointerState& p) {
    GameObject* drag = p.dragObject.get();
    // Without a drag target, motion never cancels the press; only where it is released matters.
    if (!drag) return;
    PointerEventData& e = p.data;
    if (!e.dragging) {
        float moved = Vector2::Distance(e.position, e.pressPosition);
        // Measured from the press point, not per event, so slow motion adds up: ten 1-pixel moves
        // in a line count as 10.
        if (e.useDragThreshold ? moved < dragThreshold : moved <= 0.f) return;
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, UIEventKind::BeginDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag taken by something else (a list under a button) cancels the press.
        GameObject* press = p.pressObject.get();
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, UIEventKind::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            p.eligibleForClick = false;
            p.pressObject.reset();
        }
    }
    // A resting pointer sends no drag events. The event that begins a drag also sends its first
    // OnDrag, with that event's delta only.
    if (e.delta != Vector2{}) Execute<IDragHandler>(drag, UIEventKind::Drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerState& p, GameObject* hit, bool allowClick) {
    PointerEventData& e = p.data;
    // Empty if a drag has already taken the press, so the pointer-up is not sent twice.
    if (GameObject* press = p.pressObject.get())
        Execute<IPointerUpHandler>(press, UIEventKind::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The click needs the same handler object under the release as under the press; sliding
    // between two children of one button still counts.
    GameObject* clickHere = FindHandler<IPointerClickHandler>(hit, UIEventKind::PointerClick);
    GameObject* click = p.clickObject.get();
    // A drag is not a tap, even on an object that takes both.
    if (allowClick && p.eligibleForClick && !e.dragging && click && clickHere == click)
        Execute<IPointerClickHandler>(click, UIEventKind::PointerClick,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (GameObject* drag = p.dragObject.get(); drag && e.dragging)
        Execute<IEndDragHandler>(drag, UIEventKind::EndDrag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    p.pressObject.reset();
    p.clickObject.reset();
    p.dragObject.reset();
    p.eligibleForClick = false;
    // Cleared last, so the handlers above can still tell a drag from a tap.
    e.dragging = false;
}

// --- Focus ------------------------------------------------------------------------------------------------

GameObject* EventSystem::currentSelectedGameObject() const { return selected_.get(); }

// Clearing the selection also hides the focus, whatever showFocus says.
void EventSystem::SetSelectedGameObject(GameObject* go, bool showFocus) {
    selected_ = go;
    focusVisible_ = go && showFocus;
}

void EventSystem::Navigate(MoveDirection dir) {
    Selectable* cur = Usable(selected_.get());
    if (!cur) {
        // Nothing focused: the first press picks the starting control.
        Selectable* pick = Usable(firstSelectedGameObject.get());
        // Falls back to the usable, laid-out control drawn earliest; on a tie the one listed first
        // stays.
        if (!pick) {
            int bestOrder = 0;
            for (Selectable* s : UIContext::Instance().selectables()) {
                auto* rt = s->GetComponent<RectTransform>();
                if (!Usable(s->gameObject()) || !rt || !rt->laidOut()) continue;
                if (!pick || rt->drawOrder() < bestOrder) {
                    pick = s;
                    bestOrder = rt->drawOrder();
                }
            }
        }
        if (pick) SetSelectedGameObject(pick->gameObject(), true);
        return;
    }
    // Focus chosen quietly by a pointer: the first key shows where it is.
    if (!focusVisible_) {
        // This key press is used up by showing the focus; the next one moves it.
        focusVisible_ = true;
        return;
    }
    if (dir == MoveDirection::Next || dir == MoveDirection::Previous) {
        std::vector<std::pair<int, Selectable*>> order;
        for (Selectable* s : UIContext::Instance().selectables()) {
            auto* rt = s->GetComponent<RectTransform>();
            if ((s == cur || Usable(s->gameObject())) && rt && rt->laidOut()) order.emplace_back(rt->drawOrder(), s);
        }
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        auto it = std::find_if(order.begin(), order.end(), [cur](auto& e) { return e.second == cur; });
        // A current control without a layout has no place in the order, so the key does nothing.
        if (order.empty() || it == order.end()) return;
        size_t i = static_cast<size_t>(it - order.begin());
        size_t n = order.size();
        // Wraps at both ends. With n = 3, Next from 2 gives 0, and Previous from 0 gives (0 + 3 -
        // 1) % 3 = 2; adding n first keeps the unsigned value from going below zero.
        size_t next = dir == MoveDirection::Next ? (i + 1) % n : (i + n - 1) % n;
        SetSelectedGameObject(order[next].second->gameObject(), true);
        return;
    }
    // The control itself gets the move first, and returning true from OnMove keeps the focus where
    // it is. Its filter is asked about Drag, so a control that declines drags is passed over here.
    for (IMoveHandler* m : HandlersOn<IMoveHandler>(cur->gameObject(), UIEventKind::Drag))
        if (m->OnMove(dir)) return;
    if (Selectable* next = cur->FindSelectableOnMove(dir)) SetSelectedGameObject(next->gameObject(), true);
}

void EventSystem::Submit() {
    Selectable* cur = Usable(selected_.get());
    if (!cur) {
        // With nothing focused, a submit picks the starting control instead of activating one. The
        // direction has no effect, because Navigate returns before reading it.
        Navigate(MoveDirection::Down);
        return;
    }
    if (!focusVisible_) {
        // Focus set by a pointer is shown first, so the user sees the target before a second
        // submit activates it.
        focusVisible_ = true;
        return;
    }
    // The filter is asked about PointerClick, so a component that declines clicks gets no submit
    // either.
    Execute<ISubmitHandler>(cur->gameObject(), UIEventKind::PointerClick, [](ISubmitHandler& h) { h.OnSubmit(); });
}
