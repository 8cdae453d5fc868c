#include "game/audio/ButtonSound.h"

#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"

void ButtonSound::Start() {
    auto* button = GetComponent<Button>();
    if (!button) return;
    // The manager is looked up at each click rather than at binding time: the
    // button may wake before the persistent manager of the run is known, and a
    // click must never reach a manager that has since been destroyed.
    button->onClick.AddListener([] {
        if (auto* sm = SoundManager::Instance()) sm->ButtonPress();
    });
}
