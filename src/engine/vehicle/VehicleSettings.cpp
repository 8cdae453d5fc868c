/*
 * Holds the one shared settings object and restores its defaults.
 */
#include "engine/vehicle/VehicleSettings.h"

VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings instance;
    return instance;
}

void VehicleSettings::Reset() { *this = VehicleSettings(); }
