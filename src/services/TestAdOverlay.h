#pragma once
// What the built-in test-ad network has on screen, drawn over everything: a
// full-screen card for an interstitial, rewarded video or app-open
// advertisement (its name, a countdown, and a close button that works once
// the advertisement may close), and labelled strips for the banner and the
// rectangle banner at their anchors. It reads the network every frame and
// changes nothing in the game; the close button is the player's only way to
// end an advertisement when the network does not close them by itself.
#include "engine/Engine.h"

class Button;
class Image;
class Text;
class TestAdNetwork;

class TestAdOverlay : public Component {
public:
    // Sorting order of the overlay canvas: above every game canvas.
    static constexpr int kSortingOrder = 1000;

    // Makes the overlay (kept across scene loads) when the running services
    // use the test network and there is none yet; returns it or nullptr.
    static TestAdOverlay* CreateIfNeeded();

    // --- Moments ------------------------------------------------------------------------
    void LateUpdate() override;

    // --- Parts (for tests and the autopilot) -----------------------------------------------
    Ref<GameObject> card;
    Ref<Text> title;
    Ref<Text> countdown;
    Ref<Button> closeButton;
    Ref<Image> bannerStrip;
    Ref<Image> rectStrip;

private:
    static TestAdNetwork* Network();
};
