/*
 * Gives the tests their files, pictures and outside judges. Most checks by other programs pass
 * through judge(), which records a test failure but does not stop the test: its callers go on with
 * an empty buffer and must cope with that. decodeWithMagick() builds on it to get pixels, and
 * expectDrawnAs() uses both for the black and white comparison.
 */
#include "support/TestSupport.h"

#include "base/ChildProcess.h"
#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>

namespace zel::test {

std::string textOf(const std::filesystem::path& file)
{
    auto bytes = readFile(file);
    return bytes ? textOf(*bytes) : std::string();
}

std::string textOf(const ByteBuffer& bytes)
{
    return std::string(asText(bytes));
}

// The default root is relative to the working directory, so the tests depend on where they are
// started unless the variable is set.
std::filesystem::path sample(const std::string& relative)
{
    const char* root = std::getenv("ZELMORAND_SAMPLES");
    const std::filesystem::path path
        = std::filesystem::path(root ? root : "../shared/samples") / relative;
    return std::filesystem::exists(path) ? path : std::filesystem::path();
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zeltest-XXXXXX").string();
    // mkdtemp replaces the X letters in place, which is why it gets the string's own buffer and
    // the path is taken from it afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot make a scratch folder";
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::write(const std::string& name, Bytes data) const
{
    const std::filesystem::path file = path_ / name;
    // The name may hold folders, as in a/b.txt; they are made first.
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(writeFileAtomically(file, data)) << file;
    return file;
}

std::filesystem::path ScratchFolder::write(const std::string& name, const std::string& text) const
{
    return write(name, asBytes(text));
}

bool hasProgram(const std::string& program)
{
    return !findProgram(program).empty();
}

void tone(const std::filesystem::path& file, int rate, int channels, std::string_view seconds)
{
    judge("sox",
        {"-V1", "-n", "-r", std::to_string(rate), "-b", "16", "-c", std::to_string(channels),
            file.string(), "synth", std::string(seconds), "sine", "440"});
}

void expectDrawnAs(const Raster& drawn, const Raster& picture, DrawnAs how,
    const std::filesystem::path& source, int meanDifference)
{
    // Sizes come first, since the loop below reads both pictures at the same coordinates. A failed
    // ASSERT leaves only this function, and the calling test goes on.
    ASSERT_EQ(drawn.width(), picture.width());
    ASSERT_EQ(drawn.height(), picture.height());
    switch (how) {
    case DrawnAs::Exact:
        EXPECT_EQ(drawn, picture.toRgba8());
        break;
    case DrawnAs::Close: {
        long difference = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const Rgba wanted = picture.pixel(x, y);
                const Rgba got = drawn.pixel(x, y);
                difference += std::abs(wanted.red - got.red) + std::abs(wanted.green - got.green)
                    + std::abs(wanted.blue - got.blue);
            }
        // The sum covers red, green and blue but not alpha, hence the 3. The division drops the
        // fraction: a 2x1 picture with a sum of 17 gives 17 / 6 = 2, which passes a limit of 3.
        // The comparison is strict, so a limit of 0 cannot pass.
        EXPECT_LT(difference / (long(picture.width()) * picture.height() * 3), meanDifference);
        break;
    }
    case DrawnAs::BlackAndWhite: {
        const ScratchFolder folder;
        const auto mono = folder / "mono.png";
        // Only this case reads the source file; the picture passed in serves just for its size.
        judge(convertProgram(), {source.string(), "-monochrome", mono.string()});
        EXPECT_EQ(drawn, decodeWithMagick(mono).toRgba8());
        break;
    }
    }
}

std::string convertProgram()
{
    return std::filesystem::exists("/usr/bin/convert-im6.q16") ? "/usr/bin/convert-im6.q16"
                                                               : "/usr/bin/convert";
}

ByteBuffer judge(const std::string& program, const std::vector<std::string>& arguments, Bytes input)
{
    ChildRequest request{program, arguments};
    if (!input.empty())
        request.input = ByteBuffer(input.begin(), input.end());
    request.timeLimit = std::chrono::seconds(120);
    auto outcome = runChildChecked(request);
    EXPECT_TRUE(outcome) << (outcome ? std::string() : outcome.message());
    // The empty buffer stands for a failure already recorded above.
    return outcome ? std::move(*outcome) : ByteBuffer{};
}

Raster decodeWithMagick(const std::filesystem::path& file)
{
    // The suffix [0] picks the first frame; otherwise a file of several frames would print several
    // sizes and run their pixels together.
    const ByteBuffer size
        = judge(convertProgram(), {file.string() + "[0]", "-format", "%w %h", "info:"});
    std::istringstream words{std::string(asText(asBytes(size)))};
    int width = 0;
    int height = 0;
    words >> width >> height;
    const ByteBuffer pixels
        = judge(convertProgram(), {file.string() + "[0]", "-depth", "8", "rgba:-"});
    auto picture = Raster::create(width, height, PixelKind::Rgba8);
    // Raw RGBA has no header, so 3x2 pixels must come to exactly 24 bytes. Checking this first
    // keeps the copy below within both buffers.
    if (!picture || pixels.size() != picture->samples().size()) {
        ADD_FAILURE() << "ImageMagick could not decode " << file;
        return {};
    }
    std::memcpy(picture->samples().data(), pixels.data(), pixels.size());
    return std::move(*picture);
}

Raster testPicture(int width, int height, PixelKind kind)
{
    Raster picture = Raster::create(width, height, kind).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red grows to the right and green downwards: at width 5 red runs 0, 63, 127, 191,
            // 255. The lower bound of 1 avoids a division by zero for a single column or row.
            // Alpha varies for Rgba8 only.
            const Rgba colour{uint8_t(x * 255 / std::max(width - 1, 1)),
                uint8_t(y * 255 / std::max(height - 1, 1)), uint8_t((x + y) % 7 * 36),
                uint8_t(kind == PixelKind::Rgba8 ? (x * 7 + y) % 256 : 255)};
            if (kind == PixelKind::Bit)
                picture.row(y)[size_t(x)] = uint8_t((x / 3 + y / 2) % 2);
            else
                picture.setPixel(x, y, colour);
        }
    return picture;
}

std::string caseName(std::string_view text)
{
    const auto isWordLetter = [](char letter) {
        const auto byte = static_cast<unsigned char>(letter);
        return byte < 0x80 && std::isalnum(byte);
    };
    std::string name;
    for (size_t at = 0; at < text.size(); ++at) {
        // A minus counts as a sign only before a digit and not after a letter or digit: "-5 dB"
        // becomes minus5_dB, but "10-20" becomes 10_20. Different texts can still give one name,
        // as "a b" and "a_b" do, and GoogleTest wants them unique within a table.
        const bool negative = text[at] == '-' && at + 1 < text.size()
            && std::isdigit(static_cast<unsigned char>(text[at + 1]))
            && (at == 0 || !isWordLetter(text[at - 1]));
        if (negative)
            name += "minus"; // a negative number keeps its sign
        else if (isWordLetter(text[at]))
            name += text[at];
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "Empty" : name;
}

std::string kindName(PixelKind kind)
{
    switch (kind) {
    case PixelKind::Bit:
        return "Bit";
    case PixelKind::Gray8:
        return "Gray8";
    case PixelKind::Gray16:
        return "Gray16";
    case PixelKind::Indexed8:
        return "Indexed8";
    case PixelKind::Rgb8:
        return "Rgb8";
    case PixelKind::Rgba8:
        return "Rgba8";
    case PixelKind::Rgb16:
        return "Rgb16";
    case PixelKind::Rgba16:
        return "Rgba16";
    }
    return "Unknown";
}

} // namespace zel::test
