/*
 * Builds the deployment settings from JSON text, from a file, or from a file plus a command-line
 * address. Resolve calls FromFile, which calls FromJson; the parser hands back a reason for
 * failure and FromFile logs it with the path. Parsing is all or nothing: one bad value discards
 * the whole object, while absent or null keys keep their defaults. Unknown keys are ignored.
 */
#include "services/DeploymentSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/TextFile.h"

namespace {

using json = nlohmann::json;

// Reads `key` of `obj` into `out` when present; a present value of the wrong
// type is an error naming the key.
template <class T>
bool Take(const json& obj, const char* key, T& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    bool ok = false;
    // The accepted JSON type follows the C++ type of the target. Anything other than a string or
    // bool counts as a number, so 1 and 1.0 both suit a latency, while "1" in quotes is refused.
    if constexpr (std::is_same_v<T, std::string>) ok = it->is_string();
    else if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
    else ok = it->is_number();
    if (!ok) {
        error = std::string("\"") + key + "\" has the wrong type";
        return false;
    }
    out = it->get<T>();
    return true;
}

// Looks up a nested object. A missing or null section succeeds with `out` null, so callers must
// test the pointer as well as the result. The pointer refers into `doc` and is valid only while
// that document lives.
bool Section(const json& doc, const char* key, const json*& out, std::string& error) {
    out = nullptr;
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_object()) {
        error = std::string("\"") + key + "\" must be an object";
        return false;
    }
    out = &*it;
    return true;
}

}  // namespace

std::optional<DeploymentSettings> DeploymentSettings::FromJson(const std::string& text, std::string* error) {
    std::string why;
    // Captures `why` by reference, so it reports whatever reason was stored last before the call.
    auto fail = [&]() -> std::optional<DeploymentSettings> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The false argument turns exceptions off; malformed text gives a discarded value, which the
    // next check catches.
    json doc = json::parse(text, nullptr, false);
    // The comma operator stores the reason first and then returns what fail() gives.
    if (doc.is_discarded()) return why = "not valid JSON", fail();
    if (!doc.is_object()) return why = "not a JSON object", fail();

    DeploymentSettings s;
    const json* units = nullptr;
    const json* urls = nullptr;
    const json* ads = nullptr;
    // The && chain stops at the first failure, so `why` names the first bad key in this order.
    // Sections are only located here; their contents are read below, once the top level has
    // passed.
    bool ok = Take(doc, "sdk_key", s.sdkKey, why) && Take(doc, "mediation_platform", s.mediationPlatform, why) &&
              Take(doc, "remote_config_url", s.remoteConfigUrl, why) && Section(doc, "ad_units", units, why) &&
              Section(doc, "urls", urls, why) && Section(doc, "test_ads", ads, why);
    if (ok && units)
        ok = Take(*units, "interstitial", s.interstitialId, why) && Take(*units, "rewarded", s.rewardedId, why) &&
             Take(*units, "banner", s.bannerId, why) && Take(*units, "rect_banner", s.rectBannerId, why) &&
             Take(*units, "app_open", s.appOpenId, why);
    if (ok && urls)
        ok = Take(*urls, "more_apps", s.moreAppsUrl, why) && Take(*urls, "privacy_policy", s.privacyPolicyUrl, why) &&
             Take(*urls, "rate_us", s.rateUsUrl, why);
    if (ok && ads) {
        // Read through a double that starts at the current default, so an absent seed leaves it
        // unchanged. A double holds every 32-bit integer exactly, and the cast drops a fraction:
        // 7.9 becomes 7.
        double seed = s.testAds.seed;
        ok = Take(*ads, "init_latency", s.testAds.initLatency, why) &&
             Take(*ads, "load_latency", s.testAds.loadLatency, why) &&
             Take(*ads, "fill_rate", s.testAds.fillRate, why) && Take(*ads, "fail_loads", s.testAds.failLoads, why) &&
             Take(*ads, "revenue", s.testAds.revenuePerImpression, why) &&
             Take(*ads, "auto_close", s.testAds.autoClose, why) && Take(*ads, "seed", seed, why);
        s.testAds.seed = static_cast<uint32_t>(seed);
        // Both ends are allowed: 0 and 1 pass, 1.5 is refused. The check runs only when the reads
        // succeeded, so it cannot overwrite an earlier reason.
        if (ok && (s.testAds.fillRate < 0.0 || s.testAds.fillRate > 1.0)) {
            why = "\"fill_rate\" must lie in 0-1";
            ok = false;
        }
        if (ok && (s.testAds.initLatency < 0.0 || s.testAds.loadLatency < 0.0)) {
            why = "latencies must not be negative";
            ok = false;
        }
    }
    if (ok) {
        auto it = doc.find("test_devices");
        if (it != doc.end() && !it->is_null()) {
            if (!it->is_array()) {
                why = "\"test_devices\" must be a list of strings";
                ok = false;
            } else {
                // An empty list is valid and leaves no test devices. In ["a", 5] the second
                // element fails the whole file, although "a" was already added to the local
                // object.
                for (const json& d : *it) {
                    if (!d.is_string()) {
                        why = "\"test_devices\" must be a list of strings";
                        ok = false;
                        break;
                    }
                    s.testDevices.push_back(d.get<std::string>());
                }
            }
        }
    }
    // The partly filled `s` is dropped here, so callers never receive half-read settings.
    if (!ok) return fail();
    return s;
}

std::optional<DeploymentSettings> DeploymentSettings::FromFile(const std::string& path) {
    auto text = ReadTextFile(path);
    if (!text) {
        Log::Error("Cannot read settings file " + path + ": it does not exist or is not readable");
        return std::nullopt;
    }
    // `why` is filled only on failure, and is used only then.
    std::string why;
    auto s = FromJson(*text, &why);
    if (!s) Log::Error("Cannot use settings file " + path + ": " + why);
    return s;
}

DeploymentSettings DeploymentSettings::Resolve(const std::string& settingsFile, const std::string& configUrl) {
    // Precedence runs from defaults through the file to the flag. An unusable file leaves the
    // defaults, and an empty flag leaves the file's address in place.
    DeploymentSettings s;
    if (!settingsFile.empty())
        if (auto read = FromFile(settingsFile)) s = std::move(*read);
    if (!configUrl.empty()) s.remoteConfigUrl = configUrl;
    return s;
}

std::string DeploymentSettings::Describe() const {
    auto show = [](const std::string& v) { return v.empty() ? std::string("(none)") : v; };
    // Only whether the key is empty goes into the line, never its text. Test devices appear as a
    // count.
    return "Deployment: SDK key " + std::string(sdkKey.empty() ? "missing" : "set") +
           ", mediation platform " + show(mediationPlatform) + ", " + std::to_string(testDevices.size()) +
           " test device(s), remote configuration " + show(remoteConfigUrl);
}
