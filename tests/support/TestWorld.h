#pragma once
// A fresh engine per test with a fixed frame delta and a log capture. Tests
// step it by hand with bounded loops; nothing waits on the wall clock.
#include <functional>
#include <memory>

#include "engine/Engine.h"

class TestWorld {
public:
    explicit TestWorld(double dt = 0.02) : dt_(dt), log_(std::make_shared<CaptureSink>()) {
        Log::SetStderr(false);
        Log::AddSink(log_);
    }
    ~TestWorld() {
        engine_.reset();
        Log::RemoveSink(log_);
        Log::SetStderr(true);
    }

    Engine& engine() { return *engine_; }
    CaptureSink& log() { return *log_; }
    double dt() const { return dt_; }

    // One frame of the fixed delta (or `dt` when given).
    void Tick(double dt = -1.0) { engine_->Tick(dt < 0 ? dt_ : dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Frames until `done` holds, at most `maxFrames`; true when it held.
    bool TickUntil(const std::function<bool()>& done, int maxFrames = 10000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    // Runs `seconds` of real time in frames of the fixed delta.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / dt_ + 0.5)); }

private:
    double dt_;
    std::shared_ptr<CaptureSink> log_;
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};
