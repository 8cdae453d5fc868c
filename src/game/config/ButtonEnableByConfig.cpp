/*
 * Each enabling starts a coroutine that looks up the screen's delay, waits and then shows the
 * object; disabling hides it.
 */
#include "game/config/ButtonEnableByConfig.h"

#include "game/config/RemoteDataHandler.h"

void ButtonEnableByConfig::OnEnable() { StartCoroutine(EnableAfterDelay()); }

void ButtonEnableByConfig::OnDisable() {
    if (ObjWantToToggle) ObjWantToToggle->SetActive(false);
}

float ButtonEnableByConfig::ReturnEnableTime() { return FindEnableTime().value_or(0.f); }

std::optional<float> ButtonEnableByConfig::FindEnableTime() const {
    if (RemoteDataHandler::Instance)
        for (const buttonEnableTimes& entry : RemoteDataHandler::Instance->m_JsonData._buttonEnableTimes)
            if (entry.name == ScreenName) return entry.enableTime;
    Log::Error("No enable time configured for screen '" + ScreenName + "'");
    return std::nullopt;
}

Task ButtonEnableByConfig::EnableAfterDelay() {
    auto delay = FindEnableTime();
    // A screen without an entry keeps its object hidden rather than showing it early.
    if (!delay) co_return;
    co_await WaitForSecondsRealtime(*delay);
    if (ObjWantToToggle) ObjWantToToggle->SetActive(true);
}
