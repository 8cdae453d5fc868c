#pragma once
// An engine with a real GL renderer on SDL's offscreen driver (EGL; Mesa's llvmpipe
// without a GPU). No X server needed. Tests using it skip only when no GL context
// can be made at all, saying so.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        QualitySettings::SetQualityLevel(2);
        RenderSettings::Reset();
        PlatformOptions o;
        o.offscreen = true;
        o.width = kWidth;
        o.height = kHeight;
        o.title = "Stuntyard test";
        if (Platform::Init(o) != PlatformMode::Offscreen || !Platform::renderer())
            GTEST_SKIP() << "No OpenGL context could be created with SDL's offscreen driver "
                            "(needs libegl-mesa0 and libgl1-mesa-dri); rendering tests skipped";
    }
    void TearDown() override {
        Platform::Shutdown();
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(2);
    }

    Renderer& renderer() { return *Platform::renderer(); }

    // The last frame, top row first.
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        Color At(int x, int y) const {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
        }
        // Mean colour of a square of `half` pixels around (x, y), clamped to the image.
        Color Mean(int x, int y, int half = 3) const {
            Color sum{0, 0, 0, 0};
            int n = 0;
            for (int yy = std::max(0, y - half); yy <= std::min(height - 1, y + half); ++yy)
                for (int xx = std::max(0, x - half); xx <= std::min(width - 1, x + half); ++xx) {
                    sum = sum + At(xx, yy);
                    ++n;
                }
            return n ? sum * (1.f / static_cast<float>(n)) : sum;
        }
    };
    Image Capture() {
        Image img;
        EXPECT_TRUE(renderer().ReadPixels(img.rgba, img.width, img.height));
        return img;
    }

    TestWorld w;
};
