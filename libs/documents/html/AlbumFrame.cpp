/*
 * Prepares what an album page needs: text escaped for its place in the page, thumbnail measures
 * and picture files copied beside it. The three escapers are not interchangeable, since markup,
 * script strings and link addresses each have their own special characters. Copying settles on a
 * name first and hands it back, so that the caller can link to the file.
 */
#include "documents/html/AlbumFrame.h"

#include "base/SafeFile.h"
#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace zel::html {

std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : withReplacementMarks(text)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string escapeScript(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : withReplacementMarks(text)) {
        const auto byte = static_cast<unsigned char>(c);
        // Besides quotes and backslashes, the markup characters are coded too, so that no text can
        // close the script element around it: "<" becomes \x3C.
        if (c == '\\' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || byte < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// Works on the raw bytes, without replacement marks, so that a name in another encoding still
// leads to its file. A slash is coded as well, so this takes a single name, not a path.
std::string addressOf(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            out += code;
        }
    }
    return out;
}

int thumbnailBox(int thumbnailType)
{
    switch (thumbnailType) {
    case 1:
        return 170;
    case 2:
        return 200;
    case 3:
        return 300;
    default:
        return 100;
    }
}

Size thumbnailSize(int width, int height, int box)
{
    if (width <= 0 || height <= 0 || box <= 0)
        return {};
    // The longer side is fitted to the box and the other divided by the same ratio: 4000 x 3000 in
    // a box of 100 has ratio 40 and gives 100 x 75. Smaller pictures are not enlarged.
    if (width >= height)
        return width < box ? Size{width, height} : Size{box, int(height / (double(width) / box))};
    return height < box ? Size{width, height} : Size{int(width / (double(height) / box)), box};
}

namespace {

bool sameBytes(const std::filesystem::path& first, const std::filesystem::path& second)
{
    std::error_code error;
    if (std::filesystem::file_size(first, error) != std::filesystem::file_size(second, error)
        || error)
        return false;
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    std::array<char, 65536> left{};
    std::array<char, 65536> right{};
    // The final block is usually short, so the counts are compared before the bytes, and only the
    // bytes read.
    while (a && b) {
        a.read(left.data(), left.size());
        b.read(right.data(), right.size());
        if (a.gcount() != b.gcount()
            || !std::equal(left.begin(), left.begin() + a.gcount(), right.begin()))
            return false;
    }
    // Both must have stopped at their end; a file that failed to open or read does not count as
    // equal.
    return a.eof() && b.eof();
}

} // namespace

Result<std::string> copyPicture(
    const std::filesystem::path& source, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    std::string stem = source.stem().string();
    std::replace(stem.begin(), stem.end(), ' ', '_');
    const std::string extension = source.extension().string();
    // Tries "a.png", "a_2.png", "a_3.png" and so on; the first name bears no number.
    for (int number = 1; number < 100000; ++number) {
        const std::string name
            = number == 1 ? stem + extension : stem + "_" + std::to_string(number) + extension;
        const fs::path target = folder / name;
        if (fs::exists(target, error)) {
            // A name already held by this very file or by an equal copy is reused, so copying a
            // picture again adds no duplicate.
            if (fs::equivalent(source, target, error) || sameBytes(source, target))
                return name;
            continue;
        }
        auto bytes = readFile(source);
        if (!bytes)
            return fail(bytes.message());
        if (auto written = writeFileAtomically(target, *bytes); !written)
            return fail(written.message());
        return name;
    }
    return fail("no free name for " + source.filename().string());
}

} // namespace zel::html
