// Settings: every settings group of the program in one value. It is loaded once at start, copied
// into each conversion request and saved at exit; there is no global copy.
#pragma once

#include "core/settings/JpegOptions.h"
#include "core/settings/MainSettings.h"

namespace zel::core {

struct Settings
{
    MainSettings main;
    JpegOptions jpeg;
};

// Calls `visit(group)` for each group in the order in which they are saved.
template <class Visitor> void forEachGroup(Settings& settings, Visitor&& visit)
{
    visit(settings.main);
    visit(settings.jpeg);
}

template <class Visitor> void forEachGroup(const Settings& settings, Visitor&& visit)
{
    forEachGroup(
        const_cast<Settings&>(settings), [&](auto& group) { visit(std::as_const(group)); });
}

} // namespace zel::core
