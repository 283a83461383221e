// Runs a batch conversion off the window's thread. A progress window shows the file and its
// percentage and stops the batch on Escape; the engine's questions (a target that exists, going
// on after a file that failed) are asked on the window's thread while the batch waits.
#pragma once

#include "browser/Services.h"
#include "convert/Conversion.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zel::browser {

// Tells the user that a file needs a module that is missing, and offers its download; false
// when the file needs no missing module.
using OfferModule = std::function<bool(const std::filesystem::path&)>;

// `askPictureSize` (which may be empty) asks the size of a picture without a header. A file that
// failed for want of a module offers that module once a batch, and the batch goes on.
std::vector<convert::FileOutcome> runConversion(QWidget* owner,
    const convert::ConversionRequest& request,
    const decltype(BrowserServices::askPictureSize)& askPictureSize = {},
    OfferModule offerModule = {});

// Asks for the name of the one multi-frame file; nothing when the user cancels.
std::optional<QString> askCombinedName(QWidget* owner);

// The text shown after a batch: what failed and why, or "完成" when nothing failed; empty when
// the user stopped the batch and nothing failed.
QString batchReport(const std::vector<convert::FileOutcome>& outcomes);

} // namespace zel::browser
