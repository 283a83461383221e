/*
 * Turns a picture into a lossless JPEG-LS file in memory. encode takes 16-bit samples interleaved
 * pixel by pixel, writes the marker segments and then hands the coder one line of one component at
 * a time. write brings a Raster into that form, and writeFromPnm does the same for a PNM file,
 * first taking its samples back to the file's own maximum value where needed. A failure comes back
 * as the error of the Result, without a partial file.
 */
#include "imageconv/jpegls/JpegLs.h"
#include "imageconv/jpegls/JpegLsCoder.h"
#include "imageconv/pnm/Pnm.h"

#include <algorithm>
#include <cstring>

namespace zel::imageconv::jpegls {

namespace {

void putMarker(ByteBuffer& out, uint8_t code)
{
    out.push_back(std::byte(0xFF));
    out.push_back(std::byte(code));
}

} // namespace

// Segments go out in a fixed order: start, frame header, optional parameters, scan header, coded
// lines, end. image.samples must already hold width x height x components values, since their
// number is not checked here.
Result<ByteBuffer> encode(const Image& image)
{
    if (image.width < 1 || image.height < 1 || image.width > 65535 || image.height > 65535)
        return fail("JPEG-LS holds pictures of 1 to 65535 pixels a side, not "
            + std::to_string(image.width) + " x " + std::to_string(image.height));
    if (image.components < 1 || image.components > 4)
        return fail("JPEG-LS pictures of " + std::to_string(image.components)
            + " components are not written");
    CodingParameters parameters;
    parameters.maxval = image.maxval;
    auto created = Coder::create(parameters, image.components);
    if (!created)
        return fail(created.error());
    Coder& coder = *created;
    // The smallest number of bits that holds maxval, but at least 2: 255 gives 8, 256 gives 9 and
    // 1 gives 2.
    int precision = 2;
    while ((1 << precision) < image.maxval + 1)
        ++precision;

    ByteBuffer out;
    putMarker(out, 0xD8);
    putMarker(out, 0xF7);
    // A segment's length counts its own two bytes but not the marker: with three components it is
    // 2 + 1 + 2 + 2 + 1 + 3 x 3 = 17.
    appendU16be(out, 3 * image.components + 8);
    out.push_back(std::byte(precision));
    appendU16be(out, image.height);
    appendU16be(out, image.width);
    out.push_back(std::byte(image.components));
    for (int component = 1; component <= image.components; ++component) {
        out.push_back(std::byte(component));
        // One sample for each pixel in both directions, so no component is subsampled. The number
        // written before it has to appear again in the scan header.
        out.push_back(std::byte(0x11));
        out.push_back(std::byte(0));
    }
    // Thresholds other than the defaults of a maximum value below 255 must be written.
    if (image.maxval != (1 << precision) - 1) {
        // A maxval of 1023 fills its 10 bits and skips this segment; 1000 also takes 10 bits but
        // is not 1023, so it is written. The 0 is the same NEAR value as in the scan header.
        const auto thresholds = defaultThresholds(image.maxval, 0);
        putMarker(out, 0xF8);
        // Two length bytes, one for the kind of parameters, two for maxval, six for the three
        // thresholds and two for the reset value make 13.
        appendU16be(out, 13);
        out.push_back(std::byte(1));
        appendU16be(out, image.maxval);
        for (const int threshold : thresholds)
            appendU16be(out, threshold);
        appendU16be(out, 64);
    }
    putMarker(out, 0xDA);
    appendU16be(out, 2 * image.components + 6);
    out.push_back(std::byte(image.components));
    for (int component = 1; component <= image.components; ++component) {
        out.push_back(std::byte(component));
        out.push_back(std::byte(0));
    }
    out.push_back(std::byte(0)); // NEAR
    out.push_back(std::byte(image.components > 1 ? 1 : 0)); // line interleaved
    out.push_back(std::byte(0)); // point transform

    // The header moves into the bit output, so that the coded lines are appended straight behind
    // it; the swap after the loop takes the whole file back.
    BitOutput bits;
    bits.bytes().swap(out);
    const size_t channels = size_t(image.components);
    // One line for each component, with a spare slot at either end; the pixels sit in slots 1 to
    // width. The zeroes serve as the line above the first row.
    std::vector<std::vector<uint16_t>> previous(
        channels, std::vector<uint16_t>(size_t(image.width) + 2));
    std::vector<std::vector<uint16_t>> current = previous;
    for (int y = 0; y < image.height; ++y) {
        const uint16_t* row = image.samples.data() + size_t(y) * size_t(image.width) * channels;
        // The lines of one row are coded component after component before the next row starts,
        // which is the interleaving that the scan header announces.
        for (size_t component = 0; component < channels; ++component) {
            uint16_t* line = current[component].data();
            for (int x = 0; x < image.width; ++x)
                line[x + 1] = row[size_t(x) * channels + component];
            coder.encodeLine(bits, previous[component].data(), line, image.width, int(component));
            // The line just coded becomes the line above for the next row, and the older buffer is
            // refilled without a new allocation.
            std::swap(previous[component], current[component]);
        }
    }
    // Bits short of a whole byte must reach the buffer before it is taken back and the end marker
    // is added.
    bits.flush();
    out.swap(bits.bytes());
    putMarker(out, 0xD9);
    return out;
}

Result<ByteBuffer> write(const Raster& picture)
{
    Image image;
    image.width = picture.width();
    image.height = picture.height();
    const PixelKind kind = picture.kind();
    const bool wide = bytesPerSampleOf(kind) == 2;
    const bool grey
        = kind == PixelKind::Gray8 || kind == PixelKind::Gray16 || kind == PixelKind::Bit;
    const bool alpha = kind == PixelKind::Rgba8 || kind == PixelKind::Rgba16;
    image.components = grey ? 1 : alpha ? 4 : 3;
    image.maxval = wide ? 65535 : 255;
    image.samples.resize(size_t(image.width) * size_t(image.height) * size_t(image.components));
    size_t index = 0;
    // These kinds hold one byte a sample in the order that encode expects, so the copy merely
    // widens them to 16 bits.
    if (kind == PixelKind::Gray8 || kind == PixelKind::Rgb8 || kind == PixelKind::Rgba8) {
        const auto samples = picture.samples();
        std::copy(samples.begin(), samples.end(), image.samples.begin());
        return encode(image);
    }
    for (int y = 0; y < picture.height(); ++y) {
        const auto row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (wide) {
                for (int channel = 0; channel < image.components; ++channel) {
                    uint16_t value;
                    // The offset is in bytes: channel 2 of pixel 2 in a three-channel row is at (2
                    // x 3 + 2) x 2 = 16. memcpy reads the value in the machine's byte order
                    // without needing an aligned address.
                    std::memcpy(&value,
                        row.data() + (size_t(x) * size_t(image.components) + size_t(channel)) * 2,
                        2);
                    image.samples[index++] = value;
                }
                continue;
            }
            const Rgba colour = picture.pixel(x, y);
            if (grey) {
                // A set bit is black and becomes 0; a clear one becomes 255.
                image.samples[index++]
                    = kind == PixelKind::Bit ? (row[size_t(x)] ? 0 : 255) : colour.green;
                continue;
            }
            image.samples[index++] = colour.red;
            image.samples[index++] = colour.green;
            image.samples[index++] = colour.blue;
            if (alpha)
                image.samples[index++] = colour.alpha;
        }
    }
    return encode(image);
}

Result<ByteBuffer> writeFromPnm(Bytes file)
{
    auto pnmFile = pnm::readWithMaxval(file);
    if (!pnmFile)
        return fail(pnmFile.error());
    const Raster& picture = pnmFile->picture;
    const int maxval = pnmFile->maxval;
    const PixelKind kind = picture.kind();
    if (kind == PixelKind::Bit)
        return fail("JPEG-LS needs a PGM, PPM or PAM picture, not a bitmap");
    // Undo the reader's scaling so that the file keeps its own maximum value.
    if (maxval != 255 && maxval != 65535) {
        const uint32_t top = bytesPerSampleOf(kind) == 2 ? 65535 : 255;
        Image image;
        image.width = picture.width();
        image.height = picture.height();
        image.components = picture.channels();
        image.maxval = maxval;
        image.samples.resize(size_t(image.width) * size_t(image.height) * size_t(image.components));
        const auto samples = picture.samples();
        for (size_t index = 0; index < image.samples.size(); ++index) {
            uint32_t value;
            if (top == 65535) {
                uint16_t wideValue;
                std::memcpy(&wideValue, samples.data() + index * 2, 2);
                value = wideValue;
            } else {
                value = samples[index];
            }
            // Adding half of top rounds to the nearest value: with maxval 15 a stored 136 gives
            // (136 x 15 + 127) / 255 = 8. Even 65535 x 65535 plus the half would fit in 32 bits.
            image.samples[index] = uint16_t((value * uint32_t(maxval) + top / 2) / top);
        }
        return encode(image);
    }
    return write(picture);
}

} // namespace zel::imageconv::jpegls
