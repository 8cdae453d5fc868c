#pragma once
// Chooses the rendering quality level from the device's memory, with the
// thresholds of the configuration record in force. Lives for the whole run.
#include "engine/Engine.h"

class AdjustQualityBasedOnRAM : public Component {
public:
    static inline Ref<AdjustQualityBasedOnRAM> Instance;

    // --- Scene data ---------------------------------------------------------------------
    // Engine quality levels: 0 "Low", 1 "Medium", 2 "High".
    int LowQualityIndex = 0;
    int MediumQualityIndex = 1;
    int HighQualityIndex = 2;
    // Device memory in MB last measured.
    int systemRAM = 0;

    // --- Moments ------------------------------------------------------------------------
    // The first one registers and survives scene loads; a later one removes its object.
    void Awake() override;

    // --- Operations --------------------------------------------------------------------
    // Measures the memory and sets the quality level: below LowPerformanceOnRam
    // low, below MediumPerformanceOnRam medium, else high.
    void SetQuality();
    // The level SetQuality picks for `memoryMB` with the thresholds in force.
    int QualityIndexFor(int memoryMB) const;
};
