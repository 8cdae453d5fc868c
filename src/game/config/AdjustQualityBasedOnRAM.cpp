/*
 * Keeps one component alive across scene loads and turns measured device memory into a quality
 * level, reading the thresholds from the configuration record at each call.
 */
#include "game/config/AdjustQualityBasedOnRAM.h"

#include "engine/platform/Device.h"
#include "engine/render/QualitySettings.h"
#include "game/config/RemoteDataHandler.h"

void AdjustQualityBasedOnRAM::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

int AdjustQualityBasedOnRAM::QualityIndexFor(int memoryMB) const {
    // Without a record holder the constructor's thresholds apply.
    JsonGameData defaults;
    const JsonGameData& config = RemoteDataHandler::Instance ? RemoteDataHandler::Instance->m_JsonData : defaults;
    // Each threshold belongs to the tier above it: with the constructor's 3000 and 5000, 2999 MB
    // gives low, 3000 medium and 5000 high.
    if (memoryMB < config.LowPerformanceOnRam) return LowQualityIndex;
    if (memoryMB < config.MediumPerformanceOnRam) return MediumQualityIndex;
    return HighQualityIndex;
}

void AdjustQualityBasedOnRAM::SetQuality() {
    systemRAM = Device::SystemMemoryMB();
    QualitySettings::SetQualityLevel(QualityIndexFor(systemRAM), true);
}
