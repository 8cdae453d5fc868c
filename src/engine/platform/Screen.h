#pragma once
// The screen the game draws to: its size in pixels, full-screen state and sleep
// time-out. The window keeps the size current; in headless runs it holds the size
// the run was started with, so layout and camera maths behave the same.
class Screen {
public:
    // --- Size ----------------------------------------------------------------------
    // Drawable width and height in pixels.
    static int width();
    static int height();
    // Set by the window on every resize (and by headless start-up and tests).
    static void SetSize(int width, int height);

    // --- Full screen -----------------------------------------------------------------
    static bool fullScreen();
    // Asks for full screen on or off; the window applies it at the start of the next frame.
    static void SetFullScreen(bool on);

    // --- Sleep -------------------------------------------------------------------------
    // Seconds of inactivity before the display may sleep; -1 never sleeps.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};
