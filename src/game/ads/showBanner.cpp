/*
 * Turns enabling and disabling into scene events; the two banner operations go to the ad facade
 * and do nothing without one.
 */
#include "game/ads/showBanner.h"

#include "game/ads/AdsManagerWrapper.h"

void showBanner::OnEnable() { WhenEnable.Invoke(); }

void showBanner::OnDisable() { WhenDisable.Invoke(); }

void showBanner::ShowBanner() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->ShowSmartBanner();
}

void showBanner::HideBanner() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->HideBanner();
}
