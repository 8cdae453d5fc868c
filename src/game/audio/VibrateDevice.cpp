/*
 * Hands the request straight to the platform's device layer.
 */
#include "game/audio/VibrateDevice.h"

#include "engine/platform/Device.h"

void VibrateDevice::Vibrate() { Device::Vibrate(); }
