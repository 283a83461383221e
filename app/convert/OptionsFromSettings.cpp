#include "convert/OptionsFromSettings.h"

#include <algorithm>
#include <array>
#include <string>

namespace zel::convert {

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

} // namespace

TargetOptions targetOptionsFrom(const core::Settings& settings, const core::TargetRow& row)
{
    TargetOptions options;
    const bool pyramid = row.writer.kind == core::WriterKind::Magick && row.writer.name == "PTIF";
    if (row.writer.name == "text.ascii-art")
        options.asciiArt = settings.txt;
    if (row.writer.name == "ecw.ecw")
        options.ecw = settings.ecw;
    switch (core::formatNumber(row.number)) {
    case 43: // JPEG
        jpegOptions(settings, options);
        break;
    case 24: // GIF
        gifOptions(settings.gif, options);
        break;
    case 62: // PNG; a ".dat" thumbnail carries nothing but its pixels
        if (row.extension == ".dat") {
            options.pictureOptions = {"-strip"};
            options.depthOfSource = false;
            break;
        }
        [[fallthrough]];
    case 134: // MNG
        pngOptions(settings.png, core::formatNumber(row.number) == 134, options);
        break;
    case 81: // TIFF
    case 177: // pyramid TIFF
        tiffOptions(settings.tiff, pyramid, options);
        break;
    case 4: // BMP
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
        break;
    case 36: // ICO
        if (settings.ico.size >= 1 && settings.ico.size <= 256)
            options.iconSize = settings.ico.size;
        if (settings.ico.nbcolors == 1 || settings.ico.nbcolors == 4 || settings.ico.nbcolors == 8
            || settings.ico.nbcolors == 24 || settings.ico.nbcolors == 32)
            options.iconBits = settings.ico.nbcolors;
        break;
    case 80: // TGA
        options.compression = settings.targa.compression > 0 ? "RLE" : "None";
        if (settings.targa.nbcolors == 2)
            options.pictureOptions = {"-monochrome"};
        else if (settings.targa.nbcolors == 16 || settings.targa.nbcolors == 256)
            options.colours = settings.targa.nbcolors; // written with a colour map
        break;
    case 127: // MIFF
        options.compression = miffCompression(settings.miff.compression);
        break;
    case 49: // PBM, PGM and PPM: the plain (text) forms when asked
    case 57:
    case 63: {
        const int number = core::formatNumber(row.number);
        const int plain = number == 49 ? settings.pbm.pbm_ascii
            : number == 57             ? settings.pbm.pgm_ascii
                                       : settings.pbm.ppm_ascii;
        if (plain != 0)
            options.compression = "None";
        break;
    }
    case 370: { // JPEG 2000: a quality, lossless, or a file of a chosen size
        const core::Jpeg2000Options& jp2 = settings.jpeg2000;
        if (jp2.quality != -1)
            options.quality = jp2.quality;
        else if (jp2.lossless_coding != 0)
            options.quality = 100;
        else if (jp2.rate > 0)
            options.jp2Ratio = jp2.rate;
        else if (jp2.rate == -1 && jp2.file_size > 0)
            options.jp2Kilobytes = jp2.file_size;
        break;
    }
    case 41: // IFF and LBM: hold-and-modify or deep colour, the body in byte runs or as it stands
    case 45: {
        if (row.writer.name != "ppmtoilbm")
            break;
        const int compress
            = core::formatNumber(row.number) == 41 ? settings.iff.compress : settings.lbm.compress;
        // The IFF group holds the colour choice of both.
        constexpr std::array<std::string_view, 3> colourWords{"-ham6", "-ham8", "-24force"};
        const int colours = settings.iff.type_iff;
        if (colours >= 0 && colours < int(colourWords.size()))
            options.programWords.emplace_back(colourWords[size_t(colours)]);
        options.programWords.emplace_back(compress != 0 ? "-compress" : "-nocompress");
        break;
    }
    case 17: // EPS: its kind and the compression of its pixels
    case 64: // PostScript: the compression of its pixels
        options.epsType = settings.eps.eps_type;
        options.epsCompression = settings.eps.compression_type;
        break;
    case 644: // JPM
        options.jpm = settings.jpm;
        break;
    case 92: // AVI of pictures
        if (settings.avi.frames_per_second > 0)
            options.framesPerSecond = settings.avi.frames_per_second;
        break;
    case 697: // Flash: the pictures' pace, JPEG quality and size (a side of -1 keeps its scale)
        if (settings.swf.framerate > 0 && settings.swf.framerate <= 60)
            options.framesPerSecond = settings.swf.framerate;
        if (settings.swf.compression > 0 && settings.swf.compression <= 100)
            options.quality = settings.swf.compression;
        options.width = std::max(settings.swf.width, 0);
        options.height = std::max(settings.swf.height, 0);
        break;
    case 56: // PDF: landscape means landscape whether the picture is centred or placed
        options.pdf.paper = settings.pdf.formatPage;
        options.pdf.landscape = settings.pdf.landscape != 0;
        options.pdf.centre = settings.pdf.centre != 0;
        options.pdf.x = settings.pdf.x;
        options.pdf.y = settings.pdf.y;
        options.pdf.compression = pdf::pdfCompressionOf(settings.pdf.compression);
        if (settings.pdf.dpi > 0)
            options.pdf.density = settings.pdf.dpi;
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
