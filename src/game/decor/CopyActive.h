#pragma once
// Hands its own enable to another object: when enabled it sets `target`
// active or inactive as `Same` says, and when disabled it destroys `target`,
// so enabling it again afterwards changes nothing. The level-complete panel
// uses it to take the objects it brought along with it when it leaves.
#include "engine/Engine.h"

class CopyActive : public Component {
public:
    Ref<GameObject> target;
    bool Same = false;

    void OnEnable() override;
    void OnDisable() override;
};
