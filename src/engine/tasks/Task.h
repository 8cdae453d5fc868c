#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning `Task`
// that co_awaits one of the waits below; every wait names its clock.
//
//   Task Blink() { co_await WaitForSeconds(0.5f); light->SetActive(false); }
//   StartCoroutine(Blink());
//
// A `Task` may also co_await another `Task` (runs it to its end, inline).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

class Component;

enum class WaitKind : uint8_t {
    None,         // ready to run
    Scaled,       // scaled game time (frozen while the time scale is 0)
    Realtime,     // unscaled real time
    Until,        // a predicate, tested once per frame
    NextFrame,    // the next frame's sequence pass
    FixedUpdate,  // after the next fixed step's physics
    EndOfFrame,   // after this frame's rendering
};

// Book-keeping for one started sequence (the root and whatever it awaits).
struct CoroutineState {
    uint64_t id = 0;
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // innermost frame to resume
    WaitKind kind = WaitKind::None;
    double until = 0.0;  // clock value to reach, for Scaled and Realtime
    std::function<bool()> predicate;
    uint64_t notBeforeFrame = 0;  // waits never resume in the frame they began
    uint64_t fixedStepStamp = 0;  // fixed steps done when a WaitForFixedUpdate began
    uint64_t ownerId = 0;
    bool done = false;
    bool running = false;
    bool stopped = false;
};

class Task {
public:
    struct promise_type {
        CoroutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.state->current = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a Task runs it inline; the caller resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& child = handle_.promise();
        child.state = parent.promise().state;
        child.continuation = parent;
        child.state->current = handle_;
        return handle_;
    }
    void await_resume() noexcept {}

    // Hands the frame to the scheduler (which then owns it).
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Identifies a started sequence, for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Sets the wait of the sequence that owns `h`; defined in the scheduler.
void SetWait(Task::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate);
}

// --- Waits --------------------------------------------------------------------
// Scaled game time: stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SetWait(h, WaitKind::Scaled, seconds, nullptr); }
    void await_resume() const noexcept {}
};

// Real time: runs on while the game is paused (time scale 0).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SetWait(h, WaitKind::Realtime, seconds, nullptr); }
    void await_resume() const noexcept {}
};

// Per frame: tests the predicate in each frame's sequence pass, from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { detail::SetWait(h, WaitKind::Until, 0.0, std::move(predicate)); }
    void await_resume() const noexcept {}
};

// Per frame: resumes in the next frame's sequence pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SetWait(h, WaitKind::NextFrame, 0.0, nullptr); }
    void await_resume() const noexcept {}
};

// Per fixed step: resumes after the next fixed step's physics and contact events.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SetWait(h, WaitKind::FixedUpdate, 0.0, nullptr); }
    void await_resume() const noexcept {}
};

// Per frame: resumes after this frame has rendered.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0.0, nullptr); }
    void await_resume() const noexcept {}
};
