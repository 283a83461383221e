// The settings of a first start, for the window tests. Their files (the settings, the effects
// file) lie in a folder of the test run, so that nothing a test saves lands outside it.
#pragma once

#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"

namespace zel::browser {

inline core::Settings defaultSettings()
{
    static const test::ScratchFolder folder;
    const core::SettingsStore store(folder / "browser-test.ini", folder.path());
    return store.load().value();
}

} // namespace zel::browser
