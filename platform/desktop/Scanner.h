// The door to scanners, through SANE: the devices that answer, the one chosen for this run, and
// one page scanned from it as a picture.
#pragma once

#include "base/Result.h"

#include <QImage>

#include <string>
#include <vector>

namespace zel::desktop {

struct ScanDevice
{
    std::string name; // SANE's name, "backend:device"
    std::string description; // maker, model and kind, for people
};

// The scanners that answer now; empty when none does (or SANE is not there).
std::vector<ScanDevice> scanDevices();

// The device scans use from now on; empty means the first that answers.
void chooseScanDevice(const std::string& name);
std::string chosenScanDevice();

// One page from the chosen device in its current mode and resolution.
Result<QImage> scanPage();

} // namespace zel::desktop
