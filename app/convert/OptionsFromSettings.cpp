#include "convert/OptionsFromSettings.h"

#include <algorithm>
#include <array>
#include <string>

namespace zel::convert {

using core::FormatNumber;

namespace {

// 0 and 255 both mean true colour, and so does a count larger than a palette.
int colourLimit(int value)
{
    return value > 0 && value != 255 && value <= 256 ? value : 0;
}

std::string tiffCompression(int value)
{
    switch (value) {
    case 1:
        return "Zip";
    case 3:
        return "LZW";
    case 5:
        return "JPEG";
    case 6:
        return "RLE"; // PackBits
    case 7:
        return "None";
    case 12:
        return "Fax";
    case 13:
        return "Group4";
    default:
        return "";
    }
}

} // namespace

namespace {

// ImageMagick's names of the colour spaces that the JPEG options number from 100.
std::string jpegColourSpace(int value)
{
    switch (value) {
    case 100:
        return "gray";
    case 101:
        return "ohta";
    case 104:
        return "xyz";
    case 106:
        return "yiq";
    case 107:
        return "ycbcr";
    case 108:
        return "ypbpr";
    case 109:
        return "yuv";
    case 110:
        return "cmyk";
    default:
        return ""; // sRGB, as read
    }
}

std::string miffCompression(int value)
{
    switch (value) {
    case 1:
        return "Zip";
    case 4:
        return "RLE";
    case 14:
        return "BZip";
    default:
        return "None";
    }
}

void addComment(TargetOptions& options, int on, const std::string& text)
{
    if (on != 0 && !text.empty())
        options.properties.emplace_back("comment", text);
}

void jpegOptions(const core::Settings& settings, TargetOptions& options)
{
    const core::JpegOptions& jpeg = settings.jpeg;
    options.quality = jpeg.quality;
    options.colours = colourLimit(jpeg.nbcolors);
    options.units = "PixelsPerInch";
    if (jpeg.remove_icm)
        options.removeProfiles.push_back("icc");
    if (jpeg.remove_iptc) {
        options.removeProfiles.push_back("iptc");
        options.removeProfiles.push_back("8bim");
    }
    if (jpeg.remove_exif)
        options.removeProfiles.push_back("exif");
    if (jpeg.add_a_profile_exif && !jpeg.profile_name_exif.empty())
        options.addProfiles.emplace_back("exif", jpeg.profile_name_exif);
    if (jpeg.add_a_profile_iptc && !jpeg.profile_name_iptc.empty())
        options.addProfiles.emplace_back("iptc", jpeg.profile_name_iptc);
    // With batch effects on, their own colour space stands.
    if (settings.main.activate_filters == 0)
        if (const std::string space = jpegColourSpace(jpeg.colorspace); !space.empty())
            options.pictureOptions = {"-colorspace", space};
    addComment(options, jpeg.comment, jpeg.commentTxt);
    if (jpeg.interlace)
        options.interlace = "Plane";
}

void gifOptions(const core::GifOptions& gif, TargetOptions& options)
{
    // The colour count holds whether or not a colour is made transparent.
    options.colours = colourLimit(gif.nbcolors);
    options.gifDelay = gif.interval / 10; // milliseconds to hundredths
    options.gifLoop = gif.loop != 0;
    if (gif.transparency != 0 && gif.color != -1)
        options.transparentColour = gif.color;
    addComment(options, gif.comment, gif.commentTxt);
    // The older version, which programs of its time read.
    if (gif.type == 30 || gif.type == 31)
        options.coder = "GIF87";
    if (gif.interlace != 0 || options.transparentColour != -1)
        options.interlace = "Line";
}

void pngOptions(const core::PngOptions& png, bool mng, TargetOptions& options)
{
    options.quality = png.quality;
    options.interlace = png.interlace ? "Line" : "None";
    addComment(options, png.comment, png.commentTxt);
    options.compressProperties = png.comment != 0 && png.compresscomment != 0;
    if (png.transparency != 0 && png.color != -1)
        options.transparentColour = png.color;
    if (mng)
        return;
    // The PNG types of the sheet, each of 8 bits a sample; a type never chosen keeps the
    // picture's own colours and depth.
    options.depthOfSource = png.png_type < 1 || png.png_type > 4;
    switch (png.png_type) {
    case 1:
        options.coder = "PNG32";
        break;
    case 2:
        options.coder = "PNG24";
        break;
    case 3: // grey samples, which the smallest layout of a grey picture is
        options.pictureOptions = {"-colorspace", "gray"};
        break;
    case 4: // the colour count belongs to the palette alone
        options.colours = colourLimit(png.nbcolors);
        options.coder = "PNG8";
        break;
    default:
        break;
    }
}

void tiffOptions(const core::TiffOptions& tiff, bool pyramid, TargetOptions& options)
{
    options.compression = tiffCompression(tiff.compression);
    if (const std::string_view name = core::unwritableTiffCompression(tiff.compression);
        !name.empty())
        options.refusal = "TIFF 写入器无法写入 " + std::string(name) + " 压缩";
    options.colours = colourLimit(tiff.nbcolors);
    // Each row of the colour list names a depth (16 million colours are 8 bits a sample), and
    // JPEG and fax compression have depths of their own; only a list never chosen leaves the
    // depth to the picture.
    options.depthOfSource = tiff.nbcolors == 0 && tiff.compression != 5 && tiff.compression != 12
        && tiff.compression != 13;
    if (tiff.nbcolors == 2) {
        options.pictureOptions = {"-monochrome"}; // black and white, one bit a sample
        options.depth = 1;
    }
    if (tiff.dpi_horizontal > 0 && tiff.dpi_vertical > 0) {
        options.densityX = tiff.dpi_horizontal;
        options.densityY = tiff.dpi_vertical;
    }
    options.units = tiff.resolution == 0 ? "PixelsPerCentimeter"
        : tiff.resolution == 1           ? "PixelsPerInch"
                                         : "Undefined";
    if (tiff.author != 0 && !tiff.authorTxt.empty())
        options.properties.emplace_back("tiff:artist", tiff.authorTxt);
    if (tiff.copyright != 0 && !tiff.copyrightTxt.empty())
        options.properties.emplace_back("tiff:copyright", tiff.copyrightTxt);
    addComment(options, tiff.comment, tiff.commentTxt);
    options.properties.emplace_back("label", pyramid ? "fait par Zelmorand" : "由 Zelmorand 转换");
}

void bmpOptions(const core::Settings& settings, TargetOptions& options)
{
    options.units = "PixelsPerInch";
    // A Windows XP user picture: 48 pixels square, sampled. The size that the options keep
    // after the box is unticked changes nothing.
    if (settings.bmp.XP_profile != 0) {
        options.width = 48;
        options.height = 48;
        options.filter = "Point";
    }
    // A colour maximum of the batch effects takes the place of the BMP colours; two colours
    // are black and white.
    if (settings.filters.colorsmax == 0) {
        options.colours = colourLimit(settings.bmp.nbcolors);
        if (settings.bmp.nbcolors == 2)
            options.pictureOptions = {"-monochrome"};
    }
    // Left to itself, ImageMagick codes 8-bit bitmaps as runs.
    options.compression = settings.bmp.compress ? "RLE" : "None";
    // The header: Windows 3 (40 bytes), OS/2 1.x (12) or the newest (124, with alpha).
    options.coder = settings.bmp.depth == 1 ? "BMP2" : settings.bmp.depth == 2 ? "BMP" : "";
}

void iconOptions(const core::IcoOptions& ico, TargetOptions& options)
{
    if (ico.size >= 1 && ico.size <= 256)
        options.iconSize = ico.size;
    if (ico.nbcolors == 1 || ico.nbcolors == 4 || ico.nbcolors == 8 || ico.nbcolors == 24
        || ico.nbcolors == 32)
        options.iconBits = ico.nbcolors;
}

void targaOptions(const core::TargaOptions& targa, TargetOptions& options)
{
    options.compression = targa.compression > 0 ? "RLE" : "None";
    if (targa.nbcolors == 2)
        options.pictureOptions = {"-monochrome"};
    else if (targa.nbcolors == 16 || targa.nbcolors == 256)
        options.colours = targa.nbcolors; // written with a colour map
}

// PBM, PGM and PPM: the plain (text) forms when asked.
void pnmOptions(const core::PbmOptions& pbm, const core::TargetRow& row, TargetOptions& options)
{
    const int plain = row.number == FormatNumber::Pbm ? pbm.pbm_ascii
        : row.number == FormatNumber::Pgm             ? pbm.pgm_ascii
                                                      : pbm.ppm_ascii;
    if (plain != 0)
        options.compression = "None";
}

// A quality, lossless, or a file of a chosen size.
void jpeg2000Options(const core::Jpeg2000Options& jp2, TargetOptions& options)
{
    if (jp2.quality != -1)
        options.quality = jp2.quality;
    else if (jp2.lossless_coding != 0)
        options.quality = 100;
    else if (jp2.rate > 0)
        options.jp2Ratio = jp2.rate;
    else if (jp2.rate == -1 && jp2.file_size > 0)
        options.jp2Kilobytes = jp2.file_size;
}

// IFF and LBM: hold-and-modify or deep colour, the body in byte runs or as it stands.
void ilbmOptions(const core::Settings& settings, const core::TargetRow& row, TargetOptions& options)
{
    if (row.writer.name != "ppmtoilbm")
        return;
    const int compress
        = row.dialog == core::OptionsDialog::Iff ? settings.iff.compress : settings.lbm.compress;
    // The IFF group holds the colour choice of both.
    constexpr std::array<std::string_view, 3> colourWords{"-ham6", "-ham8", "-24force"};
    const int colours = settings.iff.type_iff;
    if (colours >= 0 && colours < int(colourWords.size()))
        options.programWords.emplace_back(colourWords[size_t(colours)]);
    options.programWords.emplace_back(compress != 0 ? "-compress" : "-nocompress");
}

// The pictures' pace, JPEG quality and size (a side of -1 keeps its scale).
void flashOptions(const core::SwfOptions& swf, TargetOptions& options)
{
    if (swf.framerate > 0 && swf.framerate <= 60)
        options.framesPerSecond = swf.framerate;
    if (swf.compression > 0 && swf.compression <= 100)
        options.quality = swf.compression;
    options.width = std::max(swf.width, 0);
    options.height = std::max(swf.height, 0);
}

// Landscape means landscape whether the picture is centred or placed.
void pdfOptions(const core::PdfOptions& pdf, TargetOptions& options)
{
    options.pdf.paper = pdf.formatPage;
    options.pdf.landscape = pdf.landscape != 0;
    options.pdf.centre = pdf.centre != 0;
    options.pdf.x = pdf.x;
    options.pdf.y = pdf.y;
    options.pdf.compression = pdf::pdfCompressionOf(pdf.compression);
    if (pdf.dpi > 0)
        options.pdf.density = pdf.dpi;
}

// The options that a row takes: those of its own dialog. A row without a dialog (the film
// list's pictures, the JIG and TBN bitmaps, the plain PostScript of the text list, the sound
// list's films) still takes those of its format.
core::OptionsDialog optionsOf(const core::TargetRow& row)
{
    using D = core::OptionsDialog;
    if (row.dialog != D::None)
        return row.dialog;
    switch (row.number) {
    case FormatNumber::Jpeg:
        return D::Jpeg;
    case FormatNumber::Gif:
        return D::Gif;
    case FormatNumber::Png:
    case FormatNumber::Mng:
        return D::Png;
    case FormatNumber::Tiff:
    case FormatNumber::PyramidTiff:
        return D::Tiff;
    case FormatNumber::Bmp:
        return D::Bmp;
    case FormatNumber::Ico:
        return D::Icon;
    case FormatNumber::Targa:
        return D::Targa;
    case FormatNumber::Miff:
        return D::Miff;
    case FormatNumber::Pbm:
    case FormatNumber::Pgm:
    case FormatNumber::Ppm:
        return D::Pnm;
    case FormatNumber::Jpeg2000:
        return D::Jpeg2000;
    case FormatNumber::Iff:
        return D::Iff;
    case FormatNumber::Lbm:
        return D::Lbm;
    case FormatNumber::Eps:
    case FormatNumber::PostScript:
        return D::Eps;
    case FormatNumber::Jpm:
        return D::Jpm;
    case FormatNumber::Avi:
        return D::Avi;
    case FormatNumber::Swf:
        return D::Swf;
    case FormatNumber::Pdf:
        return D::Pdf;
    default:
        return D::None;
    }
}

} // namespace

TargetOptions targetOptionsFrom(const core::Settings& settings, const core::TargetRow& row)
{
    using D = core::OptionsDialog;
    TargetOptions options;
    if (row.writer.name == "text.ascii-art")
        options.asciiArt = settings.txt;
    if (row.writer.name == "ecw.ecw")
        options.ecw = settings.ecw;
    switch (optionsOf(row)) {
    case D::Jpeg:
        jpegOptions(settings, options);
        break;
    case D::Gif:
        gifOptions(settings.gif, options);
        break;
    case D::Png:
        // A ".dat" thumbnail carries nothing but its pixels.
        if (row.extension == ".dat") {
            options.pictureOptions = {"-strip"};
            options.depthOfSource = false;
        } else {
            pngOptions(settings.png, row.writer.name == "MNG", options);
        }
        break;
    case D::Tiff:
        tiffOptions(settings.tiff, row.writer.name == "PTIF", options);
        break;
    case D::Bmp:
        bmpOptions(settings, options);
        break;
    case D::Icon:
        iconOptions(settings.ico, options);
        break;
    case D::Targa:
        targaOptions(settings.targa, options);
        break;
    case D::Miff:
        options.compression = miffCompression(settings.miff.compression);
        break;
    case D::Pnm:
        pnmOptions(settings.pbm, row, options);
        break;
    case D::Jpeg2000:
        jpeg2000Options(settings.jpeg2000, options);
        break;
    case D::Iff:
    case D::Lbm:
        ilbmOptions(settings, row, options);
        break;
    case D::Eps: // the kind of EPS and the compression of its pixels, and PostScript's
        options.epsType = settings.eps.eps_type;
        options.epsCompression = settings.eps.compression_type;
        break;
    case D::Jpm:
        options.jpm = settings.jpm;
        break;
    case D::Avi: // of pictures
        if (settings.avi.frames_per_second > 0)
            options.framesPerSecond = settings.avi.frames_per_second;
        break;
    case D::Swf:
        flashOptions(settings.swf, options);
        break;
    case D::Pdf:
        pdfOptions(settings.pdf, options);
        break;
    default:
        break;
    }
    return options;
}

const core::TargetRow* imageTarget(int index)
{
    return core::targetRow(Category::Images, index);
}

std::pair<int, int> sourceFramesFrom(const core::Settings& settings, std::string_view extension)
{
    auto range = [](int from, int to) {
        // Pages are counted from 1; an empty or upside-down range reads everything.
        if (from < 1 || to < from)
            return std::pair{0, 0};
        return std::pair{from - 1, to - from + 1};
    };
    // An icon gives its first size only, unless the reading settings take every size.
    if (extension == ".ico" && settings.ico.extract_all == 0)
        return std::pair{0, 1};
    if (extension == ".gif" && settings.gif.extract_all == 0)
        return range(settings.gif.from_page, settings.gif.to_page);
    if (extension.starts_with(".tif") && settings.tiff.all_pages == 0)
        return range(settings.tiff.from_page, settings.tiff.to_page);
    if (extension == ".xif" && settings.xif.all_pages == 0)
        return range(settings.xif.from_page, settings.xif.to_page);
    if (extension == ".pdf" && settings.pdf.all_pages == 0)
        return range(settings.pdf.from_page, settings.pdf.to_page);
    if ((extension == ".ps" || extension == ".eps") && settings.ps.all_pages == 0)
        return range(settings.ps.from_page, settings.ps.to_page);
    return {0, 0};
}

bool recreatesSourcePath(const core::MainSettings& main, Category category)
{
    if (category == Category::Text)
        return false; // texts go into the target folder itself
    return main.recreatePathImage != 0
        || (category == Category::Audio && main.recreatePathAudio != 0)
        || (category == Category::Video && main.recreatePathVideo != 0);
}

int targetRowFor(Category category, std::string_view extension)
{
    const auto rows = core::targetRows(category);
    for (size_t index = 0; index < rows.size(); ++index) {
        const bool pyramid = rows[index].writer.kind == core::WriterKind::Magick
            && rows[index].writer.name == "PTIF";
        if (rows[index].extension == extension && !pyramid)
            return int(index);
    }
    return -1;
}

} // namespace zel::convert
