// Cost of drawing: milliseconds per frame for a 300-object stunt course at 1280×720
// on SDL's offscreen driver (Mesa llvmpipe when there is no GPU), per quality level,
// against the same frame without the renderer (headless) so the ratio shows what
// drawing adds; and the UI: laying out and collecting a 200-widget canvas.
// Run: build/release/bench_render_frame
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Models.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDraw.h"

namespace {

// A winding, climbing course: track slabs with rails, ramps, checkpoint arches,
// cones and trees around it, the sky, the sun and a car with a chase camera.
// Returns the number of mesh renderers it made.
int BuildCourse(Camera*& camera) {
    BuildScope build;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    Sky::Apply(Sky::ClearDay(), sun);
    auto track = Material::Create("Standard", Color::Hex(0x565c66));
    auto rail = Material::Create("Standard", Color::Hex(0x2d6cdf));
    auto ramp = Material::Create("Standard", Color::white());
    ramp->SetMainTexture(Texture2D::Stripes(64, 2, Color::Hex(0xffc400), Color::Hex(0x23262b)));
    auto arch = Material::Create("Standard", Color::Hex(0x7b2ff7));
    auto cone = Material::Create("Standard", Color::Hex(0xff6d00));
    auto trunk = Material::Create("Standard", Color::Hex(0x7a5230));
    auto leaves = Material::Create("Standard", Color::Hex(0x2e9e4f));
    auto grass = Material::Create("Standard", Color::Hex(0x6fbf4a));
    // Each mesh and material is created once and shared by every piece that uses it; only the
    // objects and their transforms are new per piece.
    auto slab = Mesh::Box({8.f, 0.5f, 12.f});
    auto railMesh = Mesh::Box({0.3f, 0.5f, 12.f});
    auto wedge = Mesh::Wedge({8.f, 1.5f, 6.f});
    auto post = Mesh::Box({0.5f, 4.f, 0.5f});
    auto beam = Mesh::Box({9.f, 0.6f, 0.5f});
    auto coneMesh = Mesh::Cone(0.3f, 0.8f, 10);
    auto trunkMesh = Mesh::Cylinder(0.25f, 2.f, 7);
    auto crown = Mesh::Cone(1.6f, 3.6f, 8);
    int renderers = 0;
    // Every piece goes through here so that the count stays right; the loop below relies on it to
    // stop.
    auto add = [&](const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, Vector3 pos,
                   Quaternion rot) {
        auto* go = GameObject::Create("Piece");
        go->transform()->SetPositionAndRotation(pos, rot);
        go->AddComponent<MeshRenderer>(mesh, mat);
        ++renderers;
    };
    // The ground lies below the track and counts as the first renderer.
    add(Mesh::Plane(800, 800), grass, {0, -2, 0}, Quaternion::identity());
    Vector3 at{0, 0, 0};
    float heading = 0.f;
    int piece = 0;
    // The count is checked between pieces, so it can pass 300. A piece adds six renderers, one
    // more with a ramp and three more with an arch. The loop ends after 44 pieces with 303, and
    // the car's renderers are added after that.
    while (renderers < 300) {
        const Quaternion rot = Quaternion::Euler(0, heading, 0);
        add(slab, track, at, rot);
        // Offsets are turned by the piece's rotation, so the rails stay on the edges of the 8-wide
        // slab whatever the heading.
        add(railMesh, rail, at + rot * Vector3{-4.f, 0.5f, 0}, rot);
        add(railMesh, rail, at + rot * Vector3{4.f, 0.5f, 0}, rot);
        // Ramps fall on pieces 2, 6, 10 and so on.
        if (piece % 4 == 2) add(wedge, ramp, at + rot * Vector3{0, 1.f, 0}, rot);
        // Arches fall on pieces 0, 5, 10 and so on. The beam is 9 wide, which matches the posts at
        // -4.5 and 4.5.
        if (piece % 5 == 0) {
            add(post, arch, at + rot * Vector3{-4.5f, 2.f, 0}, rot);
            add(post, arch, at + rot * Vector3{4.5f, 2.f, 0}, rot);
            add(beam, arch, at + rot * Vector3{0, 4.2f, 0}, rot);
        }
        add(coneMesh, cone, at + rot * Vector3{3.f, 0.65f, 5.f}, rot);
        add(trunkMesh, trunk, at + rot * Vector3{-9.f, -1.f, 2.f}, rot);
        add(crown, leaves, at + rot * Vector3{-9.f, 1.8f, 2.f}, rot);
        // Four turns of 6 degrees and then three of -9 make the road wind, with a net turn of -3
        // degrees over seven pieces.
        heading += (piece % 7 < 4) ? 6.f : -9.f;
        // The step is taken along the new heading, and its length of 12 equals the slab length.
        // Height rises by 0.4 three times and drops by 0.2 three times, a net climb of 0.6 over
        // six pieces.
        at += Quaternion::Euler(0, heading, 0) * Vector3{0, (piece % 6 < 3) ? 0.4f : -0.2f, 12.f};
        ++piece;
    }
    GameObject* car = Models::Car();
    car->transform()->SetPosition({0, 0.25f, 8.f});
    // The loop only counts. The cast to void silences the unused variable, and the comma operator
    // does the increment.
    for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>()) (void)r, ++renderers;
    auto* jet = GameObject::Create("Jet");
    jet->transform()->SetParent(car->transform(), false);
    // The position is local to the car, so the jet is parented first; it then sits behind the
    // car's origin.
    jet->transform()->SetLocalPosition({0, 0.6f, -2.2f});
    jet->AddComponent<ParticleSystem>(ParticlePreset::Jet);
    auto* camGo = GameObject::Create("Chase Camera");
    // The camera stands at z = -3 and looks towards z = 14, which puts the car at z = 8 in view.
    camGo->transform()->SetPosition({0, 4.f, -3.f});
    camGo->transform()->LookAt(Vector3{0, 1.f, 14.f});
    camera = camGo->AddComponent<Camera>();
    return renderers;
}

void RunCourse(benchmark::State& state, bool draw) {
    Log::SetStderr(false);
    Engine engine;
    PlatformOptions o;
    o.offscreen = draw;
    o.headless = !draw;
    o.width = 1280;
    o.height = 720;
    // The argument is read only when drawing, because the headless benchmark registers none and
    // has no range(0) to read.
    if (draw) QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    // Without a GL context the row is marked as an error, so it never shows a time for frames that
    // were not drawn.
    if (draw && Platform::Init(o) != PlatformMode::Offscreen) {
        state.SkipWithError("no GL context on the offscreen driver");
        return;
    }
    if (!draw) Platform::Init(o);
    Camera* camera = nullptr;
    const int objects = BuildCourse(camera);
    for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60.0);  // uploads and first-frame work
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        // Drawing may still be in progress when Tick returns, and without this wait part of its
        // cost would fall outside the frame. A headless run has no renderer and skips it.
        if (Renderer* r = Platform::renderer()) r->Finish();
    }
    // This is the count BuildCourse returned, car included, so it is above 300.
    state.counters["objects"] = objects;
    // These figures describe the last frame only, not an average, and are read before Shutdown
    // while the renderer can still be asked.
    if (Renderer* r = Platform::renderer()) {
        state.counters["draw_calls"] = r->lastFrame().drawCalls;
        state.counters["triangles"] = r->lastFrame().triangles;
    }
    // The label has to be read before the quality level is set back below, or every row would
    // carry the same name.
    state.SetLabel(draw ? QualitySettings::current().name : "headless (no renderer)");
    Platform::Shutdown();
    // The level is global state, so it goes back to High here and the next benchmark does not
    // inherit this run's argument.
    QualitySettings::SetQualityLevel(2);
    Log::SetStderr(true);
}
// Wall time per frame (llvmpipe rasterises on worker threads; Finish waits for them),
// with the main thread's CPU time beside it. Argument: quality level 0 Low .. 2 High.
void BM_CourseFrame(benchmark::State& state) { RunCourse(state, true); }
// The range registers one row for each of the levels 0, 1 and 2.
BENCHMARK(BM_CourseFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames with no renderer: what the scene costs before anything is drawn.
void BM_CourseFrameHeadless(benchmark::State& state) { RunCourse(state, false); }
BENCHMARK(BM_CourseFrameHeadless)->Unit(benchmark::kMicrosecond);

// A menu-sized canvas of 200 widgets: 40 cards, each a panel with an icon, a caption,
// a price and a button with its label.
void BuildCanvas() {
    BuildScope build;
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    // Every node gets its RectTransform here, since the code below fetches it and calls Place or
    // Stretch without a null check.
    auto node = [](const char* name, Transform* parent) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<RectTransform>();
        return go;
    };
    // Each card makes five nodes: card, icon, caption, button and price. Forty cards give the 200
    // widgets; the canvas root is not counted.
    for (int i = 0; i < 40; ++i) {
        auto* card = node("Card", root->transform());
        card->AddComponent<Image>()->SetSprite(Sprites::RoundedRect(20));
        // Cards form eight columns and five rows. Steps of 230 by 200 around a size of 210 by 180
        // leave gaps of 20. Card 9 is in column 1, row 1, at x = 270 and y = -240.
        card->GetComponent<RectTransform>()->Place({0, 1}, {40.f + static_cast<float>(i % 8) * 230.f,
                                                             -40.f - static_cast<float>(i / 8) * 200.f},
                                                   {210, 180});
        auto* icon = node("Icon", card->transform());
        icon->AddComponent<Image>()->SetSprite(Sprites::Icon(IconShape::Star));
        icon->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -20}, {64, 64});
        auto* caption = node("Caption", card->transform());
        auto* text = caption->AddComponent<Text>();
        text->text = "Vehicle " + std::to_string(i + 1);
        text->fontSize = 26;
        text->alignment = TextAnchor::MiddleCenter;
        caption->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 36});
        auto* buy = node("Buy", card->transform());
        buy->AddComponent<Image>()->SetSprite(Sprites::RoundedRect(12));
        buy->AddComponent<Button>();
        buy->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 14}, {150, 44});
        // The price is the button's label, so it is a child of the button and stretches with it
        // instead of having a size of its own.
        auto* price = node("Price", buy->transform());
        auto* priceText = price->AddComponent<Text>();
        priceText->text = std::to_string((i + 1) * 500);
        priceText->fontSize = 24;
        priceText->alignment = TextAnchor::MiddleCenter;
        price->GetComponent<RectTransform>()->Stretch();
    }
}

void BM_UILayout200(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    BuildCanvas();
    // One full frame runs before timing, so first-frame work on the new objects stays out of the
    // result.
    engine.Tick(1.0 / 60.0);
    int i = 0;
    for (auto _ : state) {
        // Alternate the window size so every pass really recomputes the rectangles.
        UI::Layout((i & 1) ? 1920 : 1280, (i & 1) ? 1080 : 720);
        // The lowest bit of the counter picks the window size, so two passes in a row never use
        // the same one.
        ++i;
    }
    // This is a fixed number, not a count, so it must be changed together with BuildCanvas.
    state.counters["widgets"] = 200;
    Log::SetStderr(true);
}
BENCHMARK(BM_UILayout200)->Unit(benchmark::kMicrosecond);

void BM_UIDrawData200(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    BuildCanvas();
    engine.Tick(1.0 / 60.0);
    // Both structures live outside the loop, so each pass fills the same data object again, as
    // successive frames would.
    UIDrawData data;
    UIFrameInfo info;
    info.screenWidth = 1280;
    info.screenHeight = 720;
    for (auto _ : state) {
        CollectUIDrawData(info, data);
        // Each pass hands the texture version it received to the next one. Only the first pass
        // starts from the default value, so the loop measures the repeated case.
        info.knownTextureVersion = data.textureVersion;
        // Nothing else in the loop reads the vertices; this keeps the compiler from treating them
        // as unused.
        benchmark::DoNotOptimize(data.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(data.vertices.size());
    state.counters["commands"] = static_cast<double>(data.commands.size());
    Log::SetStderr(true);
}
BENCHMARK(BM_UIDrawData200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
