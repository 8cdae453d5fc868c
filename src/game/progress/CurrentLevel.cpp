#include "game/progress/CurrentLevel.h"

#include "engine/ui/Text.h"
#include "game/progress/DataStorage.h"

// Players see each mode's levels numbered 1–10 in the level selection, so the
// label uses the same numbering rather than the raw slot.
int CurrentLevel::DisplayNumber(int slot) { return slot % 10 + 1; }

void CurrentLevel::OnEnable() {
    if (text) text->text = PreString + " " + std::to_string(DisplayNumber(DataStorage::current_level));
}
