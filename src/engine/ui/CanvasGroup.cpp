/*
 * Walks from a component's own object up to the root; one enabled group with interactable off
 * refuses.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

bool CanvasGroup::GroupsAllowInteraction(const Component* c) {
    for (Transform* t = c->transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}
