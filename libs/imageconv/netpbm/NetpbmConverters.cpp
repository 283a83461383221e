// The netpbm conversions that the dispatchers name, each with the kind of picture its program
// accepts.
#include "base/ByteReader.h"
#include "base/ConverterClaims.h"
#include "base/DecodeScope.h"
#include "base/SafeFile.h"
#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/netpbm/Netpbm.h"
#include "imageconv/pnm/Pnm.h"
#include "imageconv/quadtree/Quadtree.h"

#include <algorithm>
#include <bit>

namespace zel::imageconv::netpbm {

namespace {

constexpr PnmForm netpbmForm{false, {}, 255};

// A YUV 4:2:2 file holds two bytes a pixel in rows of 720 pixels.
Result<Raster> readYuv(Bytes file)
{
    constexpr size_t width = 720;
    const size_t height = file.size() / (width * 2);
    if (height == 0)
        return fail("a YUV file holds at least one row of 720 pixels");
    return read("yuvtoppm", file.first(height * width * 2),
        {std::to_string(width), std::to_string(height)});
}

// pktopbm reads a named font file and writes named pictures.
Result<Raster> readPk(Bytes file)
{
    auto folder = WorkFolder::create({}, "zgraphc");
    if (!folder)
        return fail(folder.error());
    const fs::path font = folder->file("font.pk");
    const fs::path picture = folder->file("glyph.pbm");
    if (auto written = writeFileAtomically(font, file); !written)
        return fail(written.error());
    auto output = run("pktopbm", {font.string(), picture.string()}, {});
    if (!output && !isRegularFile(picture))
        return fail(output.error());
    auto bytes = readFile(picture);
    if (!bytes)
        return fail(bytes.error());
    return pnm::read(asBytes(*bytes)).context("pktopbm");
}

// A FITS picture's first stored row is its bottom one, where fitstopnm draws it at the top; its
// other readers draw it in its place.
Result<Raster> readFits(Bytes file)
{
    auto picture = read("fitstopnm", file);
    if (!picture)
        return picture;
    for (int top = 0, bottom = picture->height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(
            picture->row(top).begin(), picture->row(top).end(), picture->row(bottom).begin());
    return picture;
}

// The CMU, MicroDesign and window dump converters trust their headers' sizes.
Result<Raster> readCmuBitmap(Bytes file)
{
    if (auto holds = checkCmuBitmapClaim(file, file.size()); !holds)
        return fail(holds.error());
    return read("cmuwmtopbm", file);
}

Result<Raster> readMicroDesign(Bytes file)
{
    if (auto holds = checkMicroDesignClaim(file); !holds)
        return fail(holds.error());
    return read("mdatopbm", file);
}

// An X window dump of a DirectColor visual that holds no colour map, as ImageMagick writes
// them: its pixels are the masks' values, as a TrueColor visual's are, and the converter would
// look them up in the empty map. It is given as TrueColor, with as many bits a primary as the
// widest mask holds (such files claim the 24 bits of the whole pixel).
Result<Raster> readWindowDump(Bytes file)
{
    if (auto holds = checkWindowDumpClaim(file); !holds)
        return fail(holds.error());
    constexpr size_t visualAt = 13 * 4;
    constexpr size_t bitsPerPrimaryAt = 17 * 4;
    ByteReader in(file);
    in.skip(4);
    const bool bigEndian = in.u32be() == 7;
    auto word = [&](size_t offset) {
        ByteReader at(file);
        at.skip(offset);
        return bigEndian ? at.u32be() : at.u32le();
    };
    constexpr uint32_t directColour = 5;
    constexpr uint32_t trueColour = 4;
    const uint32_t mapped = word(19 * 4);
    if (file.size() < 25 * 4 || word(visualAt) != directColour || mapped != 0)
        return read("xwdtopnm", file);
    uint32_t bits = 0;
    for (size_t mask = 14; mask <= 16; ++mask)
        bits = std::max(bits, uint32_t(std::popcount(word(mask * 4))));
    ByteBuffer fixed(file.begin(), file.end());
    auto put = [&](size_t offset, uint32_t value) {
        for (size_t index = 0; index < 4; ++index) {
            const size_t shift = bigEndian ? 24 - 8 * index : 8 * index;
            fixed[offset + index] = std::byte((value >> shift) & 0xff);
        }
    };
    put(visualAt, trueColour);
    put(bitsPerPrimaryAt, bits);
    return read("xwdtopnm", asBytes(fixed));
}

// A Solitaire Image Recorder file: 16-bit little-endian words, the magic number 0x3A4F, a
// reserved word, the kind (17 grey, 11 colour), the width and the height; the header fills
// 3072 bytes (its last 2048 a table of 256 colours), then the samples follow a byte each, rows
// from the top: a grey picture's, or a colour picture's red, green and blue planes in turn.
// netpbm's sirtopnm starts a word early, inside the header's colour table, and shifts every
// sample by one pixel: the file is read here.
Result<Raster> readSolitaire(Bytes file)
{
    constexpr size_t headerBytes = 3072;
    constexpr uint16_t grey = 17;
    constexpr uint16_t colour = 11;
    ByteReader in(file);
    if (in.u16le() != 0x3A4F)
        return fail("not a Solitaire Image Recorder file");
    in.skip(2);
    const uint16_t kind = in.u16le();
    const int width = in.u16le();
    const int height = in.u16le();
    if (!in.ok() || (kind != grey && kind != colour))
        return fail("the Solitaire file is of kind " + std::to_string(kind)
            + ", neither grey (17) nor colour (11)");
    const size_t planes = kind == colour ? 3 : 1;
    if (auto holds = Raster::checkClaim(width, height,
            file.size() > headerBytes ? file.size() - headerBytes : 0, 1.0 / double(planes));
        !holds)
        return fail(holds.error());
    in.skip(headerBytes - in.position());
    const size_t pixels = size_t(width) * size_t(height);
    const Bytes samples = in.bytes(pixels * planes);
    if (!in.ok())
        return fail("the Solitaire file ends inside its pixels");
    return Raster::create(width, height, kind == colour ? PixelKind::Rgb8 : PixelKind::Gray8)
        .and_then([&](Raster picture) -> Result<Raster> {
            for (int y = 0; y < height; ++y) {
                const std::span<uint8_t> row = picture.row(y);
                for (int x = 0; x < width; ++x)
                    for (size_t plane = 0; plane < planes; ++plane)
                        row[size_t(x) * planes + plane] = uint8_t(
                            samples[plane * pixels + size_t(y) * size_t(width) + size_t(x)]);
            }
            return picture;
        });
}

// An Interleaf picture: the signature 0x89 "OPS", then big-endian words of which the width
// stands at 18, the height at 20 and the bits a pixel (1, 8 or 24) at 22; a header of 32 bytes and,
// for 8 bits, a table of 256 colours of 3 bytes; then every row of each plane, stored whole in
// an even number of bytes. leaftoppm reads a cut file without a word, with black rows, and walks
// the height that the header claims: the file's length is checked here first. (Files of
// netpbm's own writer end a byte before that length.)
Result<Raster> readInterleaf(Bytes file)
{
    ByteReader in(file);
    in.seek(18);
    const int width = in.u16be();
    const int height = in.u16be();
    const int depth = in.u16be();
    if (!in.ok())
        return fail("the Interleaf picture ends inside its header");
    // leaftoppm walks rows of no pixels for as long as the height says.
    if (width == 0 || height == 0)
        return fail("the Interleaf picture has no pixels (" + std::to_string(width) + " x "
            + std::to_string(height) + ")");
    if (depth != 1 && depth != 8 && depth != 24)
        return fail("Interleaf pictures of " + std::to_string(depth) + " bits are not known");
    const size_t header = depth == 8 ? 32 + 768 : 32;
    const size_t planes = depth == 24 ? 3 : 1;
    const size_t rowBytes = depth == 1 ? size_t(width + 15) / 16 * 2 : size_t(width + 1) / 2 * 2;
    // With the byte that netpbm's writer leaves out.
    const size_t data = (file.size() > header ? file.size() - header : 0) + 1;
    if (auto holds = Raster::checkClaim(width, height, data, depth == 1 ? 8 : 1.0 / double(planes));
        !holds)
        return fail(holds.error());
    const size_t needed = size_t(height) * planes * rowBytes;
    if (data < needed)
        DecodeScope::noteDamage("the file ends before its last row (it holds "
            + std::to_string(data) + " of the " + std::to_string(needed) + " bytes of its rows)");
    return read("leaftoppm", file);
}

// netpbm's MRF converter divides by and walks the sizes its header claims: the header is checked
// as our own quadtree reader checks it.
Result<Raster> readMrf(Bytes file)
{
    if (auto holds = quadtree::checkHeader(file); !holds)
        return fail(holds.error());
    return read("mrftopbm", file);
}

// GEM and Lisp Machine bitmaps give their width and height in 16 bits, which their converters
// take as signed: a side past 32767 is refused, as it would be there, before one of them runs
// past its rows.
Status checkSignedSides(Bytes file, size_t at, bool bigEndian)
{
    ByteReader in(file);
    in.skip(at);
    const int64_t width = bigEndian ? int16_t(in.u16be()) : in.s16le();
    const int64_t height = bigEndian ? int16_t(in.u16be()) : in.s16le();
    if (!in.ok())
        return ok(); // the converter says what is wrong
    return Raster::checkSize(width, height);
}

// The GEM header: version, header length, planes, pattern length, the pixel's size and then the
// width and height, 16 bits each, big-endian.
Result<Raster> readGem(Bytes file)
{
    if (auto fits = checkSignedSides(file, 12, true); !fits)
        return fail(fits.error());
    return read("gemtopnm", file);
}

// "This is a BitMap file", then the width and height, 16 bits each, little-endian.
Result<Raster> readLispMachine(Bytes file)
{
    if (ByteReader(file).peekEquals("This is a BitMap file"))
        if (auto fits = checkSignedSides(file, 21, false); !fits)
            return fail(fits.error());
    return read("lispmtopgm", file);
}

} // namespace

#define NETPBM_READER(program)                                                                     \
    const Converter program{                                                                       \
        #program, [](Bytes file) { return read(#program, file); }, nullptr, netpbmForm};
#define NETPBM_WRITER(program, input)                                                              \
    const Converter program{#program, nullptr,                                                     \
        [](const Raster& picture) { return write(#program, picture, Input::input); }};

NETPBM_READER(ddbugtopbm)
const Converter lispmtopgm{"lispmtopgm", readLispMachine, nullptr, netpbmForm};
NETPBM_READER(escp2topbm)
NETPBM_READER(mgrtopbm)
NETPBM_READER(macptopbm)
NETPBM_READER(pfmtopam)
const Converter fitstopnm{"fitstopnm", readFits, nullptr, netpbmForm};
NETPBM_READER(zeisstopnm)
NETPBM_READER(infotopam)
NETPBM_READER(ybmtopbm)
NETPBM_READER(atktopbm)
NETPBM_READER(spctoppm)
NETPBM_READER(sputoppm)
NETPBM_READER(pi3topbm)
NETPBM_READER(brushtopbm)
const Converter mrftopbm{"mrftopbm", readMrf, nullptr, netpbmForm};
NETPBM_READER(qrttoppm)
NETPBM_READER(sldtoppm)
const Converter cmuwmtopbm{"cmuwmtopbm", readCmuBitmap, nullptr, netpbmForm};
const Converter xwdtopnm{"xwdtopnm", readWindowDump, nullptr, netpbmForm};
const Converter sirtopnm{"sirtopnm", readSolitaire, nullptr, netpbmForm};
NETPBM_READER(ximtoppm)
NETPBM_READER(fstopgm)
NETPBM_READER(ilbmtoppm)
NETPBM_READER(imgtoppm)
const Converter gemtopnm{"gemtopnm", readGem, nullptr, netpbmForm};
NETPBM_READER(gouldtoppm)
const Converter leaftoppm{"leaftoppm", readInterleaf, nullptr, netpbmForm};
NETPBM_READER(icontopbm)
const Converter mdatopbm{"mdatopbm", readMicroDesign, nullptr, netpbmForm};
NETPBM_READER(hipstopgm)

const Converter yuvtoppm{"yuvtoppm", readYuv, nullptr, netpbmForm};
const Converter pktopbm{"pktopbm", readPk, nullptr, netpbmForm};

NETPBM_WRITER(pbmtocmuwm, Bitmap)
NETPBM_WRITER(pbmtoepson, Bitmap)
NETPBM_WRITER(pgmtofs, Gray)
NETPBM_WRITER(pbmtomgr, Bitmap)
NETPBM_WRITER(ppmtoneo, SixteenColours)
NETPBM_WRITER(ppmtopi1, SixteenColours)
NETPBM_WRITER(pbmtopi3, Bitmap)
NETPBM_WRITER(ppmtosixel, ManyColours)
NETPBM_WRITER(ppmtospu, Colour)
NETPBM_WRITER(ppmtoyuv, Colour)
NETPBM_WRITER(pnmtoxwd, Any)
NETPBM_WRITER(pbmtomacp, Bitmap)
NETPBM_WRITER(pbmtoatk, Bitmap)
NETPBM_WRITER(ppmtoleaf, Colour)
NETPBM_WRITER(pnmtosir, Any)
NETPBM_WRITER(pbmtomda, Bitmap)

const Converter pbmtonokia{"pbmtonokia", nullptr, [](const Raster& picture) {
                               return write("pbmtonokia", picture, Input::Bitmap, {"-fmt", "NOL"});
                           }};
const Converter pbmtonokia_ngg{
    "pbmtonokia", nullptr, [](const Raster& picture) {
        return write("pbmtonokia", picture, Input::Bitmap, {"-fmt", "NGG"});
    }};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".atk", &atktopbm, &pbmtoatk},
    {".cmu", &cmuwmtopbm, &pbmtocmuwm},
    {".escp", &escp2topbm, nullptr},
    {".ico", &icontopbm, nullptr},
    {".icon", &icontopbm, nullptr},
    {".mac", &macptopbm, &pbmtomacp},
    {".mda", &mdatopbm, &pbmtomda},
    {".mgr", &mgrtopbm, &pbmtomgr},
    {".phs", &escp2topbm, nullptr},
    {".pi3", &pi3topbm, &pbmtopi3},
    {".pnt", &macptopbm, nullptr},
    {".fac", &fstopgm, &pgmtofs},
    {".fs", &fstopgm, nullptr},
    {".fit", &fitstopnm, nullptr},
    {".fts", &fitstopnm, nullptr},
    {".fits", &fitstopnm, nullptr},
    {".iff", &ilbmtoppm, nullptr},
    {".bbm", &ilbmtoppm, nullptr},
    {".pk", &pktopbm, nullptr},
    {".spc", &spctoppm, nullptr},
    {".spu", &sputoppm, &ppmtospu},
    {".xwd", &xwdtopnm, &pnmtoxwd},
    {".yuv", &yuvtoppm, &ppmtoyuv},
    {".lis", &lispmtopgm, nullptr},
    {".zeiss", &zeisstopnm, nullptr},
    {".info", &infotopam, nullptr},
    {".inf", &infotopam, nullptr},
    {".eps", nullptr, &pbmtoepson},
    {".neo", nullptr, &ppmtoneo},
    {".ybm", &ybmtopbm, nullptr},
    {".mrf", &mrftopbm, nullptr},
    {".qrt", &qrttoppm, nullptr},
    {".sld", &sldtoppm, nullptr},
    {".xim", &ximtoppm, nullptr},
    {".bru", &brushtopbm, nullptr},
    {".tdi", &ilbmtoppm, nullptr},
    {".gould", &gouldtoppm, nullptr},
    {".iimg", &leaftoppm, &ppmtoleaf},
    {".pr", &icontopbm, nullptr},
    {".sir", &sirtopnm, &pnmtosir},
    {".mdp", &mdatopbm, nullptr},
    {".hip", &hipstopgm, nullptr},
    {".brush", &brushtopbm, nullptr}, // the longer name
    {".hips", &hipstopgm, nullptr}, // the longer name
    {".lispm", &lispmtopgm, nullptr}, // the longer name
};
// clang-format on

} // namespace zel::imageconv::netpbm
