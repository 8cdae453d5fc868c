/*
 * Puts the seconds, formatted by TimeSystem, into the label at each enabling.
 */
#include "game/level/ShowTime.h"

#include "engine/ui/Text.h"
#include "game/level/TimeSystem.h"

void ShowTime::OnEnable() {
    if (auto* label = GetComponent<Text>()) label->text = TimeSystem::Format(TimeInSec);
}
