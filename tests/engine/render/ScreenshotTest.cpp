#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Showcase.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/render/OffscreenFixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

Color Hex(unsigned rgb) { return Color::Hex(rgb); }

// How far two colours are apart, 0..sqrt(3).
float Distance(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// Pixel position (top-left origin) of a world point seen by `cam`.
std::pair<int, int> Project(const Camera& cam, Vector3 world, int height) {
    const Vector3 s = cam.WorldToScreenPoint(world);
    return {static_cast<int>(s.x), height - 1 - static_cast<int>(s.y)};
}

class ShowcaseScreenshot : public OffscreenTest {};

TEST_F(ShowcaseScreenshot, ShowsSkyGroundCarAndUiInTheirColours) {
    ShowcaseScene scene = Showcase::Build();
    w.Frames(30);
    const std::string path = (std::filesystem::path(testing::TempDir()) / "stuntyard_showcase.png").string();
    ASSERT_TRUE(renderer().SaveScreenshot(path));
    EXPECT_TRUE(w.log().Contains("Screenshot written: " + path + " (640x360)"));

    // The file is a real PNG of the frame.
    int fw = 0, fh = 0, channels = 0;
    unsigned char* file = stbi_load(path.c_str(), &fw, &fh, &channels, 4);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(fw, kWidth);
    ASSERT_EQ(fh, kHeight);
    Image img;
    img.width = fw;
    img.height = fh;
    img.rgba.assign(file, file + static_cast<size_t>(fw) * static_cast<size_t>(fh) * 4);
    stbi_image_free(file);
    EXPECT_EQ(img.rgba, Capture().rgba) << "the file holds exactly the last frame";

    // Not blank: plenty of distinct colours.
    std::set<uint32_t> distinct;
    for (size_t i = 0; i < img.rgba.size(); i += 4 * 7)
        distinct.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
    EXPECT_GT(distinct.size(), 500u);

    // Sky, top right (clear of the title): blue above all.
    const Color sky = img.Mean(kWidth * 3 / 4, kHeight / 14);
    EXPECT_GT(sky.b, 0.6f);
    EXPECT_GT(sky.b, sky.r + 0.15f);

    const Camera& cam = *scene.camera;
    // Grass near the left edge, above the bar: find the ground point there and make sure
    // it is off the road, then look at its colour.
    const int gx = kWidth * 6 / 100, gy = kHeight * 70 / 100;
    const Ray ray = cam.ScreenPointToRay({static_cast<float>(gx), static_cast<float>(kHeight - 1 - gy), 0});
    ASSERT_LT(ray.direction.y, 0.f);
    const Vector3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
    ASSERT_GT(ground.x, 4.5f) << "the sample must land on grass beside the road";
    const Color grass = img.Mean(gx, gy);
    EXPECT_GT(grass.g, grass.r + 0.15f) << gx << "," << gy;
    EXPECT_GT(grass.g, grass.b + 0.2f);

    // The car's flank: its red body paint, shaded but unmistakable.
    const Vector3 flank = scene.car->transform()->TransformPoint({0.96f, 0.7f, -0.4f});
    auto [cx, cy] = Project(cam, flank, kHeight);
    const Color body = img.Mean(cx, cy, 2);
    EXPECT_GT(body.r, body.g + 0.3f) << cx << "," << cy;
    EXPECT_GT(body.r, body.b + 0.3f);

    // UI: the button's orange face (clear of its caption), the bar half filled.
    const Rect button = scene.button->GetComponent<RectTransform>()->screenRect();
    ASSERT_GT(button.width, 0.f);
    const Color face = img.Mean(static_cast<int>(button.x + button.width * 0.1f), static_cast<int>(button.center().y), 2);
    EXPECT_LT(Distance(face, Hex(Showcase::kButtonColor)), 0.08f);
    const Rect bar = scene.fill->GetComponent<RectTransform>()->screenRect();
    const int barY = static_cast<int>(bar.center().y);
    const Color filled = img.Mean(static_cast<int>(bar.x + bar.width * 0.25f), barY, 2);
    const Color empty = img.Mean(static_cast<int>(bar.x + bar.width * 0.75f), barY, 2);
    EXPECT_LT(Distance(filled, Hex(Showcase::kFillColor)), 0.08f);
    EXPECT_LT(Distance(empty, Hex(Showcase::kBarBack)), 0.08f);
    // The title is white text: some near-white pixels inside its box.
    const Rect title = scene.label->screenRect();
    int white = 0;
    for (int y = static_cast<int>(title.y); y < static_cast<int>(title.yMax()) && y < kHeight; ++y)
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.xMax()) && x < kWidth; ++x) {
            const Color c = img.At(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        }
    EXPECT_GT(white, 200);
}

TEST_F(ShowcaseScreenshot, RenderingReadsTheSceneAndNeverMovesIt) {
    ShowcaseScene scene = Showcase::Build();
    w.Frames(2);
    const Vector3 carPos = scene.car->transform()->position();
    const Vector3 camPos = scene.camera->transform()->position();
    const Quaternion camRot = scene.camera->transform()->rotation();
    w.Frames(5);
    EXPECT_EQ(scene.car->transform()->position(), carPos);
    EXPECT_EQ(scene.camera->transform()->position(), camPos);
    EXPECT_EQ(scene.camera->transform()->rotation(), camRot);
    const Renderer::FrameStats& stats = renderer().lastFrame();
    EXPECT_GT(stats.drawCalls, 50);
    EXPECT_GT(stats.triangles, 1000);
    EXPECT_GT(stats.particles, 0);
    EXPECT_EQ(stats.sceneWidth, kWidth);
}

}  // namespace
