/*
 * Turns ad formats, ad events and banner positions into the fixed names used in ad information and
 * call records. Each overload returns a string literal, which lives as long as the program, so
 * callers may keep the pointer and need not free it.
 */
#include "services/AdNetwork.h"

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; the
    // result is then a valid name rather than a null pointer.
    return "INTER";
}

const char* ToString(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded: return "Loaded";
        case AdEvent::LoadFailed: return "LoadFailed";
        case AdEvent::Displayed: return "Displayed";
        case AdEvent::Hidden: return "Hidden";
        case AdEvent::RewardReceived: return "RewardReceived";
        case AdEvent::RevenuePaid: return "RevenuePaid";
    }
    return "Loaded";
}

const char* ToString(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft: return "TopLeft";
        case AdViewPosition::TopCenter: return "TopCenter";
        case AdViewPosition::TopRight: return "TopRight";
        case AdViewPosition::Centered: return "Centered";
        case AdViewPosition::CenterLeft: return "CenterLeft";
        case AdViewPosition::CenterRight: return "CenterRight";
        case AdViewPosition::BottomLeft: return "BottomLeft";
        case AdViewPosition::BottomCenter: return "BottomCenter";
        case AdViewPosition::BottomRight: return "BottomRight";
    }
    // The same kind of fallback: an out-of-range position reads as "TopCenter".
    return "TopCenter";
}
