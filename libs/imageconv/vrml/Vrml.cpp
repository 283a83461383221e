/*
 * Writes a raster as the text of a VRML pixel texture, and decodes raw YUV samples into RGB
 * rasters. The two YUV layouts, interleaved pairs and separate planes, share the same 16.16
 * fixed-point conversion, with toByte clamping each sum to a byte. readVpb only finds the size in
 * its header and hands the rest to readYuv.
 */
#include "imageconv/vrml/Vrml.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zel::imageconv::vrml {

// Only the first letter after the dash counts, and the first argument that is not a switch ends
// the scan. Values are consumed along with their switch so that they do not end it. A switch with
// too few values after it changes nothing, and text that is not hexadecimal reads as 0.
TextureOptions optionsFrom(const std::vector<std::string>& arguments)
{
    TextureOptions options;
    const auto hexadecimal
        = [](const std::string& text) { return uint32_t(std::strtoul(text.c_str(), nullptr, 16)); };
    for (size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument.size() < 2 || argument[0] != '-')
            break;
        const char letter = argument[1];
        if (letter == 'l') {
            options.leadingZeros = true;
        } else if (letter == 'd' && index + 1 < arguments.size()) {
            options.defaultAlpha = hexadecimal(arguments[++index]);
        } else if (letter == 't' && index + 2 < arguments.size()) {
            options.transparentColour = hexadecimal(arguments[++index]);
            options.transparentAlpha = hexadecimal(arguments[++index]);
        }
    }
    return options;
}

Result<ByteBuffer> writeTexture(const Raster& picture, const TextureOptions& options, bool header)
{
    const bool grey = picture.kind() == PixelKind::Gray8 || picture.kind() == PixelKind::Gray16;
    std::string out;
    if (header)
        out += "#VRML V2.0 utf8\nGroup {\nchildren [\nShape {\nappearance Appearance {\nmaterial "
               "Material {\n"
               "diffuseColor 1 0 0\n}\n";
    out += "texture PixelTexture {\n  image " + std::to_string(picture.width()) + " "
        + std::to_string(picture.height()) + (grey ? " 2\n" : " 4\n");
    char text[32];
    size_t written = 0;
    const size_t perLine = grey ? 8 : 6;
    // VRML images start at the lower left, so the rows go out from the bottom up.
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            const uint32_t value = grey
                ? colour.green
                : uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
            // The colour to match is a grey level for grey pictures and 0xRRGGBB for others. With
            // the default options black matches and gets alpha 0.
            const uint32_t alpha = value == options.transparentColour ? options.transparentAlpha
                                                                      : options.defaultAlpha;
            if (grey)
                std::snprintf(text, sizeof text, options.leadingZeros ? "0x%2.2x" : "0x%x", value);
            else
                std::snprintf(text, sizeof text, options.leadingZeros ? "0x%6.6x" : "0x%x", value);
            out += text;
            // Alpha always takes two digits, as it forms the low byte of the number begun above:
            // green with alpha FF is 0xff00ff, or 0x00ff00ff with leading zeros, the same value.
            std::snprintf(text, sizeof text, "%2.2x ", alpha & 0xFF);
            out += text;
            // The count runs on across rows, so text lines do not line up with picture rows.
            if (++written % perLine == 0)
                out += '\n';
        }
    out += "}\n";
    // Closes, in order, the Appearance, the Shape, the list of children and the Group opened by
    // the header.
    if (header)
        out += "}\ngeometry Box { }\n}\n]\n}\n";
    return toBuffer(out);
}

namespace {

// Takes a sum scaled by 65536 and drops the fraction. Negative sums are caught before the shift
// and give 0.
uint8_t toByte(int64_t sum)
{
    if (sum > 0xFFFFFF)
        return 255;
    if (sum < 0x10000)
        return 0;
    return uint8_t(sum >> 16);
}

} // namespace

Result<Raster> readYuv(Bytes samples, int width, int height)
{
    auto created = Raster::create(width, height, PixelKind::Rgb8);
    if (!created)
        return created;
    if (samples.empty())
        return fail("the YUV picture holds no samples");
    Raster picture = std::move(*created);
    // A row of n pixels takes 2n bytes: with an odd width the last pair holds U and Y0 alone, and
    // its pixel has no colour difference in red.
    const size_t rowBytes = 2 * size_t(width);
    for (int y = 0; y < height; ++y) {
        auto row = picture.row(y);
        // Each row starts at its own offset; the clamp keeps that offset within the samples when
        // they end early.
        ByteReader in(samples.subspan(std::min(samples.size(), size_t(y) * rowBytes)));
        for (int x = 0; x < width; x += 2) {
            const bool whole = x + 1 < width;
            const int u = in.u8() - 128;
            // Studio-range luma has black at 16, so lower samples count as black.
            const int luma0 = std::max(in.u8() - 16, 0);
            const int v = whole ? in.u8() - 128 : 0;
            const int luma1 = whole ? std::max(in.u8() - 16, 0) : 0;
            for (int pixel = 0; pixel < 2 && x + pixel < width; ++pixel) {
                const int64_t luma = int64_t(76310) * (pixel ? luma1 : luma0);
                // For U 90, Y 81, V 240 the red sum is 65 * 76310 + 112 * 104635 = 16679270, which
                // gives 254; green and blue fall below 0x10000 and give 0.
                row[size_t(x + pixel) * 3] = toByte(luma + 104635 * v);
                row[size_t(x + pixel) * 3 + 1] = toByte(luma - 53294 * v - 25690 * u);
                row[size_t(x + pixel) * 3 + 2] = toByte(luma + 132278 * u);
            }
        }
    }
    return picture;
}

Result<Raster> readYuvPlanes(Bytes samples, int width, int height)
{
    auto created = Raster::create(width, height, PixelKind::Rgb8);
    if (!created)
        return created;
    const size_t lumaBytes = size_t(width) * size_t(height);
    // Halves are rounded up so that an odd last column or row has its own chroma sample: 5 x 3
    // pixels need 15 + 2 * 6 = 27 bytes.
    const size_t chromaWidth = (size_t(width) + 1) / 2;
    const size_t chromaBytes = chromaWidth * ((size_t(height) + 1) / 2);
    // This check covers every index used below, since sample does no checking itself. Extra bytes
    // are ignored.
    if (samples.size() < lumaBytes + 2 * chromaBytes)
        return fail("the YUV file holds " + std::to_string(samples.size()) + " bytes, fewer than "
            + std::to_string(lumaBytes + 2 * chromaBytes) + " for 4:2:0 planes of "
            + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    Raster picture = std::move(*created);
    const auto sample = [&](size_t at) { return int(uint8_t(samples[at])); };
    constexpr int64_t half = 0x8000; // rounds to the nearest level
    for (int y = 0; y < height; ++y) {
        auto row = picture.row(y);
        for (int x = 0; x < width; ++x) {
            const size_t chroma = size_t(y / 2) * chromaWidth + size_t(x / 2);
            const int u = sample(lumaBytes + chroma) - 128;
            const int v = sample(lumaBytes + chromaBytes + chroma) - 128;
            // One luma sum serves all three channels, so adding half here rounds each of them: the
            // red sum 16679270 gives 255 here but 254 in readYuv.
            const int64_t luma
                = int64_t(76310) * std::max(sample(size_t(y) * size_t(width) + size_t(x)) - 16, 0)
                + half;
            row[size_t(x) * 3] = toByte(luma + 104635 * v);
            row[size_t(x) * 3 + 1] = toByte(luma - 53294 * v - 25690 * u);
            row[size_t(x) * 3 + 2] = toByte(luma + 132278 * u);
        }
    }
    return picture;
}

Result<Raster> readVpb(Bytes file)
{
    ByteReader in(file);
    in.seek(35);
    const int width = in.u16be();
    const int height = in.u16be();
    // A file of exactly 1024 bytes is refused too, as it has no samples after the header.
    if (!in.ok() || file.size() <= 1024)
        return fail("the VPB file ends inside its header");
    return readYuv(file.subspan(1024), width, height);
}

} // namespace zel::imageconv::vrml
