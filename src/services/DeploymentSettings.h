#pragma once
// What differs between deployments of the game: the ad SDK key and ad unit
// identifiers, test devices, the mediation platform's name, the store and
// policy addresses, the remote configuration endpoint and the test network's
// behaviour. Read from a JSON settings file; command-line flags may override
// single values. None of these is ever a constant in code, and the SDK key is
// never logged or shown (Describe leaves it out).
//
// The file (every key optional; absent keys keep the empty defaults):
//   {
//     "sdk_key": "...",
//     "ad_units": {"interstitial": "...", "rewarded": "...", "banner": "...",
//                  "rect_banner": "...", "app_open": "..."},
//     "test_devices": ["..."],
//     "mediation_platform": "...",
//     "urls": {"more_apps": "...", "privacy_policy": "...", "rate_us": "..."},
//     "remote_config_url": "http://127.0.0.1:8347/config",
//     "test_ads": {"init_latency": 0.5, "load_latency": 1.0, "fill_rate": 1.0,
//                  "fail_loads": false, "revenue": 0.002, "auto_close": true, "seed": 1}
//   }
#include <optional>
#include <string>
#include <vector>

#include "services/TestAdNetwork.h"

struct DeploymentSettings {
    std::string sdkKey;
    std::string interstitialId;
    std::string rewardedId;
    std::string bannerId;
    std::string rectBannerId;
    std::string appOpenId;
    std::vector<std::string> testDevices;
    std::string mediationPlatform;
    std::string moreAppsUrl;
    std::string privacyPolicyUrl;
    std::string rateUsUrl;
    // Empty: no remote configuration; fetches fail and the built-in record stays.
    std::string remoteConfigUrl;
    TestAdNetworkOptions testAds;

    // --- Reading --------------------------------------------------------------------------------
    // nullopt with the reason in `error` when the text is not a usable settings object.
    static std::optional<DeploymentSettings> FromJson(const std::string& text, std::string* error = nullptr);
    // nullopt, with one error line naming the file and the problem, when it
    // cannot be read or used.
    static std::optional<DeploymentSettings> FromFile(const std::string& path);
    // What the game binary runs with: the settings file when one is named
    // (empty defaults, after its error line, when it cannot be used, so the
    // game still starts), then a non-empty `configUrl` flag over the file's endpoint.
    static DeploymentSettings Resolve(const std::string& settingsFile, const std::string& configUrl);

    // --- Logging ----------------------------------------------------------------------------------
    // One line for the log: what is configured, without the SDK key's value.
    std::string Describe() const;
};
