/*
 * Exercises the two review services, one showing a dialog in the game and one following a script
 * set by the test. Both use the same two steps: a request yields a ReviewInfo, and a launch with
 * that information ends in an answer. Answers arrive through callbacks on a coming frame, so the
 * tests tick the world between a call and its expectation.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "services/DialogReviewService.h"
#include "services/ScriptedReviewService.h"
#include "support/TestWorld.h"

namespace {

// Collects the answers of one flow; an empty optional means that the callback has not run yet.
struct Flow {
    std::optional<ReviewRequestAnswer> request;
    std::optional<ReviewLaunchAnswer> launch;
};

}  // namespace

TEST(DialogReviewService, ARequestedFlowShowsTheDialogAndEndsWhenThePlayerAnswers) {
    TestWorld w;
    DialogReviewService review(EngineDispatch(w.engine()));
    Flow f;
    review.RequestReviewFlow([&](ReviewRequestAnswer a) { f.request = a; });
    EXPECT_FALSE(f.request) << "answers come on a coming frame";
    w.Tick();
    ASSERT_TRUE(f.request && f.request->ok());

    review.LaunchReviewFlow(*f.request->info, [&](ReviewLaunchAnswer a) { f.launch = a; });
    // The dialog exists as soon as the launch call returns; only the answer is deferred.
    ReviewDialog* dialog = review.dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->stars.size(), 5u);
    w.Frames(3);
    EXPECT_FALSE(f.launch) << "the flow lasts until the player answers";
    // Pressing a star is the answer: it ends the flow with success and takes the dialog down.
    dialog->stars[1]->Press();
    w.Frames(2);
    ASSERT_TRUE(f.launch);
    EXPECT_TRUE(f.launch->ok());
    EXPECT_EQ(review.dialog(), nullptr);

    // The same information does not launch twice.
    Flow again;
    // The first launch used up the information, so this one fails without opening a dialog.
    review.LaunchReviewFlow(*f.request->info, [&](ReviewLaunchAnswer a) { again.launch = a; });
    w.Tick();
    ASSERT_TRUE(again.launch);
    EXPECT_FALSE(again.launch->ok());
    EXPECT_EQ(review.dialog(), nullptr);
}

TEST(DialogReviewService, ASecondFlowOrADialogTakenDownEndsInAnError) {
    TestWorld w;
    DialogReviewService review(EngineDispatch(w.engine()));
    std::vector<ReviewInfo> infos;
    // Both requests may be pending together, and each gets its own id; the launches below rely on
    // telling them apart.
    for (int i = 0; i < 2; ++i) review.RequestReviewFlow([&](ReviewRequestAnswer a) { infos.push_back(*a.info); });
    w.Tick();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_NE(infos[0].id, infos[1].id);

    Flow first, second, unknown;
    review.LaunchReviewFlow(infos[0], [&](ReviewLaunchAnswer a) { first.launch = a; });
    review.LaunchReviewFlow(infos[1], [&](ReviewLaunchAnswer a) { second.launch = a; });
    // No request handed out 999, so it is refused as unknown, while infos[1] is valid but finds
    // the dialog taken.
    review.LaunchReviewFlow(ReviewInfo{999}, [&](ReviewLaunchAnswer a) { unknown.launch = a; });
    w.Tick();
    ASSERT_TRUE(second.launch && unknown.launch);
    EXPECT_FALSE(second.launch->ok()) << "one dialog at a time";
    EXPECT_FALSE(unknown.launch->ok());
    // The two refusals must not end or answer the flow that is already open.
    EXPECT_FALSE(first.launch);

    // Takes the dialog away from outside, as a scene change might. The waiting callback must still
    // be called, with an error, or its caller would never continue.
    Object::Destroy(review.dialog()->gameObject());
    w.Frames(2);
    ASSERT_TRUE(first.launch);
    EXPECT_FALSE(first.launch->ok()) << "gone without an answer";
}

TEST(ScriptedReviewService, EndsEachCallAsScriptedOnAComingFrame) {
    TestWorld w;
    ScriptedReviewService review(EngineDispatch(w.engine()));
    using O = ScriptedReviewService::Outcome;
    Flow f;
    review.requestOutcome = O::Fail;
    review.RequestReviewFlow([&](ReviewRequestAnswer a) { f.request = a; });
    EXPECT_FALSE(f.request);
    w.Tick();
    ASSERT_TRUE(f.request);
    EXPECT_FALSE(f.request->ok());
    EXPECT_EQ(f.request->error, review.requestError);

    review.launchOutcome = O::Hold;
    // The scripted service launches without a granted request: the request above failed, and the
    // information is made up here.
    review.LaunchReviewFlow(ReviewInfo{1}, [&](ReviewLaunchAnswer a) { f.launch = a; });
    w.Frames(3);
    EXPECT_FALSE(f.launch);
    EXPECT_EQ(review.heldLaunches(), 1);
    // The argument decides whether the held launch succeeds. The callback still waits for the next
    // tick, and a second release finds nothing and returns false.
    EXPECT_TRUE(review.ReleaseLaunch(false));
    EXPECT_FALSE(review.ReleaseLaunch(true)) << "nothing else is held";
    w.Tick();
    ASSERT_TRUE(f.launch);
    EXPECT_FALSE(f.launch->ok());
    EXPECT_EQ(review.requests(), 1);
    EXPECT_EQ(review.launches(), 1);
}
