/*
 * Keeps a number for each format name and carries the set between the catalogue's row order and a
 * section of the profile file. A name that is not held reads as 0. Names are encoded on saving and
 * decoded on loading, so the two functions must change together.
 */
#include "core/settings/DisplaySwitches.h"

#include <algorithm>
#include <array>

namespace zel::core {

namespace {

// The profile file trims blanks around a name, so a blank inside a switch's name is kept as
// "%20" (and "%" itself as "%25"): "PS " and "PS" stay two switches.
std::string encodeName(std::string_view name)
{
    std::string result;
    for (const char letter : name) {
        if (letter == ' ')
            result += "%20";
        else if (letter == '%')
            result += "%25";
        else
            result += letter;
    }
    return result;
}

std::string decodeName(std::string_view name)
{
    // One pass undoes each escape once: "%2520" gives "%20" and not a blank, because the index
    // jumps past "%25" and the rest is copied. A "%" that starts neither escape is kept.
    std::string result;
    for (size_t index = 0; index < name.size(); ++index) {
        if (name.substr(index, 3) == "%20") {
            result += ' ';
            index += 2;
        } else if (name.substr(index, 3) == "%25") {
            result += '%';
            index += 2;
        } else {
            result += name[index];
        }
    }
    return result;
}

char lower(char letter)
{
    // Folds ASCII letters only and does not depend on the locale.
    return letter >= 'A' && letter <= 'Z' ? char(letter - 'A' + 'a') : letter;
}

} // namespace

bool DisplaySwitches::NoCase::operator()(std::string_view left, std::string_view right) const
{
    // Neither of "gif" and "GIF" is less than the other, so this order treats them as one name.
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
        [](char a, char b) { return lower(a) < lower(b); });
}

std::span<const std::string_view> DisplaySwitches::shownAtFirst()
{
    static constexpr std::array<std::string_view, 9> names{
        "BMP", "CUR", "FPX", "GIF", "ICO", "JPG", "PCX", "TGA", "TIF"};
    return names;
}

DisplaySwitches::DisplaySwitches()
{
    // These starting switches hold until load() finds a section, which then replaces them.
    for (const std::string_view name : shownAtFirst())
        switches_.emplace(std::string(name), 1);
}

int DisplaySwitches::flag(std::string_view valueName) const
{
    const auto found = switches_.find(valueName);
    return found == switches_.end() ? 0 : found->second;
}

void DisplaySwitches::set(std::string_view valueName, int flag)
{
    const auto found = switches_.find(valueName);
    // A name already held keeps its spelling; only its number changes.
    if (found == switches_.end())
        switches_.emplace(std::string(valueName), flag);
    else
        found->second = flag;
}

ThumbnailSwitches DisplaySwitches::forCatalogue() const
{
    ThumbnailSwitches bits;
    const auto rows = formatCatalogue();
    // Stops at the shorter of the two, so neither index runs past its end.
    for (size_t row = 0; row < rows.size() && row < bits.size(); ++row)
        bits[row] = flag(rows[row].valueName) != 0;
    return bits;
}

void DisplaySwitches::takeFromCatalogue(const ThumbnailSwitches& switches)
{
    const auto rows = formatCatalogue();
    // Switches whose names are not in the catalogue keep their numbers.
    for (size_t row = 0; row < rows.size() && row < switches.size(); ++row)
        set(rows[row].valueName, switches[row] ? 1 : 0);
}

void DisplaySwitches::load(const ProfileFile& profile, std::string_view section)
{
    // Without the section the present switches stay, so a new object keeps its starting set.
    if (!profile.hasSection(section))
        return;
    // With the section present, a name it lacks reads as 0 afterwards, even one that was on at
    // first.
    switches_.clear();
    // A switch that is no number counts as on when it holds one to four bytes, as a value of
    // four bytes any of which is not zero did.
    for (const std::string& stored : profile.names(section)) {
        const std::string text = profile.text(section, stored);
        // Text such as "on" falls back to 1, while empty text or the five bytes of "maybe" fall
        // back to 0.
        const int other = !text.empty() && text.size() <= 4 ? 1 : 0;
        set(decodeName(stored), profile.integer(section, stored, other));
    }
}

void DisplaySwitches::save(ProfileFile& profile, std::string_view section) const
{
    // Removing the section first leaves no entries behind for names that are no longer held.
    profile.removeSection(section);
    profile.addSection(section);
    // Catalogue rows that were never set are written too, as 0.
    for (const CatalogueRow& row : formatCatalogue())
        profile.setInteger(section, encodeName(row.valueName), flag(row.valueName));
    // Adds the held names that the catalogue lacks; for a name in both, the same number is written
    // again.
    for (const auto& [name, flag] : switches_)
        profile.setInteger(section, encodeName(name), flag);
}

} // namespace zel::core
