// The services that the main window is given: the program's entry joins the rooms here, so that
// no room depends on another of its floor (the viewer beside the browser).
#pragma once

#include "browser/Services.h"

class QWidget;

namespace zel::core {
struct Settings;
class SettingsStore;
} // namespace zel::core

namespace zel::viewer {
struct ViewerOptions;
struct ViewerServices;
} // namespace zel::viewer

namespace zel::program {

// `owner` is asked for lazily: the main window exists only after its services are made.
// `store` is the run's settings store, which outlives the services.
browser::BrowserServices makeBrowserServices(core::Settings& settings,
    const core::SettingsStore& store, viewer::ViewerOptions& viewerOptions,
    std::function<QWidget*()> owner);

// What the viewer is given: the effects chooser over its picture, and the rooms it hands work to.
viewer::ViewerServices makeViewerServices(
    core::Settings& settings, const core::SettingsStore& store);

} // namespace zel::program
