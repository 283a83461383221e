// What the main window asks of the rooms beside it. The program's entry fills these in as each
// room is built; a command whose service is missing is shown disabled, and where the window can
// reach a service of a lower floor itself (the format tables, the conversion engine) it does so
// when none is given.
#pragma once

#include "browser/Category.h"
#include "browser/FileListing.h"
#include "convert/Conversion.h"
#include "core/formats/TargetTables.h"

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

// What a batch conversion is given by the window.
struct ConversionRequest
{
    Category category = Category::Images;
    std::vector<std::filesystem::path> files; // in the selection list's order
    std::filesystem::path targetFolder; // empty: each file into its own folder
    int targetRow = 0;
    QString combinedName; // the one multi-frame file, or empty
};

// The conversion reports to the window through this, from its own thread.
class ConversionProgress
{
public:
    virtual ~ConversionProgress() = default;
    virtual void setFile(int number, int count, const std::filesystem::path& source) = 0;
    virtual void setPercent(int percent) = 0;
    // True once the user pressed Escape.
    virtual bool stopRequested() const = 0;
    // A question to the user, answered on the window's thread (true: yes).
    virtual bool ask(const QString& question) = 0;
};

struct ConversionOutcome
{
    // Each converted source with a target written for it.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> converted;
    QString report; // shown when not empty
};

struct BrowserServices
{
    // Opens a file in the image viewer.
    std::function<void(const std::filesystem::path&)> openInViewer;
    // Converts a selection off the window's thread with a copy of the settings; without it the
    // window calls the conversion engine itself.
    std::function<ConversionOutcome(
        const ConversionRequest&, const core::Settings&, ConversionProgress&)>
        convert;
    // Whether a category lists a file; the extension table decides without it.
    CategoryTest listsFile;
    // The rows of the source filter and target lists of a category (row 0: all known formats);
    // the format tables give them without these.
    std::function<QStringList(Category)> sourceRows;
    std::function<QStringList(Category)> targetRows;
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
};

} // namespace zel::browser
