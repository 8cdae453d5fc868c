/*
 * Toggles the pause from the keyboard or gamepad, with the pause panel's visibility deciding
 * between resuming and pausing.
 */
#include "app/scenes/PauseKey.h"

#include "engine/input/Input.h"
#include "game/level/MainScript.h"
#include "game/progress/DataStorage.h"

void PauseLevel(MainScript* main) {
    if (!main) return;
    main->PauseButton();
    // The game stands still behind the panel; resuming sets the time scale back to 1.
    Time::SetTimeScale(0.f);
}

void PauseKey::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::JoystickButton7)) return;
    MainScript* main = MainScript::Instance();
    if (!main) return;
    const UIObj& ui = main->CanvasObj;
    // Checked first, so an open panel resumes. Pausing needs the driving HUD showing and no pause
    // already in force, which keeps the key idle on other screens.
    if (ui.PauseScreen && ui.PauseScreen->activeInHierarchy())
        main->ResumeButton(0);
    else if (ui.GamePlayScreen && ui.GamePlayScreen->activeInHierarchy() && !DataStorage::IsPause)
        PauseLevel(main);
}
