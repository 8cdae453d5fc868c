#pragma once
// The OpenGL renderer: an engine system whose Render draws the scene as it stands
// (sky, meshes with the sun's shadows, blob shadows, particles, then the UI) and
// never changes it. It exists only when a GL context does; headless runs have none
// and every render component still works, it is simply never drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Engine.h"

class Renderer : public EngineSystem {
public:
    // What the last frame cost, for the benchmark and the on-screen stats.
    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
        int particles = 0;
        int culled = 0;
        int sceneWidth = 0;   // 3D image size after the quality level's resolution scale
        int sceneHeight = 0;
    };

    // --- Life ----------------------------------------------------------------------
    // Loads GL through `getProc` (the context must be current) and builds the
    // programs. Check ok() afterwards: false means the driver lacks what we need.
    explicit Renderer(void* (*getProc)(const char*));
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    bool ok() const;
    // The renderer of the running game, or nullptr in headless runs.
    static Renderer* Instance() { return instance_; }

    // --- Frames ------------------------------------------------------------------------
    // Draws one frame at the screen's size into the renderer's image and onto the
    // window's back buffer (the window presents it at the end of the frame).
    void Render() override;
    const FrameStats& lastFrame() const { return stats_; }
    // Waits until the GPU (or llvmpipe's threads) finished the submitted work, so a
    // timer around a frame measures all of it.
    void Finish();
    // GL version and renderer strings of the context ("4.5 (Core Profile) Mesa ...").
    std::string driverInfo() const;

    // --- Reading the picture -----------------------------------------------------------------
    // Writes the last drawn frame, UI included, as a PNG. False (and a log line) on failure.
    bool SaveScreenshot(const std::string& path);
    // The last drawn frame as RGBA8, top row first; false before the first frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    static Renderer* instance_;
};
