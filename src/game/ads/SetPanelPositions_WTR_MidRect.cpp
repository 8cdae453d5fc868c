/*
 * Places the inner panel on enable and, if the configuration asks for it, swaps the banners from a
 * timed coroutine. OnEnable and OnDisable test the same flag, so with the flag off this component
 * leaves the banners alone.
 */
#include "game/ads/SetPanelPositions_WTR_MidRect.h"

#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/config/RemoteDataHandler.h"

namespace {
// Without a configuration holder the answer is false, which selects the middle marker.
bool ShowMidRect() { return RemoteDataHandler::Instance && RemoteDataHandler::Instance->m_JsonData.ShowMidRect; }
}  // namespace

void SetPanelPositions_WTR_MidRect::MoveTo(GameObject* panel, Transform* marker) {
    if (!panel || !marker) return;
    if (auto* rt = marker->gameObject()->GetComponent<RectTransform>()) rt->ForceUpdate();
    panel->transform()->SetPosition(marker->position());
}

void SetPanelPositions_WTR_MidRect::OnEnable() {
    if (!ShowMidRect()) {
        MoveTo(InnerPanel.get(), Panel_Position_Middle.get());
        return;
    }
    MoveTo(InnerPanel.get(), Panel_Position_Left.get());
    StartCoroutine(RectBannerSequence());
}

Task SetPanelPositions_WTR_MidRect::RectBannerSequence() {
    co_await WaitForSecondsRealtime(2.f);
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->HideBanner();
    // The waits add up: the rectangle banner is requested 2 + 1 = 3 s after the panel shows, one
    // second after the top banner is hidden.
    co_await WaitForSecondsRealtime(1.f);
    // Fetched again, since the facade may have gone during the wait.
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->ShowRectBanner(AdViewPosition::BottomLeft);
}

void SetPanelPositions_WTR_MidRect::OnDisable() {
    if (!ShowMidRect()) return;
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->HideRectBanner();
}
