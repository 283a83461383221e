// DisplaySwitches: for each format of the format catalogue, whether its files are shown as
// thumbnails. The "Display" group of the settings holds one value a format, named by the
// catalogue row's value name ("JPG", "001_JT", "PS " with its blank ...); 1 shows thumbnails.
#pragma once

#include "base/ProfileFile.h"
#include "core/formats/Catalogue.h"
#include "core/settings/Field.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace zel::core {

struct DisplaySwitches
{
    static constexpr std::string_view key = "Display";
    // The switches are named by the catalogue, not by a field table.
    static std::span<const Field<DisplaySwitches>> fields() { return {}; }
    // Formats shown as thumbnails on a first start.
    static std::span<const std::string_view> shownAtFirst();

    DisplaySwitches();

    // Nonzero when files of the format are shown as thumbnails; 0 for a name never stored.
    int flag(std::string_view valueName) const;
    void set(std::string_view valueName, int flag);
    const auto& all() const { return switches_; }

    // One bit a catalogue row, for the thumbnail test, and back from the thumbnail page.
    ThumbnailSwitches forCatalogue() const;
    void takeFromCatalogue(const ThumbnailSwitches& switches);

    // Reads every value of the section; a missing section keeps the first-start switches.
    void load(const ProfileFile& profile, std::string_view section);
    // Writes the switch of every catalogue row, and any other stored switch as it was read.
    void save(ProfileFile& profile, std::string_view section) const;

private:
    struct NoCase
    {
        using is_transparent = void;
        bool operator()(std::string_view left, std::string_view right) const;
    };
    std::map<std::string, int, NoCase> switches_;
};

} // namespace zel::core
