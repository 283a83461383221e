// What the main window asks of the rooms beside it. The program's entry fills these in as each
// room is built; a command whose service is missing is shown disabled. What lies on a lower floor
// (the format tables, the identification, the conversion engine) the window reaches itself.
#pragma once

#include "base/Result.h"
#include "browser/Category.h"
#include "browser/FileListing.h"
#include "convert/Conversion.h"
#include "core/formats/TargetTables.h"
#include "core/settings/CaptureOptions.h"
#include "core/settings/ExeOptions.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace zel::core {
struct Settings;
}

namespace zel::browser {

struct BrowserServices
{
    // Opens a file in the image viewer.
    std::function<void(const std::filesystem::path&)> openInViewer;
    // Opens the options dialog of a target row; without it the options button stays disabled.
    std::function<void(core::OptionsDialog)> openOptions;
    // The run's work folder, below which opened archives are taken out; without it the window
    // makes a private folder of its own.
    std::filesystem::path workFolder;
    // Asks the size of a picture without a header (on the window's thread); without it such a
    // picture is converted only at the size the reading settings keep.
    std::function<bool(const QString& path, int& width, int& height)> askPictureSize;
    // Adds the values that last for the run (chosen in the options dialogs, never saved) to a
    // picture conversion, and asks what the target needs before a batch (the AVI dialog); false
    // when the user cancelled, and nothing is converted.
    std::function<bool(const core::TargetRow&, convert::ConversionRequest&)> prepareConversion;
    // Opens the batch filter sheet; without it the command is disabled.
    std::function<void()> openFilterSheet;
    // Open the program's settings sheet and the audio settings; without them the commands are
    // disabled.
    std::function<void()> openSettings;
    std::function<void()> openAudioSettings;
    // Builds a self-showing program of a picture file at `colours` (2, 16, 256, or 255 for true
    // colour); without it the command is disabled.
    std::function<Status(
        const std::filesystem::path& picture, int colours, const std::filesystem::path& program)>
        buildSelfShowing;
    // Writes the about texts of self-showing programs to the stored settings at once.
    std::function<Status(const core::ExeOptions& texts)> saveAboutTexts;
    // Writes the screen-capture choices to the stored settings at once.
    std::function<Status(const core::CaptureOptions& options)> saveCapture;
};

} // namespace zel::browser
