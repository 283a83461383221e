// ProfileFile: the text file of sections and "name=value" lines that holds the settings and the
// program's .ini files. Section and value names compare without regard to ASCII case and keep the
// spelling of their first writing; blanks inside a section name are kept ("PS "). Files are
// written as UTF-8 and replaced atomically; a file that is not valid UTF-8 is read as GB18030.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zel {

class ProfileFile
{
public:
    // How values that hold line breaks are kept: the settings file escapes them ("\n", "\\"),
    // and bytes that are no UTF-8 ("\xe9"), plain .ini files keep each value on one line, line
    // breaks becoming blanks.
    enum class LineBreaks
    {
        Escaped,
        Flattened
    };

    explicit ProfileFile(LineBreaks lineBreaks = LineBreaks::Flattened)
        : lineBreaks_(lineBreaks)
    {
    }

    // A missing file gives an empty profile; an unreadable one fails.
    static Result<ProfileFile> load(
        const std::filesystem::path& path, LineBreaks lineBreaks = LineBreaks::Flattened);
    static ProfileFile parse(std::string_view text, LineBreaks lineBreaks = LineBreaks::Flattened);

    std::string text() const;
    Status save(const std::filesystem::path& path) const;

    bool hasSection(std::string_view section) const;
    bool hasValue(std::string_view section, std::string_view name) const;
    std::optional<std::string> value(std::string_view section, std::string_view name) const;
    std::string text(
        std::string_view section, std::string_view name, std::string_view fallback = {}) const;
    // A decimal (or 0x hexadecimal) number; the fallback when missing or not a number.
    int integer(std::string_view section, std::string_view name, int fallback = 0) const;

    void set(std::string_view section, std::string_view name, std::string_view value);
    void setInteger(std::string_view section, std::string_view name, int value);
    void remove(std::string_view section, std::string_view name);
    // Makes an empty section when there is none.
    void addSection(std::string_view section);
    void removeSection(std::string_view section);

    std::vector<std::string> sections() const;
    std::vector<std::string> names(std::string_view section) const;

private:
    struct Entry
    {
        std::string name;
        std::string value;
    };
    // Names folded to lower case, to the place of what they name in file order: a settings file
    // holds thousands of values, each read and written by name.
    using Index = std::unordered_map<std::string, size_t>;
    struct Section
    {
        std::string name;
        std::vector<Entry> entries;
        Index byName;

        const Entry* find(std::string_view name) const;
        void reindex();
    };

    const Section* find(std::string_view section) const;
    Section* find(std::string_view section);
    void reindex();

    LineBreaks lineBreaks_;
    std::vector<Section> sections_;
    Index sectionsByName_;
};

} // namespace zel
