#pragma once
// A rewarded-video button (or its panel): a press shows a rewarded video
// through the ad facade, runs WhenRewardVideoOpen when the video comes on
// screen and AfterRewardVideo once its reward has been earned; that second
// list is where the scene grants the reward. Without a video the NoVideo
// notice shows and nothing is granted. The black cover goes up around the
// video's start and comes down after 0.4 s of real time, so the flow also
// runs while the game is paused (time scale 0).
#include "engine/Engine.h"

class RewardedVideo : public Component {
public:
    // --- Scene data ---------------------------------------------------------------------------
    Event<> WhenRewardVideoOpen;
    Event<> AfterRewardVideo;
    Ref<GameObject> NoVideo;    // optional notice: no video available
    Ref<GameObject> RewardedF;  // the screen's waiting state while the video is asked for

    // --- Entry points ---------------------------------------------------------------------------
    // The button's click.
    void showRewardedVideo();
    // Called by the facade: the video is on screen / its reward was earned.
    void RewardVideoOpen();
    void GiveReward();

private:
    // Availability is asked again here: the video may have gone since the press.
    Task ShowSequence();
};
