#include "engine/ui/EventTrigger.h"

// The two kinds lists are the same list; HandlesEvent compares them by value.
static_assert(static_cast<int>(EventTriggerType::Drag) == static_cast<int>(UIEventKind::Drag));
static_assert(static_cast<int>(EventTriggerType::Scroll) == static_cast<int>(UIEventKind::Scroll));

ListenerId EventTrigger::AddListener(EventTriggerType type, Event<const PointerEventData&>::Listener fn) {
    triggers.push_back(Entry{type, {}});
    return triggers.back().callback.AddListener(std::move(fn));
}

bool EventTrigger::HandlesEvent(UIEventKind kind) const {
    for (auto& e : triggers)
        if (static_cast<int>(e.eventID) == static_cast<int>(kind)) return true;
    // A drag needs its begin and end too, so a trigger with any drag entry takes all three.
    bool dragKind = kind == UIEventKind::BeginDrag || kind == UIEventKind::Drag || kind == UIEventKind::EndDrag;
    if (dragKind)
        for (auto& e : triggers)
            if (e.eventID == EventTriggerType::BeginDrag || e.eventID == EventTriggerType::Drag ||
                e.eventID == EventTriggerType::EndDrag)
                return true;
    return false;
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& e) {
    // By index, with a copy of the entry's event: a listener may add entries meanwhile.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            Event<const PointerEventData&> cb = triggers[i].callback;
            cb.Invoke(e);
        }
}
