/*
 * Pins the pure maths behind motion: easing functions, keyed curves and splines, each called
 * directly without a world or frames. Inputs are chosen so that the expected values can be worked
 * out by hand. The checks also go past the ends, where eases clamp, curves and open splines hold
 * their end values, and closed splines wrap.
 */
#include "engine/motion/AnimationCurve.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Spline.h"

#include "engine/motion/MotionTestSupport.h"

namespace {

TEST(MotionEasing, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    // The range relies on OutBounce being the last enumerator with no gaps before it; an ease
    // added after it is not visited until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::OutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-6f);
        EXPECT_EQ(Easing::Evaluate(e, -3.f), Easing::Evaluate(e, 0.f));
        EXPECT_EQ(Easing::Evaluate(e, 7.f), Easing::Evaluate(e, 1.f));
    }
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.f) << "back overshoots";
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.f);
    EXPECT_EQ(Easing::FromName("OutBounce"), Ease::OutBounce);
    EXPECT_EQ(Easing::FromName("outbounce?"), Ease::Linear);
}

TEST(MotionAnimationCurve, InterpolatesBetweenKeysAndHoldsOutside) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.f), 0.f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.f), 10.f);

    AnimationCurve soft = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(soft.Evaluate(0.5f), 0.5f);
    // A straight ramp would give 0.1 here and 0.9 below, so both bounds fail if the ends are not
    // flattened.
    EXPECT_LT(soft.Evaluate(0.1f), 0.05f) << "flat start";
    EXPECT_GT(soft.Evaluate(0.9f), 0.95f) << "flat end";

    // Keys are kept sorted by time, so after both AddKey calls they are (0, 1), (0.5, 9) and (1,
    // 7): three, because the second key at time 1 overwrites the value 5.
    AnimationCurve c{{1.f, 5.f}, {0.f, 1.f}};  // given out of order
    c.AddKey({0.5f, 9.f});
    c.AddKey({1.f, 7.f});  // same time replaces
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 9.f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.f), 7.f);
    EXPECT_FLOAT_EQ(c.duration(), 1.f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
}

TEST(MotionSpline, WalksByDistanceStraightOrCurvedOpenOrClosed) {
    Spline straight({{0, 0, 0}, {0, 0, 3}, {4, 0, 3}});
    EXPECT_FLOAT_EQ(straight.length(), 7.f);
    EXPECT_FLOAT_EQ(straight.DistanceAtPoint(1), 3.f);
    EXPECT_FLOAT_EQ(straight.DistanceAtPoint(2), 7.f);
    // Distance 5 uses up the 3 m leg along Z, then 2 m of the leg along X.
    EXPECT_TRUE(Near(straight.PointAtDistance(5.f), {2, 0, 3}));
    EXPECT_TRUE(Near(straight.PointAtDistance(-1.f), {0, 0, 0}));
    EXPECT_TRUE(Near(straight.PointAtDistance(99.f), {4, 0, 3}));
    EXPECT_TRUE(Near(straight.TangentAtDistance(1.f), Vector3::forward()));

    Spline curved({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, 5}}, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(curved.PointAtDistance(curved.DistanceAtPoint(i)), curved.points()[static_cast<size_t>(i)], 1e-2f))
            << "passes through point " << i;
    EXPECT_GT(curved.length(), 3.f * std::sqrt(50.f) - 0.01f) << "a curve is no shorter than its chords";

    Spline loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, false, true);
    // The closing side counts, giving 4 × 10 = 40. So 45 wraps to 5 on the first side, and 35 is 5
    // m along the side from the last point back to the first.
    EXPECT_FLOAT_EQ(loop.length(), 40.f);
    EXPECT_TRUE(Near(loop.PointAtDistance(45.f), {5, 0, 0})) << "a closed path wraps";
    EXPECT_TRUE(Near(loop.PointAtDistance(35.f), {0, 0, 5}));

    EXPECT_FLOAT_EQ(Spline({{1, 2, 3}}).length(), 0.f);
    EXPECT_TRUE(Near(Spline({{1, 2, 3}}).PointAtDistance(4.f), {1, 2, 3}));
    EXPECT_TRUE(Near(Spline().PointAtDistance(1.f), {0, 0, 0}));
}

}  // namespace
