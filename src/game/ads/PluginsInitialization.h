#pragma once
// The addresses the menus open (store pages, privacy policy) and the consent
// flag the consent panel sets. The addresses are deployment settings: the
// boot scene copies them in with ApplySettings, never from code.
#include <string>

#include "engine/Engine.h"

struct DeploymentSettings;

class PluginsInitialization : public Component {
public:
    // --- Settings ---------------------------------------------------------------------------
    static inline std::string MoreApps;       // store page of the maker's other games
    static inline std::string PrivacyPolicy;  // privacy-policy page
    static inline std::string RateUs;         // the game's own store page
    // Set by the consent panel.
    static inline bool isConsent = false;

    // Takes the three addresses from the deployment settings.
    static void ApplySettings(const DeploymentSettings& settings);
};
