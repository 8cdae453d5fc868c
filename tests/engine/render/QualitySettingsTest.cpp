/*
 * Pins down how the global quality level behaves: its three presets, the clamping of bad indices,
 * and the split between settings that change at once and those held back. The level is static
 * state that outlives a single test, so the tests move it freely and the fixture puts it back to 2
 * afterwards. A clamped request shows up as a warning in the test world's log.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "support/TestWorld.h"

namespace {

class QualitySettingsTest : public ::testing::Test {
protected:
    void TearDown() override { QualitySettings::SetQualityLevel(2); }
    TestWorld w;
};

TEST_F(QualitySettingsTest, LevelsAreNamedAndEachStepUpLooksBetter) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    for (int i = 1; i < QualitySettings::count(); ++i) {
        const QualityLevel& lo = QualitySettings::Level(i - 1);
        const QualityLevel& hi = QualitySettings::Level(i);
        EXPECT_LT(lo.resolutionScale, hi.resolutionScale);
        EXPECT_LT(lo.particleDensity, hi.particleDensity);
        EXPECT_LT(static_cast<int>(lo.shadows), static_cast<int>(hi.shadows));
    }
    EXPECT_EQ(QualitySettings::Level(0).shadows, ShadowQuality::Disable) << "low keeps only blob shadows";
}

TEST_F(QualitySettingsTest, SetQualityLevelSelectsAndClampsOutOfRangeIndices) {
    struct Case {
        int asked, got;
        bool warns;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, false}, Case{-3, 0, true}, Case{9, 2, true}}) {
        // Cleared for each case, or the warning from -3 would still be in the log and satisfy the
        // check for 9.
        w.log().Clear();
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.got) << c.asked;
        EXPECT_EQ(QualitySettings::resolutionScale(), QualitySettings::Level(c.got).resolutionScale);
        EXPECT_EQ(w.log().Contains("out of range"), c.warns) << c.asked;
    }
}

TEST_F(QualitySettingsTest, ExpensiveChangesWaitUnlessAskedForAtOnce) {
    QualitySettings::SetQualityLevel(2, true);
    // Taken while level 2 is fully applied, so it stands for the old render targets once level 0
    // has been chosen without rebuilding them.
    const int highAA = QualitySettings::antiAliasing();
    QualitySettings::SetQualityLevel(0, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::particleDensity(), QualitySettings::Level(0).particleDensity) << "cheap parts apply now";
    EXPECT_EQ(QualitySettings::antiAliasing(), highAA) << "render targets are not rebuilt yet";
    QualitySettings::ApplyDeferredChanges();
    EXPECT_EQ(QualitySettings::antiAliasing(), QualitySettings::Level(0).antiAliasing);
    EXPECT_EQ(QualitySettings::shadowResolution(), QualitySettings::Level(0).shadowResolution);
    // With true there is no second step: the costly settings are in force without
    // ApplyDeferredChanges.
    QualitySettings::SetQualityLevel(2, true);
    EXPECT_EQ(QualitySettings::antiAliasing(), QualitySettings::Level(2).antiAliasing);
}

}  // namespace
