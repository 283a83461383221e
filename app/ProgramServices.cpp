#include "ProgramServices.h"

#include "convert/Conversion.h"
#include "core/formats/Identify.h"
#include "core/formats/SourceFilters.h"
#include "core/formats/TargetTables.h"
#include "media/Film.h"
#include "viewer/ViewerWindow.h"

#include <QObject>

#include <memory>

namespace zel::program {

namespace {

convert::Category engineCategory(browser::Category category)
{
    switch (category) {
    case browser::Category::Audio:
        return convert::Category::Audio;
    case browser::Category::Video:
        return convert::Category::Video;
    case browser::Category::Text:
        return convert::Category::Text;
    case browser::Category::Resources:
        return convert::Category::Resources;
    case browser::Category::Images:
        break;
    }
    return convert::Category::Images;
}

core::Category coreCategory(browser::Category category)
{
    return core::Category(int(category));
}

// The engine's questions and progress, answered by the window's progress dialog.
class WindowAnswers : public convert::Questions, public convert::Progress
{
public:
    explicit WindowAnswers(browser::ConversionProgress& window)
        : window_(window)
    {
    }

    convert::ExistsAnswer targetExists(const convert::fs::path& target, std::string&) override
    {
        const QString question = QObject::tr("%1 已经存在。\n要替换它吗?")
                                     .arg(QString::fromStdString(target.string()));
        return window_.ask(question) ? convert::ExistsAnswer::Replace : convert::ExistsAnswer::Skip;
    }
    bool goOnAfterFailure(const convert::fs::path&, const std::string&) override { return true; }
    void startFile(int index, int count, const convert::fs::path& source) override
    {
        window_.setFile(index + 1, count, source);
    }
    void percent(int value) override { window_.setPercent(value); }
    bool stopRequested() override { return window_.stopRequested(); }

private:
    browser::ConversionProgress& window_;
};

browser::ConversionOutcome convertForWindow(const browser::ConversionRequest& asked,
    const core::Settings& settings, browser::ConversionProgress& progress)
{
    convert::ConversionRequest request;
    request.category = engineCategory(asked.category);
    request.targetRow = asked.targetRow;
    request.folder = asked.targetFolder;
    request.files = asked.files;
    request.settings = settings;
    if (const auto* row = convert::imageTarget(asked.targetRow))
        request.options = convert::targetOptionsFrom(settings, *row);
    request.oneTargetFile = !asked.combinedName.isEmpty();
    request.oneTargetName = asked.combinedName.toStdString();
    request.askIfExists = settings.main.askIfExists != 0;
    request.keepDateTime = settings.main.keepDateTime != 0;
    request.deleteAfter = false; // the window deletes, once it has seen every outcome
    WindowAnswers answers(progress);
    const auto outcomes = convert::convertSelection(request, answers, answers);

    browser::ConversionOutcome outcome;
    int converted = 0;
    QStringList failures;
    for (const auto& file : outcomes) {
        if (file.state == convert::FileState::Converted) {
            ++converted;
            for (const auto& written : file.written)
                outcome.converted.emplace_back(file.source, written);
        } else if (file.state == convert::FileState::Failed) {
            failures << QStringLiteral("%1: %2").arg(
                QString::fromStdString(file.source.filename().string()),
                QString::fromStdString(file.reason));
        }
    }
    if (failures.isEmpty())
        outcome.report = QObject::tr("完成。%1 个文件已转换。").arg(converted);
    else
        outcome.report = QObject::tr("%1 个文件已转换，%2 个失败:\n%3")
                             .arg(converted)
                             .arg(failures.size())
                             .arg(failures.mid(0, 20).join(QLatin1Char('\n')));
    return outcome;
}

QStringList rowsOf(std::span<const std::string_view> rows)
{
    QStringList texts;
    for (const std::string_view row : rows)
        texts << QString::fromUtf8(row.data(), qsizetype(row.size()));
    return texts;
}

} // namespace

browser::BrowserServices makeBrowserServices(
    core::Settings& settings, viewer::ViewerOptions& viewerOptions, std::function<QWidget*()> owner)
{
    browser::BrowserServices services;
    services.openInViewer = [&settings, &viewerOptions, owner](const std::filesystem::path& path) {
        viewer::openViewerWindow(
            QString::fromStdString(path.string()), settings, viewerOptions, owner());
    };
    services.convert = convertForWindow;
    auto context = std::make_shared<core::IdentifyContext>(
        core::IdentifyContext::withFilmReader(settings.modules));
    services.listsFile = [context](const std::filesystem::path& path, browser::Category category) {
        return core::isListed(path, coreCategory(category), *context);
    };
    services.sourceRows = [](browser::Category category) {
        return rowsOf(core::sourceFilterRows(coreCategory(category)));
    };
    services.targetRows = [](browser::Category category) {
        QStringList texts;
        for (const core::TargetRow& row : core::targetRows(coreCategory(category)))
            texts << QString::fromUtf8(row.text.data(), qsizetype(row.text.size()));
        return texts;
    };
    return services;
}

} // namespace zel::program
