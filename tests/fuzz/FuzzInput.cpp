/*
 * Splits a fuzz input into an extension and a file body, and keeps one scratch folder per process
 * for parsers that need a path. Files written there stay until clearScratch() is called.
 */
#include "FuzzInput.h"

#include "base/SafeFile.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace zel::fuzz {

std::optional<NamedInput> splitNamed(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t end = text.find('\n');
    // Allows a dot and one to seven more characters: ".cab" puts the line feed at 4.
    if (end == std::string_view::npos || end < 2 || end > 8 || text[0] != '.')
        return std::nullopt;
    const std::string extension(text.substr(0, end));
    // The extension becomes part of a scratch file's name, so separators and zero bytes are
    // refused.
    if (extension.find_first_of("/\\", 1) != std::string::npos
        || extension.find('\0') != std::string::npos)
        return std::nullopt;
    return NamedInput{extension, asBytes(text.substr(end + 1))};
}

const std::filesystem::path& scratchFolder()
{
    static const WorkFolder folder = WorkFolder::create({}, "zelfuzz").value();
    return folder.path();
}

std::filesystem::path writeScratch(const std::string& name, Bytes bytes)
{
    const std::filesystem::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

void clearScratch()
{
    // Errors are ignored, so a folder that cannot be listed or an entry that cannot be removed
    // does not end the run.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), error))
        std::filesystem::remove_all(entry.path(), error);
}

} // namespace zel::fuzz
