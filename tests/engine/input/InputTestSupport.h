#pragma once
// A test world with an input system, and a probe that records what game code
// would read in each frame's Update.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "support/TestWorld.h"

struct InputWorld {
    TestWorld world;  // 0.02 s frames
    InputSystem input;
};

// Calls `read` in every Update and keeps the results, one per frame.
template <class T>
class UpdateProbe : public Component {
public:
    std::function<T()> read;
    std::vector<T> seen;
    void Update() override { seen.push_back(read()); }
};

template <class T>
UpdateProbe<T>* MakeProbe(std::function<T()> read) {
    auto* p = GameObject::Create("Probe")->AddComponent<UpdateProbe<T>>();
    p->read = std::move(read);
    return p;
}

// Sets the screen size for one test and puts the previous one back after.
struct ScopedScreenSize {
    int width = Screen::width(), height = Screen::height();
    ScopedScreenSize(int w, int h) { Screen::SetSize(w, h); }
    ~ScopedScreenSize() { Screen::SetSize(width, height); }
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;
};
