/*
 * Registers the first bar for static access, so BlackCover can reach its panel from anywhere; the
 * toggles skip objects the scene left empty.
 */
#include "game/frontend/TopBarHandler.h"

void TopBarHandler::Awake() {
    DontDestroyOnLoad(gameObject());
    if (!Instance) Instance = this;
}

void TopBarHandler::ToggleBar(bool toggle) {
    if (ParentObject) ParentObject->SetActive(toggle);
}

void TopBarHandler::ToggleBlackPanel(bool toggle) {
    if (BlackPanel) BlackPanel->SetActive(toggle);
}

void TopBarHandler::BlackCover(bool toggle) {
    if (TopBarHandler* bar = Instance.get()) bar->ToggleBlackPanel(toggle);
}
