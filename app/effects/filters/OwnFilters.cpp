/*
 * Runs small numeric colour filters on pictures and keeps the user's filters in a profile file. A
 * filter's numbers come from typed fields or from read(), and runOwnFilter applies them while it
 * holds the alpha aside. OwnFilterFile has no state but the path: its methods load the profile
 * afresh, and save and remove write it back. A section counts as taken when it has a matrix value,
 * and the name "-1" marks a deleted filter, so list, save and remove must agree on both.
 */
#include "effects/filters/OwnFilters.h"

#include "base/ProfileFile.h"
#include "imaging/filters/PixelFilters.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace zel::effects {

namespace {

// The position in the array is the type number written to the file, so a new order would change
// what saved filters mean. The row at histogramPresetRow holds zeros because its numbers are
// worked out when the filter runs.
constexpr std::array<FilterPreset, 6> points{{
    {"对比度 +", {0, 0, 0, 0, 2, 0, 0, 0, 0}, 1, -128, "Contrast __More"},
    {"对比度 -", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 2, 64, "Contrast Less"},
    {"调暗", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, -32, "Darker"},
    {"直方图", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, "Histogram S__tretch"},
    {"调亮", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 32, "Lighter"},
    {"反色", {0, 0, 0, 0, -1, 0, 0, 0, 0}, 1, 255, "__Negative"},
}};

constexpr std::array<FilterPreset, 9> kernels{{
    {"轮廓", {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, 255, "Countour"},
    {"自定义", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, "自定义 3x3 滤镜"},
    {"边缘探测", {1, 1, 1, 1, -7, 1, 1, 1, 1}, 1, 0, "边缘探测"},
    {"柔化边缘探测", {1, 1, 1, 1, -2, 1, 1, 1, 1}, 6, 0, "柔化边缘探测"},
    {"浮雕", {1, 1, -1, 1, 1, -1, 1, -1, -1}, 1, 0, "浮雕"},
    {"寻找边缘", {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, 0, "__Find Edges"},
    {"锐化", {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8, 0, "__Sharpen"},
    {"强烈锐化", {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1, 0, "Sharpen Strong"},
    {"平滑", {1, 1, 1, 1, 5, 1, 1, 1, 1}, 13, 0, "Smoothen"},
}};

// Indexed by the same rows as the presets above, with different texts for some of them.
constexpr std::array<std::string_view, 6> pointTypeNames{
    "对比度 +", "对比度 -", "Darker", "直方图", "Lighter", "反色"};
constexpr std::array<std::string_view, 9> kernelTypeNames{"轮廓", "自定义", "边缘探测",
    "柔化边缘探测", "浮雕", "滚边", "锐化", "Sharpen Strong", "Smoothen"};

// Line and column counted from 1, in the order of the kernel array: element 3 is L21.
const char* const kernelKeys[9] = {"L11", "L12", "L13", "L21", "L22", "L23", "L31", "L32", "L33"};

// Multiplier, divisor and bias that stretch the picture's colour bytes over 0 to 255.
void stretchValues(const Raster& picture, OwnFilter& filter)
{
    // Starting from the opposite ends lets the first colour byte set both. A picture without
    // pixels leaves low above high.
    int low = 255, high = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto row = picture.row(y);
        for (size_t i = 0; i < row.size(); i += 4)
            for (size_t c = 0; c < 3; ++c) {
                low = std::min<int>(low, row[i + c]);
                high = std::max<int>(high, row[i + c]);
            }
    }
    // A single shade or no pixels at all gives no range to stretch, and equal ends would divide by
    // 0 below. These values leave the colours as they are.
    if (high <= low) {
        filter.multiplier = 1;
        filter.divisor = 1;
        filter.bias = 0;
        return;
    }
    // With low 50 and high 200 this gives 255, 150 and -85: 50 * 255 / 150 - 85 is 0, and 200 *
    // 255 / 150 - 85 is 255.
    filter.multiplier = 255;
    filter.divisor = high - low;
    filter.bias = -(low * 255) / (high - low);
}

} // namespace

std::span<const FilterPreset> pointPresets()
{
    return points;
}

std::span<const FilterPreset> kernelPresets()
{
    return kernels;
}

int fieldNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // from_chars reads a minus but rejects a plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For a number beyond 64 bits from_chars leaves value at 0, so the sign alone picks the end of
    // the range.
    if (error == std::errc::result_out_of_range)
        return text.starts_with('-') ? std::numeric_limits<int>::min()
                                     : std::numeric_limits<int>::max();
    if (error != std::errc() || end == text.data())
        return 0;
    // 5000000000 fits 64 bits and comes out as 2147483647. Text after the digits is ignored:
    // "12ab" gives 12.
    return int(std::clamp<long long>(
        value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string typeName(int matrix, int type)
{
    if (matrix == 1 && type >= 0 && type < int(pointTypeNames.size()))
        return std::string(pointTypeNames[size_t(type)]);
    if (matrix == 3 && type >= 0 && type < int(kernelTypeNames.size()))
        return std::string(kernelTypeNames[size_t(type)]);
    return std::to_string(type);
}

Raster runOwnFilter(const Raster& source, const OwnFilter& given)
{
    Raster picture = source.toRgba8();
    OwnFilter filter = given;
    // The stretch goes into the local copy, so the caller's filter stays as given and can be used
    // on the next picture.
    if (filter.matrix == 1 && filter.type == histogramPresetRow)
        stretchValues(picture, filter);
    // The filters work on every byte; alpha is put back afterwards.
    std::vector<uint8_t> alpha;
    alpha.reserve(size_t(picture.width()) * size_t(picture.height()));
    // Alpha is every fourth byte from byte 3 on. The loop at the end walks the same way, so
    // alpha[j] belongs to pixel j.
    for (size_t i = 3; i < picture.samples().size(); i += 4)
        alpha.push_back(picture.samples()[i]);
    const int rowBytes = picture.width() * 4;
    // A matrix other than 1 or 3 runs no filter, and the picture comes back with its colours
    // unchanged.
    if (filter.matrix == 1) {
        filters::FilterParams1x1 p{"", filter.multiplier, filter.divisor, filter.bias};
        filters::Filter1x1(
            picture.samples().data(), rowBytes, 32, picture.width(), picture.height(), &p);
    } else if (filter.matrix == 3) {
        filters::FilterParams3x3 p{};
        std::copy(filter.kernel.begin(), filter.kernel.end(), p.kernel);
        p.divisor = filter.divisor;
        p.bias = filter.bias;
        filters::Filter3x3(
            picture.samples().data(), rowBytes, 32, picture.width(), picture.height(), &p);
    }
    for (size_t i = 3, j = 0; i < picture.samples().size(); i += 4, ++j)
        picture.samples()[i] = alpha[j];
    return picture;
}

std::string sectionName(int section)
{
    char name[16];
    // 7 becomes "007". The buffer also holds the longest int with its sign, 11 characters and the
    // closing zero.
    std::snprintf(name, sizeof name, "%03d", section);
    return name;
}

Result<std::vector<ListedFilter>> OwnFilterFile::list() const
{
    auto profile = ProfileFile::load(path_);
    if (!profile)
        return fail(profile.error());
    std::vector<ListedFilter> listed;
    for (int section = 1; section <= maximumSavedFilters; ++section) {
        const std::string key = sectionName(section);
        // An unused number is skipped and does not end the list, so gaps between sections do no
        // harm.
        if (!profile->hasValue(key, "matrix"))
            continue;
        std::string name = profile->text(key, "name");
        if (name == "-1")
            continue;
        // At most 49 characters are listed, cut at a character boundary.
        size_t bytes = 0;
        for (int characters = 0; bytes < name.size() && characters < 49; ++characters) {
            ++bytes;
            // UTF-8 continuation bytes start with the bits 10, so this loop takes in the rest of a
            // character: a name of 60 three-byte characters is cut to 147 bytes.
            while (bytes < name.size() && (uint8_t(name[bytes]) & 0xC0) == 0x80)
                ++bytes;
        }
        name.resize(bytes);
        listed.push_back({section, name});
    }
    return listed;
}

Result<OwnFilter> OwnFilterFile::read(int section) const
{
    auto profile = ProfileFile::load(path_);
    if (!profile)
        return fail(profile.error());
    const std::string key = sectionName(section);
    OwnFilter filter;
    // -1 is the fallback for a missing value. save leaves out the multiplier of a 3 x 3 filter and
    // the kernel of a point filter, and runOwnFilter does not use them for that matrix.
    filter.matrix = profile->integer(key, "matrix", -1);
    filter.type = profile->integer(key, "type", -1);
    filter.name = profile->text(key, "name");
    filter.divisor = profile->integer(key, "div", -1);
    filter.bias = profile->integer(key, "bias", -1);
    filter.multiplier = profile->integer(key, "mult", -1);
    for (size_t i = 0; i < 9; ++i)
        filter.kernel[i] = profile->integer(key, kernelKeys[i], -1);
    return filter;
}

Result<int> OwnFilterFile::save(const OwnFilter& filter) const
{
    auto profile = ProfileFile::load(path_);
    if (!profile)
        return fail(profile.error());
    int free = 0;
    // The first section without a matrix value is taken: with 001, 002 and 004 in use the filter
    // goes to 003.
    for (int section = 1; section <= maximumSavedFilters && free == 0; ++section)
        if (!profile->hasValue(sectionName(section), "matrix"))
            free = section;
    if (free == 0)
        return fail("all " + std::to_string(maximumSavedFilters)
            + " places for saved filters are taken (deleted filters keep theirs)");
    const std::string key = sectionName(free);
    profile->setInteger(key, "type", filter.type);
    profile->set(key, "name", filter.name.substr(0, 255));
    profile->setInteger(key, "matrix", filter.matrix);
    if (filter.matrix == 1)
        profile->setInteger(key, "mult", filter.multiplier);
    profile->setInteger(key, "div", filter.divisor);
    profile->setInteger(key, "bias", filter.bias);
    if (filter.matrix == 3)
        for (size_t i = 0; i < 9; ++i)
            profile->setInteger(key, kernelKeys[i], filter.kernel[i]);
    if (Status saved = profile->save(path_); !saved)
        return fail(saved.error());
    return free;
}

Status OwnFilterFile::remove(int section) const
{
    auto profile = ProfileFile::load(path_);
    if (!profile)
        return fail(profile.error());
    // The rest of the section stays, its matrix value included, so list passes over the filter and
    // save does not use the number again.
    profile->set(sectionName(section), "name", "-1");
    return profile->save(path_);
}

} // namespace zel::effects
