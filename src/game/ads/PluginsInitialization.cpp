/*
 * Copies the menu addresses into static fields, readable without an instance.
 */
#include "game/ads/PluginsInitialization.h"

#include "services/DeploymentSettings.h"

void PluginsInitialization::ApplySettings(const DeploymentSettings& settings) {
    MoreApps = settings.moreAppsUrl;
    PrivacyPolicy = settings.privacyPolicyUrl;
    RateUs = settings.rateUsUrl;
}
