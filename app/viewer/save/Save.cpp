/*
 * Writes a single picture in the format picked from a fixed table, along one of two routes.
 * `writeSaveFormat` first asks `writtenByConversion` whether the conversion's writer takes the
 * format with its stored options, and otherwise falls back on `writePicture`, which uses Qt for
 * PDF and an ImageMagick coder for the rest. `canWrite` asks the same questions in the same order,
 * so what the list offers matches what the write can do. Failures travel back as a `Status`, with
 * the file's name added where a target is being written.
 */
#include "viewer/save/Save.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "convert/Conversion.h"
#include "convert/WriterTable.h"
#include "convert/Writers.h"
#include "magick/Image.h"
#include "viewer/Picture.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zel::viewer {

namespace {

// Formats that hold documents or several pictures: a single edited picture must not replace them.
const char* const documentCoders[] = {"PDF", "PS", "PS2", "PS3", "EPS", "EPI", "EPT", "EPSF",
    "EPSI", "XPS", "AI", "PCL", "SVG", "MSVG", "MVG", "DJVU", "TXT", "TEXT"};

// The position of an entry matters outside this table: the save-as dialog uses its list row as the
// index here. An entry with an empty coder can be written only by the conversion's writer. An
// entry with both options and a coder tries the conversion first and keeps the coder as the
// fallback.
const SaveFormat formats[] = {
    {"BMP - Bitmap Windows", "bmp", "BMP3", true},
    {"DCX - Z-Soft Paintbrush", "dcx", "DCX"},
    {"DIB - Windows DIB", "dib", "DIB"},
    {"EPS - Adobe Encapsulated Postscript", "eps", "", true},
    {"FAX - Group 3 FAX", "fax", "FAX"},
    {"FPX - Kodak Flashpix", "fpx", "", true},
    {"FTS - FITS", "fts", "FITS"},
    {"GIF - Compuserve GIF", "gif", "GIF", true},
    {"JP2- JPEG-2000", "jp2", "JP2", true},
    {"JPG - JPEG Joint Photographic Experts Group", "jpg", "JPEG", true},
    {"MNG - Multiple-image Network Graphic", "mng", "MNG"},
    {"MPG - MPEG Motion Picture Group", "mpg", ""},
    {"PBM - Portable BitMap", "pbm", "PBM"},
    {"PCD - Kodak Photo CD", "pcd", "PCD"},
    {"PCT - Pict 1/2 Macintosh", "pct", "PICT"},
    {"PCX - Z-Soft Paintbrush", "pcx", "PCX"},
    {"PDB - PalmPilot image", "pdb", "PDB"},
    {"PDF - Portable Document", "pdf", "QtPdf", true},
    {"PGM - Portable GrayMap", "pgm", "PGM"},
    {"PNG - Portable Network Graphic", "png", "PNG"},
    {"PNM - Portable Anymap", "pnm", "PNM"},
    {"PPM - Portable PixelMap", "ppm", "PPM"},
    {"PS  - Adobe Postscript file", "ps", ""},
    {"PS2 - Adobe Postscript Level II", "ps2", ""},
    {"PS3 - Adobe Postscript Level III", "ps3", ""},
    {"PSD - Adobe Photoshop", "psd", "PSD"},
    {"RAS - SUN raster", "ras", "SUN"},
    {"RGB - Silicon Graphics", "rgb", "SGI"},
    {"SGI - Iris RGB", "sgi", "SGI"},
    {"TGA - Truevision TARGA", "tga", "TGA", true},
    {"TIF - TIFF Tagged Image File Format", "tif", "TIFF", true},
    {"WBMP - Wireless Bitmap", "wbmp", "WBMP"},
    {"XBM - X Bitmap", "xbm", "XBM"},
    {"XPM - X Pixmap", "xpm", "XPM"},
    {"XWD - X window", "xwd", "XWD"},
    {"YUV - CCIR 601:4:1:1", "yuv", ""},
};

Status writePdf(const QImage& picture, const std::filesystem::path& target)
{
    // Qt writes to the temporary path, and only `commit` puts the result in the target's place, so
    // the early returns leave an existing target as it was.
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    {
        // The block destroys the painter and the writer before `commit`, so the PDF is finished
        // and closed by the time the file is moved.
        QPdfWriter writer(QString::fromStdString(file->temporaryPath().string()));
        writer.setCreator(QStringLiteral("Zelmorand"));
        // At 72 dots per inch one device unit equals one point. A picture of 800 by 600 pixels
        // therefore asks for a page of 800 by 600 points and is drawn at that size, with no margin
        // to shift its origin.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(picture.width(), picture.height()), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail("the PDF file cannot be written");
        painter.drawImage(QRect(0, 0, picture.width(), picture.height()), picture);
        painter.end();
    }
    return file->commit();
}

} // namespace

std::span<const SaveFormat> saveFormats()
{
    return formats;
}

const core::TargetRow* conversionRowOf(const SaveFormat& format)
{
    // The table here stores "jpg" where the conversion's rows store ".jpg".
    const std::string extension = std::string(".") + format.extension;
    const core::TargetRow* found = nullptr;
    for (const core::TargetRow& row : core::targetRows(core::Category::Images)) {
        if (row.extension != extension)
            continue;
        // Of rows that share an extension, the one with options.
        if (row.dialog != core::OptionsDialog::None)
            return &row;
        // The first row without options is only kept in reserve, since a later row with the same
        // extension may still have them.
        if (!found)
            found = &row;
    }
    if (found)
        return found;
    // A level of PostScript is written under an extension of its own here: the row of the
    // same name.
    for (const core::TargetRow& row : core::targetRows(core::Category::Images))
        if (row.text == format.text)
            return &row;
    return nullptr;
}

namespace {

// The conversion's row when it writes this format rather than the format's own coder.
const core::TargetRow* writtenByConversion(const SaveFormat& format)
{
    const core::TargetRow* row = conversionRowOf(format);
    // PNG has a coder and no options, so it stops here and keeps its own coder. TIF has options
    // and MPG has no coder, so both go on to the conversion's writer.
    if (!row || (!format.options && *format.coder != '\0'))
        return nullptr;
    // A row is no use when its writer is unavailable or needs a coder that this ImageMagick lacks.
    // Null then lets the caller try the format's own coder.
    const convert::WriterRow writer = convert::writerFor(*row);
    if (writer.writer == convert::WriterKind::Unavailable
        || (writer.writer == convert::WriterKind::Magick && !magick::canWrite(writer.coder)))
        return nullptr;
    return row;
}

} // namespace

bool canWrite(const SaveFormat& format)
{
    if (writtenByConversion(format))
        return true;
    if (std::strcmp(format.coder, "QtPdf") == 0)
        return true;
    // The empty coder is ruled out before ImageMagick is asked about it.
    return *format.coder != '\0' && magick::canWrite(format.coder);
}

Status writeSaveFormat(const QImage& picture, const SaveFormat& format,
    const core::Settings& settings, const std::filesystem::path& target, const Metadata& metadata)
{
    const core::TargetRow* row = writtenByConversion(format);
    if (!row)
        return writePicture(picture, target, format.coder, 0, metadata);
    if (picture.isNull())
        return fail("the picture is empty");
    auto image = toMagick(picture, metadata);
    if (!image)
        return fail(image.error());
    convert::TargetOptions options = convert::targetOptionsFrom(settings, *row);
    // The depth is taken from the picture itself, whatever the settings hold.
    options.sourceDepth = isDeep(picture) ? 16 : 8;
    // The encoder hands back bytes with their paths, possibly for several files, so an encoding
    // error is known before this function writes anything.
    auto files = convert::encodeTarget(*image, convert::writerFor(*row), options, target);
    if (!files)
        return Status(fail(files.error())).context(target.filename().string());
    // Each file is replaced atomically on its own. The loop stops at the first failure, and the
    // files before it stay written.
    for (const convert::OutputFile& file : *files)
        if (Status written = writeFileAtomically(file.path, asBytes(file.bytes)); !written)
            return std::move(written).context(file.path.filename().string());
    return ok();
}

std::string inPlaceCoder(const Document& document)
{
    if (!document.hasFile() || document.frameCount() != 1)
        return {};
    // The comparison with `documentCoders` is exact and its names are in capitals, so "pdf" has to
    // become "PDF" first.
    std::string coder = asciiUpper(document.format());
    if (std::any_of(std::begin(documentCoders), std::end(documentCoders),
            [&](const char* name) { return coder == name; }))
        return {};
    // Our BMP files carry the classic header that every reader takes.
    if (coder == "BMP" || coder == "BMP2")
        coder = "BMP3";
    // ImageMagick reads some formats that it cannot write, so passing the list above is not
    // enough.
    return magick::canWrite(coder) ? coder : std::string();
}

Status writePicture(const QImage& picture, const std::filesystem::path& target,
    const std::string& coder, int quality, const Metadata& metadata)
{
    if (picture.isNull())
        return fail("the picture is empty");
    // "QtPdf" is a name of this program and not an ImageMagick coder, so it must be caught before
    // the coder is handed on.
    if (coder == "QtPdf")
        return writePdf(picture, target).context(target.filename().string());
    auto image = toMagick(picture, metadata);
    if (!image)
        return fail(image.error());
    magick::WriteOptions options;
    options.coder = coder;
    // A 16-bit picture keeps its depth in a format that holds it.
    const convert::WriterRow row{.writer = convert::WriterKind::Magick, .coder = coder};
    // Both conditions must hold: an 8-bit picture stays at 8 bits even in a format that holds 16,
    // and a 16-bit picture drops to 8 where the format holds no more.
    options.depth = isDeep(picture) && convert::holdsSixteenBits(row) ? 16 : 8;
    options.quality = quality;
    return image->writeFile(target, options).context(target.filename().string());
}

std::string kilobytesText(uint64_t bytes)
{
    // Hundredths of the remaining bytes, so 1029 bytes is 1.00 KB, not 1.5.
    const uint64_t hundredths = (bytes % 1024) * 100 / 1024;
    // For 1500 bytes the whole part is 1 and the rest is 476, which gives 47600 / 1024 = 46 and so
    // "1.46 KB". The rest is at most 1023, so the hundredths never pass 99 and nothing carries
    // into the whole part. Taking the remainder first also keeps the multiplication from
    // overflowing on huge sizes.
    char text[48];
    std::snprintf(text, sizeof text, "%llu.%02llu KB", static_cast<unsigned long long>(bytes >> 10),
        static_cast<unsigned long long>(hundredths));
    return text;
}

} // namespace zel::viewer
