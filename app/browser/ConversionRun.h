// Runs a batch conversion off the window's thread with a progress dialog; Escape or Cancel stops
// it after the file under way. Questions from the batch are asked on the window's thread.
#pragma once

#include "browser/Services.h"

class QWidget;

namespace zel::browser {

using ConvertFunction = decltype(BrowserServices::convert);

ConversionOutcome runConversion(QWidget* owner, const ConvertFunction& convert,
    const ConversionRequest& request, const core::Settings& settings);

} // namespace zel::browser
