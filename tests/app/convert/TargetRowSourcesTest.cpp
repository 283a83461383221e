// Every picture target row that this build writes, fed with every kind of source a user has: RGB,
// transparent, grey, black and white, palette, animated, CMYK JPEG and TIFF, 16-bit, 32-bit float,
// a single pixel and a long thin strip. The row's judge (our own loader where no outside program
// reads the format) reads the file back within the row's tolerance, or the row refuses the source
// and says why. A row's case prints how many sources it read back and refused.
#include "convert/Conversion.h"
#include "convert/Loader.h"
#include "convert/OptionalReaders.h"
#include "convert/WriterJudges.h"
#include "convert/WriterTable.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace zel::convert {

namespace {

namespace fs = std::filesystem;

// A kind of source: made from a small photograph by ImageMagick, or a real file of the samples.
struct SourceKind
{
    std::string name;
    std::string sample; // below the samples folder; empty: made
    std::vector<std::string> make; // convert's words between the photograph and the file
    std::string file; // the file's name, whose extension names the format
};

const std::vector<SourceKind>& sourceKinds()
{
    static const std::vector<SourceKind> kinds{
        {"rgb", "", {}, "rgb.png"},
        {"rgba", "",
            {"(", "-size", "32x48", "gradient:white-gray30", "-rotate", "90", ")", "-alpha", "off",
                "-compose", "CopyOpacity", "-composite", "PNG32:"},
            "rgba.png"},
        {"grey", "", {"-colorspace", "gray", "PNG8:"}, "grey.png"},
        {"bilevel", "", {"-monochrome", "PNG:"}, "bilevel.png"},
        {"palette", "pictures/hopper.gif", {}, "palette.gif"},
        {"animated", "pictures/dispose_bgnd.gif", {}, "animated.gif"},
        {"cmyk_jpeg", "pictures/pil_sample_cmyk.jpg", {}, "cmyk.jpg"},
        {"cmyk_tiff", "pictures/tiff_strip_cmyk_jpeg.tif", {}, "cmyk.tif"},
        {"sixteen_bits", "", {"-evaluate", "multiply", "1.001", "-depth", "16", "PNG48:"},
            "deep.png"},
        {"float", "pictures/psd-32bit-rgb.psd", {}, "float.psd"},
        {"one_pixel", "", {"-resize", "1x1!", "PNG24:"}, "pixel.png"},
        {"strip", "", {"-resize", "3000x2!", "PNG24:"}, "strip.png"},
    };
    return kinds;
}

// The sources and the pictures that each stands for (first and last frame seen, in sRGB), made
// once for all rows.
struct Sources
{
    test::ScratchFolder folder;
    std::map<std::string, fs::path> files;
    std::map<std::string, std::vector<Raster>> seen;
};

const Sources& sources()
{
    static const std::unique_ptr<Sources> made = [] {
        auto all = std::make_unique<Sources>();
        // A camera's photograph reduced to a small size, or without the samples smooth colours.
        const auto photo = all->folder / "photo.png";
        const auto camera = test::sample("exif/Canon_PowerShot_S40.jpg");
        if (camera.empty())
            test::judge(test::convertProgram(),
                {"-size", "32x48", "gradient:orange-navy", "-rotate", "90", "-depth", "8",
                    "PNG24:" + photo.string()});
        else
            test::judge(test::convertProgram(),
                {camera.string(), "-resize", "48x32!", "-depth", "8", "-strip",
                    "PNG24:" + photo.string()});
        for (const SourceKind& kind : sourceKinds()) {
            const auto file = all->folder / kind.file;
            if (!kind.sample.empty()) {
                const auto sample = test::sample(kind.sample);
                if (sample.empty())
                    continue;
                fs::copy_file(sample, file);
            } else {
                std::vector<std::string> words{photo.string()};
                words.insert(words.end(), kind.make.begin(), kind.make.end());
                if (kind.make.empty())
                    words.push_back("PNG24:");
                words.back() += file.string();
                test::judge(test::convertProgram(), words);
            }
            all->files[kind.name] = file;
            const auto first = all->folder / (kind.name + "_first.png");
            const auto last = all->folder / (kind.name + "_last.png");
            test::judge(test::convertProgram(),
                {file.string() + "[0]", "-colorspace", "sRGB", "-depth", "8", first.string()});
            test::judge(test::convertProgram(),
                {file.string(), "-coalesce", "-delete", "0--2", "-colorspace", "sRGB", "-depth",
                    "8", last.string()});
            all->seen[kind.name] = {test::decodeWithMagick(first), test::decodeWithMagick(last)};
        }
        return all;
    }();
    return *made;
}

// The mean of each channel over the cells of a grid of at most 32 x 32 over a region of the
// picture: dithered black and white or few colours keep the levels of a region, as the eye sees
// them.
struct Cells
{
    int across = 0;
    int down = 0;
    std::vector<std::array<double, 4>> means; // red, green, blue, alpha in 0..1
};

Cells cellsOf(const Raster& picture, int width, int height, int across, int down)
{
    Cells cells{across, down, std::vector<std::array<double, 4>>(size_t(across) * size_t(down))};
    std::vector<int> counts(cells.means.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba pixel = picture.pixel(x, y);
            const size_t cell = size_t(int64_t(y) * down / height) * size_t(across)
                + size_t(int64_t(x) * across / width);
            auto& mean = cells.means[cell];
            mean[0] += pixel.red / 255.0;
            mean[1] += pixel.green / 255.0;
            mean[2] += pixel.blue / 255.0;
            mean[3] += pixel.alpha / 255.0;
            ++counts[cell];
        }
    for (size_t cell = 0; cell < cells.means.size(); ++cell)
        for (double& value : cells.means[cell])
            value /= std::max(counts[cell], 1);
    return cells;
}

// The root mean square difference in 0..1 of two grids, in grey when `grey`; transparency as a
// written file may have met it: dropped, or laid on black or white paper.
double difference(const Cells& back, const Cells& expected, bool grey)
{
    double best = 1;
    for (double paper : {-1.0, 0.0, 1.0}) {
        double sum = 0;
        for (size_t cell = 0; cell < expected.means.size(); ++cell) {
            auto on = [&](const std::array<double, 4>& mean, int channel) {
                return paper < 0 ? mean[size_t(channel)]
                                 : mean[size_t(channel)] * mean[3] + paper * (1 - mean[3]);
            };
            auto luma = [&](const std::array<double, 4>& mean) {
                return 0.299 * on(mean, 0) + 0.587 * on(mean, 1) + 0.114 * on(mean, 2);
            };
            const auto& want = expected.means[cell];
            const auto& got = back.means[cell];
            if (grey)
                sum += std::pow(luma(want) - luma(got), 2);
            else
                for (int channel = 0; channel < 3; ++channel)
                    sum += std::pow(on(want, channel) - on(got, channel), 2) / 3;
        }
        best = std::min(best, std::sqrt(sum / double(expected.means.size())));
    }
    return best;
}

bool isGrey(const Raster& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba pixel = picture.pixel(x, y);
            if (pixel.red != pixel.green || pixel.green != pixel.blue)
                return false;
        }
    return true;
}

// The picture in black and white, cut at half its light.
Raster halvedOf(const Raster& picture)
{
    Raster halved = picture.toRgba8();
    for (int y = 0; y < halved.height(); ++y)
        for (int x = 0; x < halved.width(); ++x) {
            Rgba pixel = halved.pixel(x, y);
            const double light = 0.299 * pixel.red + 0.587 * pixel.green + 0.114 * pixel.blue;
            const uint8_t level = light >= 128 ? 255 : 0;
            halved.setPixel(x, y, {level, level, level, pixel.alpha});
        }
    return halved;
}

// The picture's negative.
Raster negativeOf(const Raster& picture)
{
    Raster negative = picture.toRgba8();
    for (int y = 0; y < negative.height(); ++y)
        for (int x = 0; x < negative.width(); ++x) {
            Rgba pixel = negative.pixel(x, y);
            pixel.red = uint8_t(255 - pixel.red);
            pixel.green = uint8_t(255 - pixel.green);
            pixel.blue = uint8_t(255 - pixel.blue);
            negative.setPixel(x, y, pixel);
        }
    return negative;
}

// How far a picture read back lies from the one it stands for: the whole file at the other's
// size, or, for a page that holds the picture at its top left (`corner`), that corner.
double difference(const Raster& back, const Raster& expected, bool corner)
{
    const int across = std::min(expected.width(), 32);
    const int down = std::min(expected.height(), 32);
    const Cells want = cellsOf(expected, expected.width(), expected.height(), across, down);
    if (corner && (back.width() < expected.width() || back.height() < expected.height()))
        return 1;
    const int width = corner ? expected.width() : back.width();
    const int height = corner ? expected.height() : back.height();
    return difference(cellsOf(back, width, height, across, down), want, isGrey(back));
}

// The number of distinct colours of a picture, counted up to 257.
int coloursOf(const Raster& picture)
{
    std::vector<uint32_t> seen;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba pixel = picture.pixel(x, y);
            const uint32_t colour = uint32_t(pixel.red) << 16 | uint32_t(pixel.green) << 8
                | pixel.blue | uint32_t(pixel.alpha) << 24;
            if (std::ranges::find(seen, colour) == seen.end()) {
                seen.push_back(colour);
                if (seen.size() > 256)
                    return 257;
            }
        }
    return int(seen.size());
}

// How far the picture read back may lie from its source, region by region: lossy rows a little;
// a palette of a few colours or a size of the format's own more; black and white most, and a
// single pixel of colour may become black or white. A negative lies further than all of these.
double toleranceOf(const Raster& back, const Raster& expected)
{
    const int colours = coloursOf(back);
    if (colours <= 16)
        return 0.5;
    if (colours <= 256 || back.width() != expected.width() || back.height() != expected.height())
        return 0.3;
    return 0.12;
}

// Words with every "FILE" replaced by the written file's path.
std::vector<std::string> substituted(const std::vector<std::string>& words, const fs::path& file)
{
    std::vector<std::string> result;
    for (std::string word : words) {
        for (size_t at = word.find("FILE"); at != std::string::npos;
             at = word.find("FILE", at + file.string().size()))
            word.replace(at, 4, file.string());
        result.push_back(word);
    }
    return result;
}

// Rows that hold something other than the source's pixels (traced lines, letters, the two bytes
// of a potential side by side, heights that are read back stretched to the highest): what they
// write is only read back.
bool holdsPixels(const WriterRow& row)
{
    return row.extension != ".dxf" && row.extension != ".txt" && row.extension != ".pot"
        && row.extension != ".hf";
}

// Rows and sources whose files are read back wrong, open faults named so that the table
// shows them.
const std::map<std::string, std::string> openFaults{
    {".cip float",
        "ImageMagick's data of a width that is no multiple of 4 does not fill the picture"},
    {".cip one_pixel",
        "ImageMagick's data of a width that is no multiple of 4 does not fill the picture"},
    {".pcl animated", "a PCL picture of a palette is not decoded here as ImageMagick lays it out"},
    {".pcl grey", "a PCL picture of a palette is not decoded here as ImageMagick lays it out"},
    {".pcl palette", "a PCL picture of a palette is not decoded here as ImageMagick lays it out"},
    {".pcd cmyk_jpeg", "Photo CD's colours lie far from the source's"},
    {".pcd cmyk_tiff", "Photo CD's colours lie far from the source's"},
    {".pcd one_pixel", "Photo CD's colours lie far from the source's"},
    {".pcd palette", "Photo CD's colours lie far from the source's"},
    {".psd rgba", "ImageMagick's composite of a half-transparent picture is white"},
    {".rle one_pixel", "ImageMagick's reader refuses the file of a single pixel"},
};

struct RowCase
{
    int index;
    std::string name;
};

void PrintTo(const RowCase& row, std::ostream* out)
{
    *out << row.name;
}

std::vector<RowCase> availableRows()
{
    registerOptionalReaders();
    std::vector<RowCase> cases;
    const auto rows = core::targetRows(Category::Images);
    for (size_t index = 0; index < rows.size(); ++index) {
        const WriterRow row = writerFor(rows[index]);
        if (row.writer == WriterKind::Unavailable)
            continue;
        cases.push_back(
            {int(index), test::caseName(std::to_string(index) + "_" + row.extension.substr(1))});
    }
    return cases;
}

class TargetRowSources : public testing::TestWithParam<RowCase>
{
};

// True for a JPEG-LS file of colour in more than 8 bits a sample, which ffmpeg refuses to
// decode: our own reader alone reads it back.
bool deepColourJpegLs(const WriterRow& row, const fs::path& written)
{
    if (row.extension != ".jls")
        return false;
    const std::string text = test::textOf(written);
    const size_t frame = text.find("\xff\xf7");
    return frame != std::string::npos && frame + 9 < text.size() && uint8_t(text[frame + 4]) > 8
        && uint8_t(text[frame + 9]) > 1;
}

// An SFI table: a line a row, bottom row first, each a tab and then the pixels' values
// (red << 16 | green << 8 | blue) in hexadecimal after "0x" or in decimal; "}" ends it.
Result<Raster> decodeSfi(const std::string& text)
{
    std::vector<std::vector<uint32_t>> rows;
    size_t at = 0;
    while (at < text.size() && text[at] == '\t') {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return fail("a row of the table does not end");
        std::vector<uint32_t> row;
        std::istringstream words(text.substr(at + 1, end - at - 1));
        for (std::string word; words >> word;)
            row.push_back(uint32_t(std::stoul(word, nullptr, word.starts_with("0x") ? 16 : 10)));
        rows.push_back(std::move(row));
        at = end + 1;
    }
    if (text.substr(at) != "}\n" || rows.empty() || rows[0].empty())
        return fail("the table does not end with \"}\"");
    auto picture = Raster::create(int64_t(rows[0].size()), int64_t(rows.size()), PixelKind::Rgba8);
    if (!picture)
        return picture;
    for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() != rows[0].size())
            return fail("the rows of the table differ in length");
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const uint32_t value = rows[y][x];
            picture->setPixel(int(x), int(rows.size() - 1 - y),
                {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value), 255});
        }
    }
    return picture;
}

// Epson printer graphics as the public ESC/P commands lay them out: bands of 8 dots, each a
// column byte with its top dot in the high bit ("ESC *" m n1 n2, "ESC K", "ESC L", "ESC Y" and
// "ESC Z" with n1 + 256 n2 columns), a line feed to the next band, "ESC @", "ESC A" n and a form
// feed around them.
Result<Raster> decodeEscP(const ByteBuffer& file)
{
    std::vector<std::vector<uint8_t>> bands(1);
    auto at = [&](size_t index) { return index < file.size() ? uint8_t(file[index]) : 0; };
    for (size_t index = 0; index < file.size();) {
        const uint8_t byte = at(index);
        if (byte == 0x1b) {
            const uint8_t command = at(index + 1);
            if (command == '@') {
                index += 2;
            } else if (command == 'A' || command == '3' || command == 'J') {
                index += 3;
            } else if (command == '*' || command == 'K' || command == 'L' || command == 'Y'
                || command == 'Z') {
                const size_t start = index + (command == '*' ? 3 : 2);
                const size_t columns = at(start) + 256 * size_t(at(start + 1));
                if (start + 2 + columns > file.size())
                    return fail("a graphics command runs past the end of the file");
                for (size_t column = 0; column < columns; ++column)
                    bands.back().push_back(at(start + 2 + column));
                index = start + 2 + columns;
            } else {
                return fail("an unknown command ESC " + std::to_string(command));
            }
        } else if (byte == '\n') {
            bands.emplace_back();
            ++index;
        } else if (byte == '\r' || byte == 0x0c) {
            ++index;
        } else {
            return fail("a byte that is no command: " + std::to_string(byte));
        }
    }
    while (!bands.empty() && bands.back().empty())
        bands.pop_back();
    size_t width = 0;
    for (const auto& band : bands)
        width = std::max(width, band.size());
    if (width == 0)
        return fail("the file prints nothing");
    auto picture = Raster::create(int64_t(width), int64_t(bands.size()) * 8, PixelKind::Rgba8);
    if (!picture)
        return picture;
    for (size_t band = 0; band < bands.size(); ++band)
        for (size_t x = 0; x < width; ++x)
            for (int dot = 0; dot < 8; ++dot) {
                const bool ink = x < bands[band].size() && (bands[band][x] >> (7 - dot) & 1);
                const uint8_t level = ink ? 0 : 255;
                picture->setPixel(int(x), int(band * 8) + dot, {level, level, level, 255});
            }
    return picture;
}

// A PCL raster picture as its public commands lay it out: ESC, a parameter and a group
// character, then values each ended by a letter (lower case: more of the group follow). "*r" S
// and T give the width and height, "*v" W the colour configuration (then 3 bytes a pixel, else
// 1 bit with ink set), "*b" M the compression (0 none, 1 runs, 2 packed bits, 3 changes to the
// row before), "*b" Y rows to skip and "*b" W the data of a row.
Result<Raster> decodePcl(const ByteBuffer& file)
{
    auto at = [&](size_t index) { return index < file.size() ? uint8_t(file[index]) : 0; };
    int width = 0;
    int height = 0;
    int compression = 0;
    bool colour = false;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> seed;
    auto rowBytes = [&] { return colour ? size_t(width) * 3 : (size_t(width) + 7) / 8; };
    for (size_t index = 0; index < file.size();) {
        if (at(index) != 0x1b)
            return fail("a byte outside any command");
        const uint8_t parameter = at(index + 1);
        if (parameter < 0x21 || parameter > 0x2f) {
            index += 2; // a two-character command (reset)
            continue;
        }
        const uint8_t group = at(index + 2);
        index += 3;
        for (bool more = true; more && index < file.size();) {
            size_t end = index;
            while (end < file.size() && (std::isdigit(at(end)) || at(end) == '-' || at(end) == '.'))
                ++end;
            const long value = end > index ? std::stol(std::string(
                                   reinterpret_cast<const char*>(file.data()) + index, end - index))
                                           : 0;
            const uint8_t letter = at(end);
            more = letter >= 'a' && letter <= 'z';
            const char command = char(std::toupper(letter));
            index = end + 1;
            const std::string name{char(parameter), char(group), command};
            if (name == "*rS")
                width = int(value);
            else if (name == "*rT")
                height = int(value);
            else if (name == "*bM")
                compression = int(value);
            else if (name == "*vW")
                colour = true;
            else if (name == "*bY")
                for (long skip = 0; skip < value; ++skip)
                    rows.emplace_back(rowBytes(), 0);
            if (command == 'W' && name != "*vW" && name == "*bW") {
                const Bytes data = asBytes(file).subspan(std::min(index, file.size()),
                    std::min(size_t(value), file.size() - std::min(index, file.size())));
                if (seed.size() != rowBytes())
                    seed.assign(rowBytes(), 0);
                std::vector<uint8_t> row = compression == 3 ? seed : std::vector<uint8_t>();
                if (compression == 3) {
                    size_t place = 0;
                    for (size_t in = 0; in < data.size();) {
                        const uint8_t code = uint8_t(data[in++]);
                        const size_t count = (code >> 5) + 1;
                        size_t offset = code & 0x1f;
                        if (offset == 31)
                            for (uint8_t more = 255; more == 255 && in < data.size();)
                                offset += (more = uint8_t(data[in++]));
                        place += offset;
                        for (size_t n = 0; n < count && in < data.size(); ++n, ++place)
                            if (place < row.size())
                                row[place] = uint8_t(data[in++]);
                    }
                } else if (compression == 0) {
                    for (std::byte byte : data)
                        row.push_back(uint8_t(byte));
                } else {
                    return fail(
                        "compression " + std::to_string(compression) + " is not decoded here");
                }
                row.resize(rowBytes(), 0);
                seed = row;
                rows.push_back(std::move(row));
            }
            if (command == 'W')
                index += size_t(value);
        }
    }
    if (width <= 0 || rows.empty())
        return fail("the file holds no raster picture");
    auto picture
        = Raster::create(width, height > 0 ? height : int64_t(rows.size()), PixelKind::Rgba8);
    if (!picture)
        return picture;
    for (int y = 0; y < picture->height() && size_t(y) < rows.size(); ++y)
        for (int x = 0; x < width; ++x) {
            const auto& row = rows[size_t(y)];
            if (colour) {
                picture->setPixel(x, y,
                    {row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2], 255});
            } else {
                const uint8_t level = (row[size_t(x) / 8] >> (7 - x % 8) & 1) ? 0 : 255;
                picture->setPixel(x, y, {level, level, level, 255});
            }
        }
    return picture;
}

// A Cisco IP phone picture: XML (which xmllint checks) whose Data holds 2 bits a pixel of four
// grey levels, 3 white, the first pixel of a byte in its low bits, each row whole bytes.
Result<Raster> decodeCip(const fs::path& written)
{
    test::judge("xmllint", {"--noout", written.string()});
    const std::string text = test::textOf(written);
    auto field = [&](const std::string& name) {
        const size_t start = text.find("<" + name + ">");
        const size_t end = text.find("</" + name + ">");
        return start == std::string::npos || end == std::string::npos
            ? std::string()
            : text.substr(start + name.size() + 2, end - start - name.size() - 2);
    };
    const int width = std::atoi(field("Width").c_str());
    const int height = std::atoi(field("Height").c_str());
    const std::string data = field("Data");
    const size_t rowBytes = (size_t(std::max(width, 0)) + 3) / 4;
    if (field("Depth") != "2" || width <= 0 || height <= 0
        || data.size() != rowBytes * size_t(height) * 2)
        return fail("the picture's data does not fill its width, height and depth");
    auto picture = Raster::create(width, height, PixelKind::Rgba8);
    if (!picture)
        return picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t byte = size_t(y) * rowBytes + size_t(x) / 4;
            const int value = std::stoi(data.substr(byte * 2, 2), nullptr, 16) >> (x % 4 * 2) & 3;
            const uint8_t level = uint8_t(value * 85);
            picture->setPixel(x, y, {level, level, level, 255});
        }
    return picture;
}

// The picture that the row's judge reads from the written file, or our own loader's where no
// outside program reads the format; an error when neither does.
Result<Raster> readBack(const WriterRow& row, const fs::path& written, int width, int height,
    const test::ScratchFolder& folder)
{
    // Formats that no program here reads: their public layout, decoded here.
    if (row.extension == ".sfi")
        return decodeSfi(test::textOf(written));
    if (row.extension == ".epson")
        return decodeEscP(readFile(written).value());
    if (row.extension == ".pcl")
        return decodePcl(readFile(written).value());
    if (row.extension == ".cip")
        return decodeCip(written);
    auto judge = judgeOf(row, width, height);
    if (judge && !judge->program.empty() && !deepColourJpegLs(row, written)) {
        if (judge->program == "convert")
            judge->program = test::convertProgram();
        const ByteBuffer file = readFile(written).value();
        const ByteBuffer out = judge->headerBytes > 0
            ? test::judge(judge->program, judge->arguments,
                asBytes(file).subspan(std::min(judge->headerBytes, file.size())))
            : test::judge(judge->program, substituted(judge->arguments, written));
        const auto judged = folder.write("judged." + asciiLower(judge->coder), asBytes(out));
        return test::decodeWithMagick(judged);
    }
    auto ours = loadPicture(written, {.rawWidth = width, .rawHeight = height});
    if (!ours)
        return fail(ours.error());
    return ours->image.toRaster(PixelKind::Rgba8);
}

} // namespace

TEST_P(TargetRowSources, EachSourceReadsBackOrIsRefusedWithItsReason)
{
    registerOptionalReaders();
    const auto rows = core::targetRows(Category::Images);
    const WriterRow row = writerFor(rows[size_t(GetParam().index)]);
    const auto judge = judgeOf(row, 1, 1);
    if (judge && !judge->program.empty() && judge->arguments.empty())
        GTEST_SKIP() << judge->program << " judges the row in a test of its own";
    const Sources& all = sources();
    int readBackCount = 0;
    int openCount = 0;
    std::vector<std::string> refused;
    for (const SourceKind& kind : sourceKinds()) {
        if (!all.files.contains(kind.name))
            continue;
        SCOPED_TRACE(kind.name);
        const test::ScratchFolder out;
        DefaultAnswers answers;
        auto outcomes = convertSelection({.targetRow = GetParam().index,
                                             .folder = out.path(),
                                             .files = {all.files.at(kind.name)}},
            answers, answers);
        ASSERT_EQ(outcomes.size(), 1u);
        if (outcomes[0].state == FileState::Failed) {
            EXPECT_FALSE(outcomes[0].reason.empty());
            refused.push_back(kind.name + " (" + outcomes[0].reason + ")");
            continue;
        }
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        ASSERT_FALSE(outcomes[0].written.empty());
        ASSERT_TRUE(judge) << "no judge is named for " << row.extension;
        const std::vector<Raster>& seen = all.seen.at(kind.name);
        const std::string fault = row.extension + " " + kind.name;
        if (openFaults.contains(fault)) {
            std::cout << "open fault: " << row.extension << " from the " << kind.name
                      << " source: " << openFaults.at(fault) << "\n";
            ++openCount;
            continue;
        }
        const test::ScratchFolder judged;
        auto back
            = readBack(row, outcomes[0].written[0], seen[0].width(), seen[0].height(), judged);
        if (!back || back->empty()) {
            ADD_FAILURE() << row.extension << " from the " << kind.name
                          << " source: converted, and read back by nothing: "
                          << (back ? "" : back.message());
            continue;
        }
        ++readBackCount;
        if (!holdsPixels(row))
            continue;
        const std::string what = row.extension + " from the " + kind.name + " source, read back "
            + std::to_string(back->width()) + " x " + std::to_string(back->height());
        // A file of one picture keeps the animation's last frame, a file of frames its first;
        // black and white is the picture dithered or cut at half its light.
        std::vector<Raster> references;
        for (const Raster& picture : seen) {
            references.push_back(picture.toRgba8());
            if (coloursOf(*back) <= 2)
                references.push_back(halvedOf(picture));
        }
        double off = 1;
        double offNegative = 1;
        for (const Raster& reference : references)
            for (bool corner : {false, true}) {
                const double distance = difference(*back, reference, corner);
                if (distance < off) {
                    off = distance;
                    offNegative = difference(*back, negativeOf(reference), corner);
                }
            }
        EXPECT_LE(off, toleranceOf(*back, seen[0])) << what;
        // Black and white and a few colours may lie far from a colour picture, but never as
        // far as from its negative.
        EXPECT_LT(off, offNegative) << what << " is nearer the negative";
    }
    std::cout << row.extension << ": " << readBackCount << " read back, " << refused.size()
              << " refused, " << openCount << " open";
    for (const std::string& each : refused)
        std::cout << "; " << each;
    std::cout << "\n";
    if (!refused.empty() && refused[0].starts_with("rgb (")
        && refused[0].find("optional module") != std::string::npos)
        GTEST_SKIP() << "written by an optional module that is not installed: " << refused[0];
    EXPECT_FALSE(std::ranges::any_of(refused, [](const std::string& each) {
        return each.starts_with("rgb (");
    })) << "a row refuses a plain RGB picture";
}

INSTANTIATE_TEST_SUITE_P(Rows, TargetRowSources, testing::ValuesIn(availableRows()),
    [](const auto& info) { return info.param.name; });

} // namespace zel::convert

namespace zel::convert {

namespace {

struct JpegLsCase
{
    std::string name;
    std::vector<std::string> make; // convert's words that make the source, "FILE" its path
    std::string file;
    std::string pixelFormat; // as ffprobe names the decoded pixels
    std::string bits; // bits a sample of the frame
};

void PrintTo(const JpegLsCase& each, std::ostream* out)
{
    *out << each.name;
}

class JpegLsTarget : public testing::TestWithParam<JpegLsCase>
{
};

} // namespace

// JPEG-LS keeps a grey picture in one component and the bits a sample of the source up to 16;
// transparency goes, and ffmpeg decodes every file to the very samples of the source.
TEST_P(JpegLsTarget, KeepsTheSourcesComponentsAndDepth)
{
    const JpegLsCase& each = GetParam();
    const test::ScratchFolder folder;
    const auto source = folder / each.file;
    std::vector<std::string> words = each.make;
    words.back() += source.string();
    test::judge(test::convertProgram(), words);
    const test::ScratchFolder out;
    DefaultAnswers answers;
    const auto outcomes = convertSelection({.targetRow = targetRowFor(Category::Images, ".jls"),
                                               .folder = out.path(),
                                               .files = {source}},
        answers, answers);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    const std::string written = outcomes[0].written.at(0).string();
    EXPECT_EQ(test::textOf(test::judge("ffprobe",
                  {"-v", "error", "-show_entries", "stream=pix_fmt,bits_per_raw_sample", "-of",
                      "csv=p=0", written})),
        each.pixelFormat + "," + each.bits + "\n");
    const bool deep = each.bits != "8";
    const std::string layout = each.pixelFormat == "rgb24" ? "rgb24" : deep ? "gray16be" : "gray";
    const ByteBuffer decoded = test::judge(
        "ffmpeg", {"-v", "error", "-i", written, "-f", "rawvideo", "-pix_fmt", layout, "-"});
    // The source's samples, on white where it is transparent; ffmpeg gives 12 bits shifted into
    // 16.
    std::vector<std::string> flatten{
        source.string(), "-background", "white", "-alpha", "remove", "-endian", "MSB"};
    flatten.insert(
        flatten.end(), {"-depth", deep ? "16" : "8", (layout == "rgb24" ? "RGB:-" : "GRAY:-")});
    ByteBuffer expected = test::judge(test::convertProgram(), flatten);
    if (each.bits == "12")
        for (size_t index = 0; index + 1 < expected.size(); index += 2) {
            const uint32_t wide = uint32_t(expected[index]) << 8 | uint32_t(expected[index + 1]);
            const uint32_t twelve = ((wide * 4095 + 32767) / 65535) << 4;
            expected[index] = std::byte(twelve >> 8);
            expected[index + 1] = std::byte(twelve & 0xff);
        }
    ASSERT_EQ(decoded.size(), expected.size());
    size_t differing = 0;
    for (size_t index = 0; index < decoded.size(); ++index)
        differing += decoded[index] != expected[index];
    EXPECT_EQ(differing, 0u) << "of " << decoded.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Sources, JpegLsTarget,
    testing::Values(JpegLsCase{"grey", {"-size", "48x32", "gradient:", "-depth", "8", "PNG:"},
                        "grey.png", "gray", "8"},
        JpegLsCase{"grey_12_bits", {"-size", "48x32", "gradient:", "-depth", "12", "PGM:"},
            "grey12.pgm", "gray16le", "12"},
        JpegLsCase{"grey_16_bits", {"-size", "48x32", "gradient:", "-depth", "16", "PNG:"},
            "grey16.png", "gray16le", "16"},
        JpegLsCase{"transparent",
            {"-size", "48x32", "gradient:red-blue", "(", "-size", "48x32", "gradient:", ")",
                "-alpha", "off", "-compose", "CopyOpacity", "-composite", "PNG32:"},
            "alpha.png", "rgb24", "8"}),
    [](const auto& info) { return info.param.name; });

} // namespace zel::convert
