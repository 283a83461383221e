// The user's own point and 3 x 3 filters: the presets of the two filter dialogs, the file
// "ownfilters.ini" that keeps up to 150 saved filters (one section "001" ... "150" each), and
// running a filter on a picture through Zfilters. Filters change colour, never alpha.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel::effects {

constexpr int maximumSavedFilters = 150;

struct FilterPreset
{
    std::string_view listText;
    std::array<int, 9> kernel; // the 1 x 1 presets use only the centre, as their multiplier
    int divisor;
    int bias;
    std::string_view recordName;
};

std::span<const FilterPreset> pointPresets(); // the 1 x 1 dialog's list
std::span<const FilterPreset> kernelPresets(); // the 3 x 3 dialog's list
// The row of the point list whose values stretch the histogram instead of being used as typed.
constexpr int histogramPresetRow = 3;

struct OwnFilter
{
    int matrix = 1; // 1 or 3
    int type = 0; // the preset row selected when it was saved
    std::string name;
    int multiplier = 1;
    int divisor = 1;
    int bias = 0;
    std::array<int, 9> kernel{};
};

// A number typed into a field: blanks and a sign allowed, anything unreadable 0, held to 32 bits.
int fieldNumber(std::string_view text);

// The name that the saved-filters list shows for a type, or the number when it has none.
std::string typeName(int matrix, int type);

// Runs the filter on a copy of the picture; the histogram row stretches each picture's own range.
Raster runOwnFilter(const Raster& picture, const OwnFilter& filter);

struct ListedFilter
{
    int section;
    std::string name; // at most 49 characters
};

class OwnFilterFile
{
public:
    explicit OwnFilterFile(std::filesystem::path path)
        : path_(std::move(path))
    {
    }

    Result<std::vector<ListedFilter>> list() const;
    Result<OwnFilter> read(int section) const;
    // Saves in the first free section and returns its number; fails when all are taken.
    Result<int> save(const OwnFilter& filter) const;
    // Marks the filter deleted; its section stays taken.
    Status remove(int section) const;

private:
    std::filesystem::path path_;
};

std::string sectionName(int section);

} // namespace zel::effects
