#pragma once
// Fades, disables or hides from the pointer a whole branch of the UI at once
// (a panel sliding in, a dialog shown behind a blocker).
#include "engine/scene/Component.h"

class CanvasGroup : public Component {
public:
    // Multiplies the alpha of every graphic below.
    float alpha = 1.f;
    // False makes every selectable below non-interactable (without changing their own switch).
    bool interactable = true;
    // False lets the pointer pass through every graphic below.
    bool blocksRaycasts = true;

    // Whether the groups above `c` (and on its object) allow interaction.
    static bool GroupsAllowInteraction(const Component* c);
};
