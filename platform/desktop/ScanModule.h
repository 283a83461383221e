// The line between the scanner door and the module Zscan, which holds every call into SANE. SANE
// and its backends bring many libraries, so the program does not link them: the module is opened
// the first time a scanner is asked for.
#pragma once

#include "desktop/Scanner.h"

namespace zel::desktop {

class ScanModule
{
public:
    virtual ~ScanModule() = default;
    virtual std::vector<ScanDevice> scanDevices() = 0;
    // One page from the device named.
    virtual Result<QImage> scanPage(const std::string& device) = 0;
};

// The module's one entry, found by name.
inline constexpr const char* scanModuleEntry = "zelScanModule";

} // namespace zel::desktop
