#include "convert/PngWriter.h"

#include "base/SpareBuffer.h"
#include "base/Text.h"
#include "convert/PngRows.h"

#include "magick/Operations.h"
#include "magick/Profiles.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <optional>

namespace zel::convert {

namespace {

constexpr uint32_t key(Rgba colour)
{
    return uint32_t(colour.red) | uint32_t(colour.green) << 8 | uint32_t(colour.blue) << 16
        | uint32_t(colour.alpha) << 24;
}

// The distinct colours of a picture, counted only as far as a palette can hold them: a
// photograph stops after a few hundred pixels.
class ColourSet
{
public:
    static constexpr size_t limit = 256;

    // False once there are more colours than a palette holds.
    bool add(uint32_t colour)
    {
        size_t slot = (colour * 2654435761U) >> (32 - bits);
        while (used_[slot]) {
            if (slots_[slot] == colour)
                return true;
            slot = (slot + 1) & (slots_.size() - 1);
        }
        if (colours_.size() == limit)
            return false;
        used_[slot] = true;
        slots_[slot] = colour;
        colours_.push_back(colour);
        return true;
    }

    // The palette index of a colour that was added.
    uint8_t indexOf(uint32_t colour) const
    {
        size_t slot = (colour * 2654435761U) >> (32 - bits);
        while (slots_[slot] != colour)
            slot = (slot + 1) & (slots_.size() - 1);
        return index_[slot];
    }

    // Puts the colours that are not opaque first, so that the transparency chunk stays short.
    std::vector<uint32_t>& ordered()
    {
        std::stable_partition(
            colours_.begin(), colours_.end(), [](uint32_t c) { return c >> 24 != 255; });
        for (size_t index = 0; index < colours_.size(); ++index) {
            size_t slot = (colours_[index] * 2654435761U) >> (32 - bits);
            while (slots_[slot] != colours_[index])
                slot = (slot + 1) & (slots_.size() - 1);
            index_[slot] = uint8_t(index);
        }
        return colours_;
    }

private:
    static constexpr int bits = 10;
    std::array<uint32_t, 1 << bits> slots_{};
    std::array<bool, 1 << bits> used_{};
    std::array<uint8_t, 1 << bits> index_{};
    std::vector<uint32_t> colours_;
};

// What the pixels hold, as far as the choice of layout needs it.
struct Survey
{
    bool grey = true;
    bool alpha = false;
    bool fitsPalette = true;
    ColourSet colours;
};

Rgba pixelAt(const uint8_t* samples, int channels)
{
    return {samples[0], samples[1], samples[2], channels == 4 ? samples[3] : uint8_t(255)};
}

void survey(const Raster& picture, Survey& found)
{
    const int channels = picture.channels();
    const std::span<const uint8_t> samples = picture.samples();
    for (size_t at = 0; at < samples.size(); at += size_t(channels)) {
        const Rgba colour = pixelAt(samples.data() + at, channels);
        found.grey = found.grey && colour.red == colour.green && colour.green == colour.blue;
        found.alpha = found.alpha || colour.alpha != 255;
        if (found.fitsPalette)
            found.fitsPalette = found.colours.add(key(colour));
        if (!found.fitsPalette && !found.grey && (found.alpha || channels == 3))
            return; // nothing more can change the layout
    }
}

// The fewest bits a grey sample needs, when every level of the picture is one of that depth's.
int greyDepth(std::span<const uint32_t> colours, bool fitsPalette)
{
    if (!fitsPalette)
        return 8;
    for (int depth : {1, 2, 4}) {
        const int step = 255 / ((1 << depth) - 1);
        bool exact = true;
        for (uint32_t colour : colours)
            exact = exact && (colour & 0xff) % step == 0;
        if (exact)
            return depth;
    }
    return 8;
}

int paletteDepth(size_t count)
{
    return count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
}

// Everything libpng is told, prepared beforehand so that its error path unwinds nothing.
struct Plan
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    int interlace = PNG_INTERLACE_NONE;
    int level = 7;
    int strategy = Z_DEFAULT_STRATEGY;
    int filters = PNG_ALL_FILTERS;
    bool bare = false;
    std::vector<png_color> palette;
    std::vector<png_byte> transparency;
    std::vector<png_bytep> rows;
    std::optional<std::pair<png_uint_32, png_uint_32>> perMetre;
    ByteBuffer icc;
    ByteBuffer exif;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::string> compressed; // names of the texts to compress
    std::vector<png_text> textChunks;
};

void appendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<ByteBuffer*>(png_get_io_ptr(png));
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    out->insert(out->end(), bytes, bytes + length);
}

void flushNothing(png_structp) { }

void ignoreWarning(png_structp, png_const_charp) { }

// How the rows are laid, packed, filtered and compressed.
PngRowsLayout rowsLayout(const Plan& plan)
{
    const int samples = plan.colourType == PNG_COLOR_TYPE_RGB ? 3
        : plan.colourType == PNG_COLOR_TYPE_RGB_ALPHA         ? 4
        : plan.colourType == PNG_COLOR_TYPE_GRAY_ALPHA        ? 2
                                                              : 1;
    return {.width = plan.width,
        .samples = samples,
        .depth = plan.depth,
        .interlaced = plan.interlace == PNG_INTERLACE_ADAM7,
        .filters = unsigned(plan.filters),
        .level = plan.level,
        .strategy = plan.strategy == Z_HUFFMAN_ONLY ? PngStrategy::HuffmanOnly
            : plan.strategy == Z_RLE                ? PngStrategy::RunLength
                                                    : PngStrategy::Default};
}

// The only function that calls libpng; it returns false when libpng gave up. libpng writes the
// chunks before the pixels; their data chunk is filtered and compressed here.
bool encode(png_structp png, png_infop info, Plan& plan, ByteBuffer& out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_benign_errors(png, 1);
    png_set_IHDR(png, info, plan.width, plan.height, plan.depth, plan.colourType, plan.interlace,
        PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (!plan.palette.empty())
        png_set_PLTE(png, info, plan.palette.data(), int(plan.palette.size()));
    if (!plan.transparency.empty())
        png_set_tRNS(png, info, plan.transparency.data(), int(plan.transparency.size()), nullptr);
    if (!plan.bare) {
        if (!plan.icc.empty()) {
            png_set_iCCP(png, info, "icc", PNG_COMPRESSION_TYPE_BASE,
                reinterpret_cast<png_const_bytep>(plan.icc.data()), png_uint_32(plan.icc.size()));
        } else {
            // Pictures without a profile are in sRGB.
            png_set_gAMA_fixed(png, info, 45455);
            png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
        }
        if (plan.palette.empty()) {
            png_color_16 white{};
            const png_uint_16 top = png_uint_16((1U << plan.depth) - 1);
            white.red = white.green = white.blue = white.gray = top;
            png_set_bKGD(png, info, &white);
        }
        if (plan.perMetre)
            png_set_pHYs(
                png, info, plan.perMetre->first, plan.perMetre->second, PNG_RESOLUTION_METER);
        if (!plan.exif.empty())
            png_set_eXIf_1(png, info, png_uint_32(plan.exif.size()),
                reinterpret_cast<png_bytep>(plan.exif.data()));
        if (!plan.textChunks.empty())
            png_set_text(png, info, plan.textChunks.data(), int(plan.textChunks.size()));
    }
    png_write_info(png, info);
    if (!appendImageData(plan.rows, rowsLayout(plan), out))
        return false;
    // Every chunk went before the pixels, so none follows them.
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return true;
}

void addTexts(Plan& plan)
{
    for (auto& [name, value] : plan.texts) {
        png_text chunk{};
        // A plain text chunk holds Latin-1: a text of other characters than ASCII goes as UTF-8
        // into an international one, and so does XMP. Bytes that are no UTF-8 stay as they are.
        const bool ascii = std::ranges::all_of(value, [](char c) { return uint8_t(c) < 0x80; });
        const bool international = name == "XML:com.adobe.xmp" || (!ascii && isValidUtf8(value));
        const bool compress = std::ranges::find(plan.compressed, name) != plan.compressed.end();
        chunk.compression = international
            ? (compress ? PNG_ITXT_COMPRESSION_zTXt : PNG_ITXT_COMPRESSION_NONE)
            : (compress ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE);
        chunk.key = name.data();
        chunk.text = value.data();
        chunk.text_length = international ? 0 : value.size();
        chunk.itxt_length = international ? value.size() : 0;
        plan.textChunks.push_back(chunk);
    }
}

// The compression level, zlib strategy and row filters of a PNG quality (tens and units).
void setCompression(Plan& plan, int quality, bool fewBits)
{
    quality = quality > 0 ? std::min(quality, 99) : 75;
    plan.level = quality / 10;
    const int filter = quality % 10;
    constexpr std::array single{
        PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    if (plan.level == 0) {
        // The fastest: Huffman codes alone.
        plan.level = 1;
        plan.strategy = Z_HUFFMAN_ONLY;
    }
    if (filter <= 4)
        plan.filters = single[size_t(filter)];
    else if (filter == 9) {
        plan.filters = PNG_FILTER_NONE;
        plan.strategy = Z_DEFAULT_STRATEGY;
    } else {
        if (filter == 8 && plan.strategy != Z_HUFFMAN_ONLY)
            plan.strategy = Z_RLE;
        // A palette or samples of fewer than 8 bits compress better unfiltered.
        plan.filters = fewBits ? PNG_FILTER_NONE : PNG_ALL_FILTERS;
    }
}

// The texts of the picture, with those of the options in the place of the same names.
std::vector<std::pair<std::string, std::string>> textsFor(
    const magick::Image& picture, const PngEncoding& encoding)
{
    auto texts = magick::textsOf(picture);
    for (const auto& [name, value] : encoding.texts) {
        std::erase_if(texts, [&](const auto& text) { return text.first == name; });
        texts.emplace_back(name, value);
    }
    std::erase_if(texts, [](const auto& text) {
        return text.first.empty() || text.first.size() > 79 || text.second.empty();
    });
    return texts;
}

void addMetadata(Plan& plan, const magick::Image& picture, const PngEncoding& encoding)
{
    plan.bare = encoding.bare;
    if (plan.bare)
        return;
    if (magick::resolutionHasUnits(picture)) {
        const auto [x, y] = magick::resolutionOf(picture); // dots per inch
        if (x > 0 && y > 0)
            plan.perMetre = std::pair{png_uint_32(x / 0.0254 + 0.5), png_uint_32(y / 0.0254 + 0.5)};
    }
    if (auto icc = magick::profileOf(picture, "icc"))
        plan.icc = std::move(*icc);
    if (auto exif = magick::profileOf(picture, "exif")) {
        // The file keeps the TIFF structure without the marker's "Exif" name.
        const std::string_view marker("Exif\0\0", 6);
        if (exif->size() >= 6 && std::memcmp(exif->data(), marker.data(), 6) == 0)
            exif->erase(exif->begin(), exif->begin() + 6);
        plan.exif = std::move(*exif);
    }
    plan.texts = textsFor(picture, encoding);
    if (encoding.compressTexts)
        for (const auto& text : encoding.texts)
            plan.compressed.push_back(text.first);
    if (auto xmp = magick::profileOf(picture, "xmp"))
        plan.texts.emplace_back("XML:com.adobe.xmp", std::string(asText(asBytes(*xmp))));
    addTexts(plan);
}

// Fills the rows in the layout chosen; `packed` holds samples that were converted.
void layRows(Plan& plan, const Raster& picture, ColourSet& colours, std::vector<uint8_t>& packed)
{
    const int channels = picture.channels();
    const bool direct = (plan.colourType == PNG_COLOR_TYPE_RGB && channels == 3)
        || (plan.colourType == PNG_COLOR_TYPE_RGB_ALPHA && channels == 4);
    plan.rows.resize(plan.height);
    if (direct) {
        for (png_uint_32 y = 0; y < plan.height; ++y)
            plan.rows[y] = const_cast<png_bytep>(picture.row(int(y)).data());
        return;
    }
    // Samples of fewer than 8 bits are laid one a byte here and packed as they are compressed.
    const int out = plan.colourType == PNG_COLOR_TYPE_RGB ? 3
        : plan.colourType == PNG_COLOR_TYPE_RGB_ALPHA     ? 4
        : plan.colourType == PNG_COLOR_TYPE_GRAY_ALPHA    ? 2
                                                          : 1;
    const size_t rowBytes = size_t(plan.width) * size_t(out);
    packed.resize(rowBytes * plan.height);
    const int shift = 8 - plan.depth;
    for (png_uint_32 y = 0; y < plan.height; ++y) {
        const uint8_t* in = picture.row(int(y)).data();
        uint8_t* row = packed.data() + rowBytes * y;
        plan.rows[y] = row;
        for (png_uint_32 x = 0; x < plan.width; ++x, in += channels) {
            const Rgba colour = pixelAt(in, channels);
            switch (plan.colourType) {
            case PNG_COLOR_TYPE_PALETTE:
                row[x] = colours.indexOf(key(colour));
                break;
            case PNG_COLOR_TYPE_GRAY:
                row[x] = uint8_t(colour.red >> shift);
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                row[2 * x] = colour.red;
                row[2 * x + 1] = colour.alpha;
                break;
            case PNG_COLOR_TYPE_RGB:
                std::memcpy(row + 3 * x, in, 3);
                break;
            default:
                std::memcpy(row + 4 * x, &colour, 4);
                break;
            }
        }
    }
}

// The layout of 16-bit samples: grey when every pixel is, alpha when some pixel is not opaque.
void chooseDeepLayout(Plan& plan, const Raster& picture)
{
    const int channels = picture.channels();
    bool grey = true;
    bool alpha = false;
    for (int y = 0; y < picture.height() && (grey || (channels == 4 && !alpha)); ++y) {
        const auto* in = reinterpret_cast<const uint16_t*>(picture.row(y).data());
        for (int x = 0; x < picture.width(); ++x, in += channels) {
            grey = grey && in[0] == in[1] && in[1] == in[2];
            alpha = alpha || (channels == 4 && in[3] != 65535);
        }
    }
    plan.depth = 16;
    plan.colourType = grey ? (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                           : (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
}

// Fills the rows of 16-bit samples, high byte first. Samples that keep their places are turned
// in the picture's own memory; `packed` holds the others.
void layDeepRows(Plan& plan, Raster& picture, std::vector<uint8_t>& packed)
{
    const int channels = picture.channels();
    const int out = plan.colourType == PNG_COLOR_TYPE_RGB ? 3
        : plan.colourType == PNG_COLOR_TYPE_RGB_ALPHA     ? 4
        : plan.colourType == PNG_COLOR_TYPE_GRAY_ALPHA    ? 2
                                                          : 1;
    // Grey is the first sample of each pixel, and alpha its fourth.
    const std::array<int, 4> from = out == 2 ? std::array{0, 3, 0, 0} : std::array{0, 1, 2, 3};
    const bool direct = out == channels;
    const size_t rowBytes = size_t(plan.width) * size_t(out) * 2;
    if (!direct)
        packed.resize(rowBytes * plan.height);
    plan.rows.resize(plan.height);
    for (png_uint_32 y = 0; y < plan.height; ++y) {
        uint8_t* samples = picture.row(int(y)).data();
        uint8_t* row = direct ? samples : packed.data() + rowBytes * y;
        plan.rows[y] = row;
        for (png_uint_32 x = 0; x < plan.width; ++x) {
            const uint8_t* in = samples + size_t(x) * size_t(channels) * 2;
            uint8_t* at = row + size_t(x) * size_t(out) * 2;
            for (int sample = 0; sample < out; ++sample) {
                uint16_t value = 0;
                std::memcpy(&value, in + 2 * from[size_t(sample)], 2);
                at[2 * sample] = uint8_t(value >> 8);
                at[2 * sample + 1] = uint8_t(value);
            }
        }
    }
}

// Chooses the layout of the file from what the pixels hold and what the options ask.
void chooseLayout(Plan& plan, PngKind kind, Survey& found)
{
    if (kind == PngKind::Rgb || kind == PngKind::Rgba) {
        plan.colourType = kind == PngKind::Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
        return;
    }
    if (kind == PngKind::Smallest && found.grey && !found.alpha) {
        plan.colourType = PNG_COLOR_TYPE_GRAY;
        plan.depth = greyDepth(found.colours.ordered(), found.fitsPalette);
        return;
    }
    if (found.fitsPalette) {
        const auto& colours = found.colours.ordered();
        plan.colourType = PNG_COLOR_TYPE_PALETTE;
        plan.depth = paletteDepth(colours.size());
        for (uint32_t colour : colours) {
            plan.palette.push_back(
                {png_byte(colour), png_byte(colour >> 8), png_byte(colour >> 16)});
            if (colour >> 24 != 255)
                plan.transparency.push_back(png_byte(colour >> 24));
        }
        return;
    }
    plan.colourType = found.grey ? (found.alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                                 : (found.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
}

} // namespace

Result<ByteBuffer> writePng(const magick::Image& picture, const PngEncoding& encoding)
{
    if (picture.empty())
        return fail("the picture is empty");
    auto turned = magick::inSrgb(picture);
    if (!turned)
        return fail(turned.error());
    const magick::Image& inSrgb = turned->empty() ? picture : *turned;
    // Fewer colours, or a palette of a picture that has more than it holds.
    int colours = encoding.colours;
    if (encoding.kind == PngKind::Palette && (colours <= 0 || colours > 256)) {
        auto count = magick::colourCount(inSrgb);
        colours = count && *count > 256 ? 256 : 0;
    }
    magick::Image reduced;
    if (colours > 0) {
        auto done = magick::withOptions(
            inSrgb, std::vector<std::string>{"-colors", std::to_string(colours)});
        if (!done)
            return fail("the colours cannot be reduced: " + done.message());
        reduced = std::move(*done);
    }
    const magick::Image& source = reduced.empty() ? inSrgb : reduced;
    // 16 bits a sample only in the layout the options leave to the picture.
    const bool deep = encoding.deep && encoding.kind == PngKind::Smallest && colours == 0;
    const bool alpha = source.hasAlpha();
    auto pixels = source.toRaster(deep ? (alpha ? PixelKind::Rgba16 : PixelKind::Rgb16)
                                       : (alpha ? PixelKind::Rgba8 : PixelKind::Rgb8));
    if (!pixels)
        return fail(pixels.error());
    Plan plan;
    plan.width = png_uint_32(pixels->width());
    plan.height = png_uint_32(pixels->height());
    Survey found;
    if (deep)
        chooseDeepLayout(plan, *pixels);
    else {
        if (encoding.kind == PngKind::Smallest || encoding.kind == PngKind::Palette)
            survey(*pixels, found);
        chooseLayout(plan, encoding.kind, found);
    }
    plan.interlace = encoding.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
    setCompression(
        plan, encoding.quality, plan.colourType == PNG_COLOR_TYPE_PALETTE || plan.depth < 8);
    addMetadata(plan, source, encoding);
    if (!turned->empty())
        plan.icc.clear(); // the profile of the colour space the picture was in
    std::vector<uint8_t> packed;
    if (deep)
        layDeepRows(plan, *pixels, packed);
    else
        layRows(plan, *pixels, found.colours, packed);

    png_structp png
        = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail("not enough memory to write the PNG file");
    }
    ByteBuffer out = takeSpareBuffer();
    const bool done = encode(png, info, plan, out);
    png_destroy_write_struct(&png, &info);
    if (!done)
        return fail("the PNG file cannot be written");
    return out;
}

} // namespace zel::convert
