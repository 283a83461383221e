#include "convert/TextRoute.h"

#include "base/SafeFile.h"
#include "convert/AudioRoute.h"
#include "core/formats/TargetTables.h"
#include "documents/pdf/PdfWriter.h"
#include "documents/text/LineEnds.h"
#include "documents/text/Ti92Text.h"

#include <algorithm>
#include <optional>
#include <string>

namespace zel::convert {

namespace {

// The line-end option of each text row, as the text library takes it.
std::optional<std::string> lineEndOption(std::string_view id)
{
    if (id == "text.mac")
        return "-m";
    if (id == "text.dos")
        return "-d";
    if (id == "text.unix")
        return "-u";
    if (id == "text.vax")
        return "-v";
    return std::nullopt;
}

Status writeBytes(const fs::path& path, Bytes bytes)
{
    return writeFileAtomically(path, bytes);
}

// Why a file cannot be written by the row without losing part of it, or all. The line-end
// conversion gives nothing for bytes that it does not take for a text (UTF-16, or bytes of no
// encoding it knows, as in a damaged file), and a TI-92 variable ends at the first NUL byte.
std::optional<std::string> unconvertible(Bytes text, bool lineEnds)
{
    if (text.empty())
        return std::nullopt;
    if (lineEnds && text::classifyText(text, false) == text::InputKind::Binary)
        return "it is not a text whose line ends can be changed: it holds bytes of no text "
               "encoding known here (UTF-16, or a damaged text)";
    const auto zero = std::find(text.begin(), text.end(), std::byte{0});
    if (!lineEnds && zero != text.end())
        return "it holds a NUL byte at " + std::to_string(zero - text.begin())
            + ", where a TI-92 variable would end: what follows would be lost";
    return std::nullopt;
}

} // namespace

bool writesText(std::string_view id)
{
    return lineEndOption(id).has_value() || id == "text.ti92" || id == "text.pdf";
}

bool takesText(const ConversionRequest& request)
{
    return request.category == Category::Text;
}

std::vector<FileOutcome> convertTexts(
    const ConversionRequest& request, Questions& questions, Progress& progress)
{
    std::vector<FileOutcome> outcomes;
    const core::TargetRow* row = core::targetRow(core::Category::Text, request.targetRow);
    const std::string id = row ? std::string(row->writer.name) : std::string();
    const auto option = lineEndOption(id);
    const bool ti92 = id == "text.ti92";
    const bool toPdf = id == "text.pdf";
    bool stopped = false;
    WrittenFiles written;
    const int count = int(request.files.size());
    for (int index = 0; index < count; ++index) {
        const fs::path& source = request.files[size_t(index)];
        if (stopped || progress.stopRequested()) {
            stopped = true;
            outcomes.push_back({source, FileState::Stopped, {}, "the batch was stopped"});
            continue;
        }
        if (!row || !writesText(id)) {
            outcomes.push_back({source, FileState::Failed, {},
                row ? std::string(row->extension) + " texts cannot be written here"
                    : "there is no such target"});
            continue;
        }
        progress.startFile(index, count, source);
        auto text = readFile(source, 256 << 20);
        if (!text) {
            outcomes.push_back({source, FileState::Failed, {}, text.message()});
            continue;
        }
        // A TI-92 variable becomes a text, for the TI-92 row and the line-end rows alike; any
        // other text for the TI-92 row becomes a variable.
        core::TargetRow target = *row;
        const bool fromTi92 = (ti92 || option) && text::isTi92File(asBytes(*text));
        if (fromTi92)
            target.extension = ".txt";
        const Producer produce = [&](const fs::path& path, bool&) -> Status {
            if (!fromTi92 && !toPdf)
                if (auto reason = unconvertible(asBytes(*text), option.has_value()))
                    return fail(*reason);
            if (option && !fromTi92)
                return writeBytes(path,
                    asBytes(text::convertLineEnds(
                        asBytes(*text), text::parseLineEndOptions({*option}))));
            if (toPdf) {
                // The text is read as a command script on A4 pages; pictures it names must lie
                // in its own folder, and a text that is no script prints as it stands.
                auto document
                    = pdf::scriptOrTextToPdf(asText(asBytes(*text)), source.parent_path());
                if (!document)
                    return fail(document.error());
                return writeBytes(path, asBytes(*document));
            }
            auto converted = fromTi92
                ? text::ti92ToText(asBytes(*text))
                : text::textToTi92(asBytes(*text), text::ti92VariableName(path));
            if (!converted)
                return fail(converted.error());
            return writeBytes(path, asBytes(*converted));
        };
        // The writer puts its file in place itself, so the TI-92 name comes from the target.
        FileOutcome outcome = guardedConversion(source, [&] {
            return convertOne(request, target, source, true, produce, questions, progress, written);
        });
        stopped = endsBatch(outcome, questions);
        outcomes.push_back(std::move(outcome));
    }
    if (request.deleteAfter)
        removeConvertedSources(outcomes, written);
    return outcomes;
}

} // namespace zel::convert
