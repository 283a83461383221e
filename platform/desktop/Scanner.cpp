// The scanner door as the program sees it: the device chosen for the run is kept here, the scans
// are made by the module Zscan, opened the first time a scanner is asked for.
#include "desktop/Scanner.h"

#include "base/OptionalModule.h"
#include "base/SharedValue.h"
#include "desktop/ScanModule.h"

namespace zel::desktop {

namespace {

constexpr const char* moduleLibrary = "libZscan.so";

SharedValue<std::string> chosen;

Result<ScanModule*> module()
{
    static const Result<ScanModule*> loaded
        = OptionalModule::loadInterface<ScanModule>(moduleLibrary, "Zscan", scanModuleEntry);
    return loaded;
}

} // namespace

std::vector<ScanDevice> scanDevices()
{
    auto scanners = module();
    return scanners ? (*scanners)->scanDevices() : std::vector<ScanDevice>{};
}

void chooseScanDevice(const std::string& name)
{
    chosen.set(name);
}

std::string chosenScanDevice()
{
    return chosen.get();
}

Result<QImage> scanPage()
{
    auto scanners = module();
    if (!scanners)
        return fail(scanners.error());
    std::string name = chosenScanDevice();
    if (name.empty()) {
        const auto devices = (*scanners)->scanDevices();
        if (devices.empty())
            return fail("no scanner answers");
        name = devices.front().name;
    }
    return (*scanners)->scanPage(name);
}

} // namespace zel::desktop
