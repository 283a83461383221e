// The netpbm conversions that the dispatchers name, each with the kind of picture its program
// accepts.
#include "base/ByteReader.h"
#include "base/SafeFile.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/netpbm/Netpbm.h"
#include "imageconv/pnm/Pnm.h"
#include "imageconv/quadtree/Quadtree.h"

#include <algorithm>
#include <array>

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

// A CMU window manager bitmap: a magic number, the width and height and the depth (1), then rows
// of whole bytes, eight pixels each. Its converter takes the rows' memory from the header.
Result<Raster> readCmuBitmap(Bytes file)
{
    ByteReader in(file);
    if (in.u32be() != 0xF10040BB)
        return read("cmuwmtopbm", file); // not ours to judge: the converter says what it is
    const int64_t width = in.u32be();
    const int64_t height = in.u32be();
    in.skip(2);
    if (!in.ok())
        return fail("the CMU bitmap ends inside its header");
    if (auto fits = Raster::checkSize(width, height); !fits)
        return fail(fits.error());
    if (auto holds = Raster::checkClaim(width, height, in.remaining(), 8); !holds)
        return fail(holds.error());
    return read("cmuwmtopbm", file);
}

// A MicroDesign area: 128 bytes of header text whose 22nd byte tells the version, then the rows
// and the bytes of a row (16 bits, little-endian, which the converter takes as signed), then the
// rows. The first version packs a run of up to 256 equal bytes into two; the later one gives each
// row at least one byte. The converter frees its rows twice when the sizes are out of its range.
Result<Raster> readMicroDesign(Bytes file)
{
    ByteReader in(file);
    if (!in.expect(".MD"))
        return read("mdatopbm", file); // not ours to judge: the converter says what it is
    in.skip(18);
    const bool firstVersion = in.u8() == '0';
    in.seek(128);
    const int64_t rows = in.s16le();
    const int64_t rowBytes = in.s16le();
    if (!in.ok())
        return fail("the MicroDesign file ends inside its header");
    if (auto fits = Raster::checkSize(rowBytes * 8, rows); !fits)
        return fail(fits.error());
    if (auto holds = Raster::checkClaim(
            rowBytes * 8, rows, in.remaining(), firstVersion ? 128.0 * 8 : double(rowBytes) * 8);
        !holds)
        return fail(holds.error());
    return read("mdatopbm", file);
}

// An X window dump: 25 header fields of 32 bits, big-endian or little-endian (the version, the
// second, reads 7): the header's size, the version, the format, the depth, the width and the
// height; the bits of a pixel are the 12th, the bytes of a row the 13th and the colours the 20th.
// The colours follow, 12 bytes each, then the rows. The converter walks the rows and columns that
// the header claims, for minutes when a row holds fewer pixels than the width.
Result<Raster> readWindowDump(Bytes file)
{
    ByteReader probe(file);
    probe.skip(4);
    const uint32_t version = probe.u32be();
    if (version != 7 && version != 0x07000000)
        return read("xwdtopnm", file); // an older dump: the converter says what it is
    ByteReader in(file);
    std::array<int64_t, 25> field{};
    for (int64_t& value : field)
        value = version == 7 ? in.u32be() : in.u32le();
    if (!in.ok())
        return fail("the window dump ends inside its header");
    const int64_t width = field[4];
    const int64_t height = field[5];
    const int64_t bitsPerPixel = field[11];
    const int64_t rowBytes = field[12];
    if (auto fits = Raster::checkSize(width, height); !fits)
        return fail(fits.error());
    if (width * bitsPerPixel > rowBytes * 8)
        return fail("the window dump's rows hold fewer pixels than its width");
    const int64_t held = int64_t(file.size()) - std::min<int64_t>(field[0], int64_t(file.size()));
    if (field[0] > int64_t(file.size()) || field[19] * 12 + rowBytes * height > held)
        return fail(
            Raster::claimTooLarge(width, height, size_t(std::max<int64_t>(held, 0))).error());
    return read("xwdtopnm", file);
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
NETPBM_READER(fitstopnm)
const Converter xwdtopnm{"xwdtopnm", readWindowDump, nullptr, netpbmForm};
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
NETPBM_READER(ximtoppm)
NETPBM_READER(fstopgm)
NETPBM_READER(ilbmtoppm)
NETPBM_READER(imgtoppm)
const Converter gemtopnm{"gemtopnm", readGem, nullptr, netpbmForm};
NETPBM_READER(gouldtoppm)
NETPBM_READER(leaftoppm)
NETPBM_READER(icontopbm)
NETPBM_READER(sirtopnm)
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

} // namespace zel::imageconv::netpbm
