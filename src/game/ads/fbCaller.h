#pragma once
// Lets scene objects (buttons, triggers, animation ends) record an analytics
// event by name without code of their own.
#include <string>

#include "engine/Engine.h"

class fbCaller : public Component {
public:
    // Records `event` through the analytics facade (nothing once it is gone).
    void sendEvent(const std::string& event);
};
