// The device chooser: a dialog listing the scanners SANE found.
#pragma once

#include "platform/scan/ScanDevice.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

// The object name of the chooser's window.
inline constexpr const char* ScanChooserName = "PixTwainSelectSource";

// Shows Devices and lets the user pick one (Chosen is selected at the start when listed): 1 with
// Chosen set to the device's name, or -563 when the user cancels.
int32_t ScanChooseDevice(QWidget* Parent, const std::vector<TScanDeviceInfo>& Devices, std::string& Chosen);
