#include "app/scenes/CompletePanelKickoff.h"

#include "game/level/LevelCompleteUI.h"

void CompletePanelKickoff::OnEnable() {
    Ref<CompletePanelKickoff> self = this;
    // Real time: the panel may come up with the game frozen.
    StartCoroutine([](Ref<CompletePanelKickoff> self) -> Task {
        co_await WaitForSecondsRealtime(1.f);
        if (!self || !self->panel) co_return;
        GameObject* offer = self->panel->DoubleReward.get();
        if (!offer || !offer->activeInHierarchy()) self->panel->OpenCompleteButtons();
    }(self));
}
