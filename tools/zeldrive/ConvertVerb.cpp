// zeldrive convert CATEGORY ROW FOLDER FILE...: converts like the main window's Convert command,
// answering every question with its default. One line a file: the outcome, the path written (or
// the source), the reason, separated by tabs, each escaped.
#include "Verbs.h"

#include "convert/Conversion.h"

#include <cstdio>
#include <string>

namespace zel::drive {

namespace {

const char* stateName(convert::FileState state)
{
    switch (state) {
    case convert::FileState::Converted:
        return "converted";
    case convert::FileState::Skipped:
        return "skipped";
    case convert::FileState::Failed:
        return "failed";
    case convert::FileState::Stopped:
        return "stopped";
    }
    return "failed";
}

bool parseCategory(const std::string& name, core::Category& category)
{
    const std::pair<const char*, core::Category> names[] = {
        {"images", core::Category::Images},
        {"audio", core::Category::Audio},
        {"video", core::Category::Video},
        {"text", core::Category::Text},
        {"resources", core::Category::Resources},
    };
    for (const auto& [word, value] : names)
        if (name == word) {
            category = value;
            return true;
        }
    return false;
}

} // namespace

int convertVerb(const Arguments& arguments, const core::Settings& settings)
{
    convert::ConversionRequest request;
    if (!parseCategory(arguments[0], request.category)) {
        std::fprintf(stderr, "unknown category %s (images, audio, video, text, resources)\n",
            arguments[0].c_str());
        return 1;
    }
    // A row is its number in the target list or its extension (".tif" is TIFF).
    const std::string& rowName = arguments[1];
    const bool numbered
        = !rowName.empty() && rowName.find_first_not_of("0123456789") == std::string::npos;
    request.targetRow = rowName.starts_with(".") ? convert::targetRowFor(request.category, rowName)
        : numbered                               ? std::atoi(rowName.c_str())
                                                 : -1;
    const core::TargetRow* row = core::targetRow(request.category, request.targetRow);
    if (!row) {
        std::fprintf(stderr, "no target row %s\n", rowName.c_str());
        return 1;
    }
    request.folder = arguments[2];
    // A target folder that is not there is made, as the main window makes it when told to.
    if (!request.folder.empty())
        if (auto made = convert::makeTargetFolder(request.folder); !made) {
            std::fprintf(stderr, "%s\n", made.error().message.c_str());
            return 1;
        }
    request.files.assign(arguments.begin() + 3, arguments.end());
    request.settings = settings;
    request.options = convert::targetOptionsFrom(settings, *row);
    request.askIfExists = false;
    request.keepDateTime = settings.main.keepDateTime != 0;
    request.deleteAfter = settings.main.deleteafterconversion != 0;
    request.recreatePath = convert::recreatesSourcePath(settings.main, request.category);
    convert::DefaultAnswers answers;
    const auto outcomes = convert::convertSelection(request, answers, answers);
    bool allConverted = !outcomes.empty();
    for (const convert::FileOutcome& outcome : outcomes) {
        allConverted = allConverted && outcome.state == convert::FileState::Converted;
        const std::string reason = escaped(outcome.reason);
        if (outcome.written.empty())
            std::printf("%s\t%s\t%s\n", stateName(outcome.state),
                escaped(outcome.source.native()).c_str(), reason.c_str());
        for (const auto& written : outcome.written)
            std::printf("%s\t%s\t%s\n", stateName(outcome.state), escaped(written.native()).c_str(),
                reason.c_str());
    }
    return allConverted ? 0 : 1;
}

} // namespace zel::drive
