#pragma once
// Watches a headless autoplay run and ends the program at the level's end with
// one result line (mode, slot, the levelID played, outcome, time, coins):
//   complete  the level was completed and its after-level sequence asked for the next scene (exit 0)
//   failed    the failure panel showed (exit 3)
//   timeout   no end within the time limit (seconds of the run's real clock, which
//             headless runs advance by their frames) after driving started (exit 4),
//             so a run whose car is stuck or whose game is frozen never hangs
#include <string>

#include "engine/Engine.h"

class AutoplayReferee : public EngineSystem {
public:
    explicit AutoplayReferee(float timeLimitSeconds = 600.f);
    ~AutoplayReferee() override;

    void BeginFrame() override;

    // The line printed at the end (empty until then).
    const std::string& resultLine() const { return line_; }

private:
    void Finish(const std::string& outcome, int exitCode);
    void OnSceneLoaded();

    float limit_;
    ListenerId loadedListener_ = 0;
    bool inLevel_ = false;
    bool completed_ = false;
    bool done_ = false;
    float levelStart_ = 0.f;
    float realStart_ = 0.f;
    float endTime_ = 0.f;
    int cashAtStart_ = 0;
    int mode_ = 0, slot_ = 0;
    std::string levelID_;
    std::string line_;
};
