/*
 * Checks how AdjustQualityBasedOnRAM turns a memory size into a quality level, with a faked device
 * memory and the thresholds held by a RemoteDataHandler. The threshold tests create the holder,
 * then an adjuster, and pass sizes through QualityFor, which reads the result back from the global
 * QualitySettings. The last test covers the rule of one surviving adjuster.
 */
#include "game/config/AdjustQualityBasedOnRAM.h"

#include <gtest/gtest.h>

#include "game/common/ServicesWorld.h"
#include "game/config/RemoteDataHandler.h"

namespace {

class AdjustQualityBasedOnRAMTest : public ::testing::Test {
protected:
    AdjustQualityBasedOnRAM* MakeAdjuster() {
        auto* q = GameObject::Create("Quality")->AddComponent<AdjustQualityBasedOnRAM>();
        q->LowQualityIndex = 0;
        q->MediumQualityIndex = 1;
        q->HighQualityIndex = 2;
        return q;
    }
    int QualityFor(AdjustQualityBasedOnRAM* q, int mb) {
        // Starts from a level other than the high one, so a high result can only come from
        // SetQuality.
        QualitySettings::SetQualityLevel(q->HighQualityIndex == 0 ? 1 : 0, true);
        Device::SetSystemMemoryOverrideMB(mb);
        q->SetQuality();
        EXPECT_EQ(q->systemRAM, mb);
        return QualitySettings::GetQualityLevel();
    }
    ServicesWorld world;
};

TEST_F(AdjustQualityBasedOnRAMTest, DefaultThresholdsSplitAtThreeAndFiveGigabytes) {
    auto* holder = GameObject::Create("RemoteConfig")->AddComponent<RemoteDataHandler>();
    ASSERT_EQ(holder->m_JsonData.LowPerformanceOnRam, 3000);
    AdjustQualityBasedOnRAM* q = MakeAdjuster();
    for (auto [mb, level] : std::vector<std::pair<int, int>>{{512, 0}, {2999, 0}, {3000, 1}, {4999, 1}, {5000, 2},
                                                              {16000, 2}})
        EXPECT_EQ(QualityFor(q, mb), level) << mb << " MB";
}

TEST_F(AdjustQualityBasedOnRAMTest, ThresholdsComeFromTheRecordInForce) {
    auto* holder = GameObject::Create("RemoteConfig")->AddComponent<RemoteDataHandler>();
    holder->m_JsonData.LowPerformanceOnRam = 2000;
    holder->m_JsonData.MediumPerformanceOnRam = 4000;
    AdjustQualityBasedOnRAM* q = MakeAdjuster();
    q->LowQualityIndex = 2;  // indices are scene data, whatever their order
    q->HighQualityIndex = 0;
    // With thresholds 2000 and 4000, 1999 MB is low (index 2), 2000 is medium (index 1) and 4000
    // is high (index 0).
    EXPECT_EQ(QualityFor(q, 1999), 2);
    EXPECT_EQ(QualityFor(q, 2000), 1);
    EXPECT_EQ(QualityFor(q, 4000), 0);
}

TEST_F(AdjustQualityBasedOnRAMTest, ASecondAdjusterRemovesItsObject) {
    AdjustQualityBasedOnRAM* first = MakeAdjuster();
    // A Ref reads as empty once its object is destroyed; a raw pointer would dangle.
    Ref<GameObject> second(GameObject::Create("Quality2"));
    second->AddComponent<AdjustQualityBasedOnRAM>();
    world.Tick();
    EXPECT_FALSE(second.get());
    EXPECT_EQ(AdjustQualityBasedOnRAM::Instance.get(), first);
    EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
}

}  // namespace
