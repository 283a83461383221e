/*
 * Finds the telephone list, splits its text into makers with their models, and turns size texts
 * into numbers on request.
 */
#include "viewer/dialogs/Telephones.h"

#include "base/SafeFile.h"
#include "base/Text.h"

namespace zel::viewer {

std::vector<TelephoneMaker> parseTelephones(std::string_view text)
{
    std::vector<TelephoneMaker> makers;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Lines end with CR LF or LF; the last one may end with neither.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::vector<std::string_view> fields;
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            // Without a further tab the count is larger than what remains, and substr() stops at
            // the end of the line. Text after a fourth tab is dropped.
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos || fields.size() == 4)
                break;
            start = tab + 1;
        }
        if (fields.size() < 4 || fields[0].empty())
            continue;
        // Only the previous maker is compared: lines for A, B and A again give three groups.
        if (makers.empty() || !equalsIgnoringCase(makers.back().name, fields[0]))
            makers.push_back({std::string(fields[0]), {}});
        makers.back().models.push_back(
            {std::string(fields[1]), std::string(fields[2]), std::string(fields[3])});
    }
    return makers;
}

int sizeOf(std::string_view text)
{
    int value = 0;
    for (const char digit : text) {
        // The limit is tested before a digit is added, so the value cannot overflow: "1080px"
        // gives 1080, and "12345678" stops at 123456.
        if (digit < '0' || digit > '9' || value > 100'000)
            break;
        value = value * 10 + (digit - '0');
    }
    return value;
}

std::filesystem::path telephonesFile(const std::string& installPath)
{
    if (!installPath.empty()) {
        const auto installed = std::filesystem::path(installPath) / "telephones.ini";
        if (std::filesystem::exists(installed))
            return installed;
    }
    const std::filesystem::path folder = programFolder();
    if (folder.empty())
        return {};
    // This path is returned without checking that the file exists.
    return folder.parent_path() / "share" / "zelmorand" / "telephones.ini";
}

} // namespace zel::viewer
