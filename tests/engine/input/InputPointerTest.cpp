/*
 * Checks how fingers and the mouse turn into touches, mouse state and pointer events for the UI.
 * The first two tests inject input between frames and let a probe record what game code sees in
 * each one. The last captures the calls made to the pointer sink, which needs no frame to run. The
 * same finger can thus be seen as a touch, as mouse button 0 and as a UI pointer.
 */
#include <gtest/gtest.h>

#include "engine/input/InputRouting.h"
#include "engine/input/InputTestSupport.h"

namespace {
// One call to the sink. The pointer is the finger's id, or -1 for the mouse.
struct SinkRecord {
    int pointer;
    Vector2 position;
    PointerPhase phase;
    bool operator==(const SinkRecord&) const = default;
};

// Binds the pointer sink for one test and unbinds it after.
struct SinkCapture {
    std::vector<SinkRecord> records;
    SinkCapture() {
        Input::SetPointerSink([this](int id, Vector2 p, PointerPhase ph) { records.push_back({id, p, ph}); });
    }
    // The sink is held statically by Input and its lambda captures this, so leaving it bound would
    // let a later event write into a destroyed object.
    ~SinkCapture() { Input::SetPointerSink(nullptr); }
};
}  // namespace

TEST(InputPointer, TouchPhasesAcrossFrames) {
    InputWorld w;
    // Copies the whole list in each frame, because an ended touch is listed for one last frame and
    // then gone.
    auto* probe = MakeProbe<std::vector<Touch>>([] {
        std::vector<Touch> t;
        for (int i = 0; i < Input::touchCount(); ++i) t.push_back(Input::GetTouch(i));
        return t;
    });
    w.input.TouchBegin(0, {100, 100});
    w.world.Tick();
    w.input.TouchBegin(1, {300, 100});  // a second finger: gas held while steering
    w.input.TouchMove(0, {110, 95});
    w.world.Tick();
    w.world.Tick();
    w.input.TouchEnd(0, {110, 95});
    // The third argument marks a cancelled touch, which is reported as Canceled instead of Ended.
    w.input.TouchEnd(1, {300, 100}, true);
    w.world.Tick();
    w.world.Tick();

    ASSERT_EQ(probe->seen.size(), 5u);
    ASSERT_EQ(probe->seen[0].size(), 1u);
    EXPECT_EQ(probe->seen[0][0].phase, TouchPhase::Began);
    ASSERT_EQ(probe->seen[1].size(), 2u);
    EXPECT_EQ(probe->seen[1][0].phase, TouchPhase::Moved);
    EXPECT_EQ(probe->seen[1][0].deltaPosition, Vector2(10, -5));
    EXPECT_EQ(probe->seen[1][1].phase, TouchPhase::Began);
    EXPECT_EQ(probe->seen[1][1].fingerId, 1);
    // Nothing was sent before the third frame, so the finger turns Stationary and its delta falls
    // back to zero.
    EXPECT_EQ(probe->seen[2][0].phase, TouchPhase::Stationary);
    EXPECT_EQ(probe->seen[2][0].deltaPosition, Vector2(0, 0));
    EXPECT_EQ(probe->seen[3][0].phase, TouchPhase::Ended);
    EXPECT_EQ(probe->seen[3][1].phase, TouchPhase::Canceled);
    EXPECT_TRUE(probe->seen[4].empty());
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1) << "out of range gives the default touch";
}

TEST(InputPointer, TheFirstFingerIsTheMouse) {
    InputWorld w;
    struct Seen {
        bool down, held, up;
        float mouseX;
        Vector3 position;
    };
    auto* probe = MakeProbe<Seen>([] {
        return Seen{Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                    Input::GetAxis("Mouse X"), Input::mousePosition()};
    });
    w.input.SetMousePosition({5, 5});
    w.world.Tick();
    // First means first to go down, not id 0: finger 3 becomes the mouse here.
    w.input.TouchBegin(3, {400, 200});  // jumps the pointer: no motion counted
    w.world.Tick();
    w.input.TouchBegin(4, {900, 200});  // a second finger does not move the mouse
    w.input.TouchMove(4, {950, 200});
    w.input.TouchMove(3, {450, 210});  // a drag of the first one does
    w.world.Tick();
    w.input.TouchEnd(4, {950, 200});
    w.world.Tick();
    w.input.TouchEnd(3, {450, 210});
    w.world.Tick();

    ASSERT_EQ(probe->seen.size(), 5u);
    EXPECT_TRUE(probe->seen[1].down && probe->seen[1].held);
    EXPECT_EQ(probe->seen[1].mouseX, 0.f);
    EXPECT_EQ(probe->seen[1].position, Vector3(400, 200, 0));
    // Finger 3 dragged 50 pixels, which is 5 at 0.1 per pixel. The second finger also moved and
    // must add nothing, nor pull the position to 950.
    EXPECT_NEAR(probe->seen[2].mouseX, 5.f, 1e-4f);
    EXPECT_EQ(probe->seen[2].position, Vector3(450, 210, 0));
    EXPECT_TRUE(probe->seen[3].held && !probe->seen[3].up) << "lifting the second finger keeps button 0";
    // Button 0 is released only when the finger that pressed it lifts.
    EXPECT_TRUE(probe->seen[4].up && !probe->seen[4].held);
}

TEST(InputPointer, PointerSinkHearsMouseAndFingersInWindowPixels) {
    InputWorld w;
    // The height of 500 fixes the flipped coordinates expected below: an input y of 20 becomes
    // 480.
    ScopedScreenSize screen(1000, 500);
    SinkCapture sink;
    w.input.SetMousePosition({10, 20});
    w.input.SetMouseButton(0, true);
    w.input.SetMouseButton(1, true);  // only the primary button reaches the UI
    w.input.SetMouseButton(0, false);
    w.input.TouchBegin(2, {30, 40});
    w.input.TouchMove(2, {35, 40});
    w.input.TouchEnd(2, {35, 45});
    w.input.TouchBegin(0, {1, 2});
    // A cancelled finger reaches the UI as Lost, which keeps it apart from a normal Up.
    w.input.TouchEnd(0, {1, 2}, true);
    // The UI counts y from the top.
    const std::vector<SinkRecord> expected = {
        {-1, {10, 480}, PointerPhase::Move}, {-1, {10, 480}, PointerPhase::Down}, {-1, {10, 480}, PointerPhase::Up},
        {2, {30, 460}, PointerPhase::Down},  {2, {35, 460}, PointerPhase::Move},  {2, {35, 455}, PointerPhase::Up},
        {0, {1, 498}, PointerPhase::Down},   {0, {1, 498}, PointerPhase::Lost}};
    // No Tick has run, so the sink is called as the events arrive and in their order. A finger
    // that also acts as the mouse is reported once, under its own id, with no extra record for -1.
    EXPECT_EQ(sink.records, expected);
}
