/*
 * Builds a one-card menu from the stored progress. The saved mode picks which level counter is
 * read, that number feeds both the labels and the play button, and pressing the button stores the
 * chosen level before loading the driving scene.
 */
#include "app/scenes/TemporaryMenuScene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sky.h"
#include "engine/ui/UI.h"
#include "game/progress/DataStorage.h"

namespace {

// Any number other than 1 or 2 reads as the stunt mode, the same fallback Unlocked uses.
const char* ModeName(int mode) {
    switch (mode) {
        case 1: return "SHORT STUNT";
        case 2: return "DRAG";
        default: return "STUNT";
    }
}

// Highest unlocked level of the mode, 0–9.
int Unlocked(int mode) {
    // Each mode has its own counter. The clamp keeps the result inside a block of ten, so a stored
    // 10 gives 9 and the card shows level 10, not 11.
    const int v = mode == 1 ? DataStorage::Level2() : mode == 2 ? DataStorage::Level3() : DataStorage::Level();
    return std::clamp(v, 0, 9);
}

}  // namespace

void RegisterTemporaryMenuScene() { SceneManager::RegisterScene(2, "MainMenu", [] { BuildTemporaryMenuScene(); }); }

void BuildTemporaryMenuScene() {
    BuildScope build;
    RenderSettings::Reset();
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    Sky::Apply(Sky::ClearDay(), sun);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 2, -10});

    // A stored mode outside 0 to 2 is pulled to the nearest one, which also keeps the level number
    // computed below within 0 to 29.
    const int mode = std::clamp(DataStorage::CurrentMode(), 0, 2);
    const int next = Unlocked(mode);
    Canvas* canvas = UI::CreateCanvas("MenuCanvas");
    Image* card = UI::CreatePanel("Card", canvas->transform(), Color::Hex(0x16213e), 36);
    card->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {1100, 640});
    UI::CreateText("Title", card->transform(), "STUNTYARD", 110, Color::Hex(0xff9f1c))
        ->rectTransform()
        ->Place({0.5f, 1.f}, {0, -110}, {1000, 140});
    UI::CreateText("Mode", card->transform(),
                   std::string(ModeName(mode)) + " MODE  -  LEVEL " + std::to_string(next + 1) + " OF 10 UNLOCKED", 46)
        ->rectTransform()
        ->Place({0.5f, 1.f}, {0, -250}, {1000, 80});
    UI::CreateText("Coins", card->transform(), std::to_string(DataStorage::Cash()) + " COINS", 46,
                   Color::Hex(0xffd166))
        ->rectTransform()
        ->Place({0.5f, 1.f}, {0, -330}, {1000, 70});
    Button* play = UI::CreateButton("PlayButton", card->transform(), "PLAY LEVEL " + std::to_string(next + 1),
                                    Color::Hex(0x2fbf71), Color::white(), 60);
    play->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0, 130}, {620, 150});
    play->onClick.AddListener([mode, next] {
        // Turns mode and level into one slot number: mode 1 with level index 4 gives 14, shown to
        // the player as level 5. It is written before the load so that the new scene can read it.
        DataStorage::current_level = mode * 10 + next;
        SceneManager::LoadScene(4);
    });
}
