/*
 * Keeps the screen values in one process-wide state that works without a window. The full-screen
 * and sleep setters only store a value; the window compares it with its own at the start of a
 * frame and acts on differences.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    int sleepTimeout = Screen::SystemSetting;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetSize(int width, int height) {
    // Clamping to 1 turns 0x0 into 1x1, so an aspect ratio never divides by zero.
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

bool Screen::fullScreen() { return State().fullScreen; }
void Screen::SetFullScreen(bool on) { State().fullScreen = on; }
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }
