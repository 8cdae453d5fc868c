/*
 * Follows one level of a run and turns its end into a result line and an exit code. BeginFrame
 * waits until driving is allowed, records the clocks, cash and level, then on later frames looks
 * for completion, the failure panel or the time limit. Completion is only noted there; the
 * scene-loaded listener finishes that run when the next scene arrives. done_ keeps both paths from
 * reporting twice.
 */
#include "app/AutoplayReferee.h"

#include <cstdio>
#include <iostream>

#include "game/level/MainScript.h"
#include "game/progress/DataStorage.h"

AutoplayReferee::AutoplayReferee(float timeLimitSeconds) : limit_(timeLimitSeconds) {
    loadedListener_ = SceneManager::sceneLoaded().AddListener([this](Scene) { OnSceneLoaded(); });
}

AutoplayReferee::~AutoplayReferee() { SceneManager::sceneLoaded().RemoveListener(loadedListener_); }

void AutoplayReferee::OnSceneLoaded() {
    // The after-level sequence ends by loading the next scene (the next level or the menu).
    if (completed_ && !done_) Finish("complete", 0);
}

void AutoplayReferee::BeginFrame() {
    if (done_) return;
    MainScript* main = MainScript::Instance();
    if (!main) return;
    if (!inLevel_) {
        if (!main->SpeedAllowed) return;
        // Driving has started: note what is played and what the purse holds.
        inLevel_ = true;
        levelStart_ = Time::time();
        realStart_ = Time::realtimeSinceStartup();
        cashAtStart_ = DataStorage::Cash();
        mode_ = DataStorage::CurrentMode();
        slot_ = main->PlayedSlot();
        levelID_ = main->PlayedLevelID();
        return;
    }
    // The end time is taken here, so a completed run's time leaves out the after-level sequence.
    // From now on a failure panel is ignored, but the time limit still applies.
    if (!completed_ && DataStorage::level_complete) {
        completed_ = true;
        endTime_ = Time::time();
    }
    if (!completed_) {
        GameObject* failPanel = main->CanvasObj.LevelFailScreen.get();
        if (failPanel && failPanel->activeInHierarchy()) {
            endTime_ = Time::time();
            Finish("failed", 3);
            return;
        }
    }
    // Real time, so a run left frozen behind a panel ends too.
    if (Time::realtimeSinceStartup() - realStart_ > limit_) {
        endTime_ = Time::time();
        Finish("timeout", 4);
    }
}

void AutoplayReferee::Finish(const std::string& outcome, int exitCode) {
    done_ = true;
    char buf[256];
    // Coins are the change in cash since driving began: 500 then and 650 now gives 150, and a net
    // spend gives a negative number.
    std::snprintf(buf, sizeof buf, "Result: mode %d, slot %d, level %s, outcome %s, time %.1f s, coins %d", mode_, slot_,
                  levelID_.empty() ? "(none)" : levelID_.c_str(), outcome.c_str(), endTime_ - levelStart_,
                  DataStorage::Cash() - cashAtStart_);
    line_ = buf;
    Log::Info(line_);
    std::cout << line_ << std::endl;
    Engine::Instance()->RequestQuit(exitCode);
}
