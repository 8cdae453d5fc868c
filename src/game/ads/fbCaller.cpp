/*
 * Passes the event name on unchanged to the analytics facade.
 */
#include "game/ads/fbCaller.h"

#include "game/ads/FbAnalytics.h"

void fbCaller::sendEvent(const std::string& event) {
    if (FbAnalytics* fb = FbAnalytics::Instance()) fb->LogEvent(event);
}
