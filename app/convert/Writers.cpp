#include "convert/Writers.h"

#include "base/ChildProcess.h"
#include "base/SafeFile.h"
#include "convert/EpsWriter.h"
#include "convert/PngWriter.h"
#include "magick/Operations.h"
#include "magick/Profiles.h"

#include <algorithm>
#include <array>

#include <cstdio>
#include <sstream>

namespace zel::convert {

namespace {

std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> list;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;)
        list.push_back(word);
    return list;
}

// GIF timing lives in the graphic control blocks and the looping block: walk the blocks and set
// them in place.
// Without the looping choice the count stays as the coder wrote it from a GIF source, and an
// animation made of other pictures plays once.
void setGifTiming(ByteBuffer& gif, const TargetOptions& options, bool fromGif)
{
    auto at = [&](size_t offset) { return offset < gif.size() ? uint8_t(gif[offset]) : 0; };
    auto skipSubBlocks = [&](size_t offset) {
        while (offset < gif.size() && at(offset) != 0)
            offset += size_t(at(offset)) + 1;
        return offset + 1;
    };
    if (gif.size() < 13)
        return;
    size_t offset = 13;
    if (at(10) & 0x80)
        offset += size_t(3) << ((at(10) & 7) + 1);
    while (offset < gif.size()) {
        const uint8_t kind = at(offset);
        if (kind == 0x21) {
            const uint8_t label = at(offset + 1);
            if (label == 0xf9 && at(offset + 2) == 4 && options.gifDelay > 0
                && offset + 6 < gif.size()) {
                gif[offset + 4] = std::byte(options.gifDelay & 0xff);
                gif[offset + 5] = std::byte((options.gifDelay >> 8) & 0xff);
            }
            if (label == 0xff && at(offset + 2) == 11 && offset + 18 < gif.size()
                && asText(Bytes(gif).subspan(offset + 3, 8)) == "NETSCAPE") {
                // 0 would repeat for ever; 255 is the count that animations here carry.
                if (options.gifLoop || !fromGif) {
                    gif[offset + 16] = std::byte(options.gifLoop ? 255 : 1);
                    gif[offset + 17] = std::byte(0);
                }
            }
            offset = skipSubBlocks(offset + 2);
        } else if (kind == 0x2c) {
            const uint8_t packed = at(offset + 9);
            offset += 10;
            if (packed & 0x80)
                offset += size_t(3) << ((packed & 7) + 1);
            offset = skipSubBlocks(offset + 1); // after the LZW code size
        } else {
            break; // the trailer, or bytes that are no block
        }
    }
}

// Ghostscript's PostScript says level 2 in its header whatever level it was asked for.
void sayLanguageLevel(ByteBuffer& postScript, const std::string& level)
{
    constexpr std::string_view said = "%%LanguageLevel: ";
    const std::string_view text
        = asText(Bytes(postScript).first(std::min<size_t>(postScript.size(), 4096)));
    const size_t at = text.find(said);
    if (at != std::string_view::npos && at + said.size() < postScript.size())
        postScript[at + said.size()] = std::byte(level[0]);
}

Result<ByteBuffer> throughGhostscript(const ByteBuffer& pdf, const std::vector<std::string>& device)
{
    auto work = WorkFolder::create({}, "zel-gs");
    if (!work)
        return fail(work.error());
    const auto input = work->file("page.pdf");
    const auto output = work->file("out");
    if (auto written = writeFileAtomically(input, asBytes(pdf)); !written)
        return fail(written.error());
    ChildRequest request;
    request.program = "gs";
    request.arguments = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT"};
    request.arguments.insert(request.arguments.end(), device.begin(), device.end());
    request.arguments.push_back("--permit-file-read=" + input.string());
    request.arguments.push_back("-sOutputFile=" + output.string());
    request.arguments.push_back("-f");
    request.arguments.push_back(input.string());
    if (auto ran = runChildChecked(request); !ran)
        return fail("Ghostscript cannot write the file: " + ran.message());
    return readFile(output);
}

Result<ByteBuffer> throughNetpbm(
    const magick::Image& frame, const WriterRow& row, const TargetOptions& options)
{
    const std::string& program = row.coder;
    if (findProgram(program).empty())
        return fail("the netpbm program " + program + " is not installed");
    const bool bitmap = program.starts_with("pbm");
    // A MicroDesign area holds whole bytes across, at most 255 of them, and blocks of four rows
    // down: pbmtomda drops the columns past the last whole byte, its file of less than one byte
    // or one block is one that no reader takes, and past 255 bytes it writes a file that no
    // reader takes or, at 256, never ends. A picture too wide is refused; a smaller one is laid
    // on white paper of whole bytes and blocks.
    constexpr int mdaWidest = 255 * 8;
    if (program == "pbmtomda" && frame.width() > mdaWidest)
        return fail("a MicroDesign area is at most " + std::to_string(mdaWidest)
            + " pixels across; this picture is " + std::to_string(frame.width()));
    if (program == "pbmtomda" && (frame.width() % 8 != 0 || frame.height() % 4 != 0)) {
        const int width = (frame.width() + 7) / 8 * 8;
        const int height = (frame.height() + 3) / 4 * 4;
        auto padded = magick::withOptions(frame,
            std::vector<std::string>{"-background", "white", "-gravity", "NorthWest", "-extent",
                std::to_string(width) + "x" + std::to_string(height)});
        if (!padded)
            return fail(padded.error());
        return throughNetpbm(*padded, row, options);
    }
    auto pnm = frame.write(
        {.coder = bitmap ? "PBM" : "PPM", .depth = 8, .colours = row.colours, .allFrames = false});
    if (!pnm)
        return fail(pnm.error());
    ChildRequest request;
    request.program = program;
    request.arguments = words(row.arguments);
    request.arguments.insert(
        request.arguments.end(), options.programWords.begin(), options.programWords.end());
    request.input = std::move(*pnm);
    // Some netpbm writers seek over reserved bytes (ppmtoneo): they write into a real file.
    auto work = WorkFolder::create({}, "zel-netpbm");
    if (!work)
        return fail(work.error());
    request.outputFile = work->file("written");
    if (auto ran = runChildChecked(request); !ran)
        return fail(ran.error());
    auto output = readFile(request.outputFile);
    if (!output)
        return fail(output.error());
    if (output->empty())
        return fail(program + " wrote nothing");
    return output;
}

// Planar YUV as ImageMagick's YUV coder lays it out: the Y plane, then U and V subsampled by 2
// across and by `down` (1 or 2) down, with the ITU-R BT.601 weights in studio range.
Result<ByteBuffer> writePlanarYuv(const magick::Image& frames, int down)
{
    auto picture = frames.toRaster(PixelKind::Rgb8);
    if (!picture)
        return fail(picture.error());
    const int width = picture->width();
    const int height = picture->height();
    ByteBuffer out;
    out.reserve(size_t(width) * size_t(height) * 2);
    auto luma
        = [](Rgba c) { return 16 + (65.738 * c.red + 129.057 * c.green + 25.064 * c.blue) / 256; };
    auto blueDifference = [](Rgba c) {
        return 128 + (-37.945 * c.red - 74.494 * c.green + 112.439 * c.blue) / 256;
    };
    auto redDifference
        = [](Rgba c) { return 128 + (112.439 * c.red - 94.154 * c.green - 18.285 * c.blue) / 256; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(std::byte(int(luma(picture->pixel(x, y)) + 0.5)));
    for (double (*difference)(Rgba) : {+blueDifference, +redDifference})
        for (int y = 0; y < height; y += down)
            for (int x = 0; x < width; x += 2) {
                double sum = 0;
                int count = 0;
                for (int dy = 0; dy < down && y + dy < height; ++dy)
                    for (int dx = 0; dx < 2 && x + dx < width; ++dx, ++count)
                        sum += difference(picture->pixel(x + dx, y + dy));
                out.push_back(std::byte(int(sum / count + 0.5)));
            }
    return out;
}

// A coder's name without the digits of its variant: "PNG" for "PNG24", "BMP" for "BMP3".
std::string_view withoutVersion(std::string_view coder)
{
    while (!coder.empty() && coder.back() >= '0' && coder.back() <= '9')
        coder.remove_suffix(1);
    return coder;
}

// A frame as our PostScript writer takes it, with the pixels coded as `compression` asks when
// the file decodes them with a filter.
Result<EpsPicture> postScriptPicture(const magick::Image& frame, const TargetOptions& options,
    bool filtered, EpsCompression compression, bool tiffPreview)
{
    // PostScript pictures are opaque: what is transparent lies on white paper.
    magick::Image opaque;
    if (frame.hasAlpha()) {
        const std::vector<std::string> onWhite{"-background", "white", "-alpha", "remove"};
        auto flattened = magick::withOptions(frame, onWhite);
        if (!flattened)
            return fail(flattened.error());
        opaque = std::move(*flattened);
    }
    const magick::Image& source = opaque.empty() ? frame : opaque;
    auto pixels = source.toRaster(PixelKind::Rgb8);
    if (!pixels)
        return fail(pixels.error());
    EpsPicture picture{std::move(*pixels), {}, {}, {}};
    if (const double resolution = source.dotsPerInch(); resolution > 0)
        picture.dotsPerInch = resolution;
    const auto coded = [&](const magick::Image& image, magick::WriteOptions write,
                           ByteBuffer& into) -> Result<void> {
        auto bytes = image.write(write);
        if (!bytes)
            return fail(bytes.error());
        into = std::move(*bytes);
        return {};
    };
    Result<void> made;
    if (filtered && compression == EpsCompression::Jpeg)
        made = coded(
            source, {.coder = "JPEG", .quality = options.quality, .depth = 8}, picture.jpeg);
    if (filtered && compression == EpsCompression::Fax) {
        // The coder wants black and white already: it does not choose them well itself.
        auto bilevel = magick::withOptions(source, std::vector<std::string>{"-monochrome"});
        if (!bilevel)
            return fail(bilevel.error());
        made = coded(*bilevel, {.coder = "GROUP4", .depth = 1}, picture.fax);
    }
    if (made && tiffPreview)
        made = coded(source, {.coder = "TIFF", .depth = 8, .compression = "LZW"}, picture.tiff);
    if (!made)
        return fail(made.error());
    return picture;
}

// Our own EPS of the first frame, with the pixels coded as the options ask.
Result<ByteBuffer> encodeEps(const magick::Image& frames, const TargetOptions& options)
{
    auto first = frames.frame(0);
    if (!first)
        return fail(first.error());
    const EpsKind kind = epsKindOf(options.epsType);
    const EpsCompression compression = epsCompressionOf(options.epsCompression);
    auto picture
        = postScriptPicture(*first, options, kind == EpsKind::Level2 || kind == EpsKind::Level3,
            compression, kind == EpsKind::TiffPreview);
    if (!picture)
        return fail(picture.error());
    return writeEps(*picture, kind, compression);
}

// Our own PostScript document: a page a frame, the pixels coded as the options ask.
Result<ByteBuffer> encodePostScript(const magick::Image& frames, const TargetOptions& options)
{
    const EpsCompression compression = epsCompressionOf(options.epsCompression);
    std::vector<EpsPicture> pages;
    for (int index = 0; index < frames.frameCount(); ++index) {
        auto frame = frames.frame(index);
        if (!frame)
            return fail(frame.error());
        auto page = postScriptPicture(
            *frame, options, compression != EpsCompression::None, compression, false);
        if (!page)
            return fail(page.error());
        pages.push_back(std::move(*page));
    }
    return writePostScript(pages, compression);
}

// The PNG options of a row: a coder of the PNG family that the options chose is a layout.
// An EXIF block as a JPEG file holds it: "Exif", two zero bytes, and a TIFF header.
bool isExifBlock(Bytes block)
{
    const std::string_view text = asText(block);
    return text.size() >= 14 && text.substr(0, 6) == std::string_view("Exif\0\0", 6)
        && (text.substr(6, 4) == std::string_view("II*\0", 4)
            || text.substr(6, 4) == std::string_view("MM\0*", 4));
}

PngEncoding pngEncoding(const WriterRow& row, const TargetOptions& options)
{
    PngEncoding encoding;
    encoding.kind = options.coder == "PNG8" ? PngKind::Palette
        : options.coder == "PNG24"          ? PngKind::Rgb
        : options.coder == "PNG32"          ? PngKind::Rgba
                                            : PngKind::Smallest;
    encoding.quality = options.quality;
    encoding.colours = row.colours > 0 ? row.colours : options.colours;
    encoding.interlaced = !options.interlace.empty() && options.interlace != "None";
    encoding.bare
        = std::ranges::find(options.pictureOptions, "-strip") != options.pictureOptions.end();
    encoding.texts = options.properties;
    encoding.compressTexts = options.compressProperties;
    return encoding;
}

// The picture laid out as its format wants it where ImageMagick's coder does not: a Photo CD
// picture fills the 768 by 512 pixels of its base image in its own proportions (the coder shrinks a
// larger one itself, but leaves a smaller one a stamp in a grey field); a row of two colours is
// black and white. An empty image when nothing changes.
Result<magick::Image> laidOutFor(
    const magick::Image& frames, const WriterRow& row, magick::WriteOptions& write)
{
    std::vector<std::string> words;
    if (row.coder == "PCD")
        words = {"-resize", "768x512"};
    if (row.colours == 2) {
        words.push_back("-monochrome");
        write.colours = 0;
    }
    if (words.empty())
        return magick::Image();
    return magick::withOptions(frames, words);
}

// A file that ImageMagick wrote counts as written only when its own coder reads every pixel of
// it back: some coders write layouts that their reader refuses (a Photoshop palette, JBIG of
// several frames). Pixels without a header, whose size the file does not hold, are taken as
// they are.
Status readsBack(const std::string& coder, const ByteBuffer& file)
{
    constexpr std::array headerless{"GRAY", "RGB", "RGBA", "CMYK", "MONO", "UYVY", "YUV"};
    // PCL is read only through a PCL interpreter, and none is packaged here.
    if (std::ranges::find(headerless, coder) != headerless.end() || coder == "PCL"
        || !magick::canRead(coder))
        return {};
    if (auto back = magick::Image::read(asBytes(file), {.coder = coder}); !back)
        return fail("the file written cannot be read back as " + coder + ": " + back.message());
    return {};
}

// The bits a sample that the row writes: a deep source's 16 where they are kept, else the
// options' own.
int depthFor(const WriterRow& row, const TargetOptions& options)
{
    const bool deep = options.depthOfSource && options.sourceDepth > 8 && options.depth == 8
        && options.colours == 0 && row.colours == 0 && holdsSixteenBits(row);
    return deep ? 16 : options.depth;
}

// ImageMagick's Palm writer stores a picture of a single colour in one bit a pixel, all of them
// white: a dark colour would come out as its negative, and is refused.
Status palmTakes(const magick::Image& frames)
{
    auto count = magick::colourCount(frames);
    if (!count || *count != 1)
        return {};
    auto pixels = frames.toRaster(PixelKind::Rgba8);
    if (!pixels || pixels->empty())
        return {};
    const Rgba colour = pixels->pixel(0, 0);
    if (299 * colour.red + 587 * colour.green + 114 * colour.blue >= 128 * 1000)
        return {};
    return fail("a Palm bitmap of a single dark colour would be stored white");
}

Result<ByteBuffer> encodeOne(
    const magick::Image& frames, const WriterRow& row, const TargetOptions& options)
{
    switch (row.writer) {
    case WriterKind::Magick: {
        if (!magick::canWrite(row.coder))
            return fail("this build cannot write " + row.coder + " files");
        // The options may choose a coder of the row's own format (PNG8 for PNG).
        const bool sameFormat
            = !options.coder.empty() && withoutVersion(options.coder) == withoutVersion(row.coder);
        std::string coder = sameFormat ? options.coder : row.coder;
        // An animation needs the newer GIF, whatever version was chosen.
        if (coder == "GIF87" && frames.frameCount() > 1)
            coder = "GIF";
        magick::WriteOptions write{.coder = coder,
            .quality = options.quality,
            .depth = depthFor(row, options),
            .compression = row.compression.empty() ? options.compression : row.compression,
            .colours = row.colours > 0 ? row.colours : options.colours};
        write.properties = options.properties;
        write.densityX = options.densityX;
        write.densityY = options.densityY;
        write.units = options.units;
        write.interlace = options.interlace;
        write.removeProfiles = options.removeProfiles;
        for (const auto& [name, file] : options.addProfiles) {
            auto bytes = readFile(file, uint64_t(1) << 20); // a profile block is at most 64 KiB
            if (!bytes)
                return fail("the " + name + " profile " + file.string() + ": " + bytes.message());
            if (name == "exif" && !isExifBlock(asBytes(*bytes)))
                return fail("the exif profile " + file.string()
                    + " is no EXIF block: it does not begin with \"Exif\" and a TIFF header");
            write.addProfiles.emplace_back(name, std::move(*bytes));
        }
        // Photoshop files of a palette are written in a layout that no reader here takes.
        write.directColour = row.coder == "PSD";
        // The PICT coder stores the IPTC block in a comment of its own length, and an odd one
        // leaves the opcodes after it off their word boundary: the picture then reads black.
        if (row.coder == "PICT")
            if (auto iptc = magick::profileOf(frames, "iptc"); iptc && iptc->size() % 2 == 1) {
                iptc->push_back(std::byte(0));
                write.addProfiles.emplace_back("iptc", std::move(*iptc));
            }
        if (row.coder == "JNG")
            write.definitions.emplace_back("png:exclude-chunk", "date,time");
        if (row.coder == "JP2" && (options.jp2Kilobytes > 0 || options.jp2Ratio > 0)) {
            // The coder takes a ratio of the raw pixels to the file: for a file of about that
            // size, the raw size over it.
            const double raw = 3.0 * frames.width() * frames.height();
            const double ratio = options.jp2Ratio > 0
                ? double(options.jp2Ratio)
                : std::max(1.0, raw / (1024.0 * options.jp2Kilobytes));
            write.definitions.emplace_back("jp2:rate", std::to_string(ratio));
        }
        if (row.coder == "PALM")
            if (auto takes = palmTakes(frames); !takes)
                return fail(takes.error());
        auto laidOut = laidOutFor(frames, row, write);
        if (!laidOut)
            return fail(laidOut.error());
        auto bytes = (laidOut->empty() ? frames : *laidOut).write(write);
        if (bytes && row.coder == "GIF")
            setGifTiming(*bytes, options, frames.format() == "GIF");
        if (bytes)
            if (auto back = readsBack(coder, *bytes); !back)
                return fail(back.error());
        return bytes;
    }
    case WriterKind::Png: {
        PngEncoding encoding = pngEncoding(row, options);
        encoding.deep = depthFor(row, options) == 16;
        return writePng(frames, encoding);
    }
    case WriterKind::Netpbm:
        return throughNetpbm(frames, row, options);
    case WriterKind::Pdf: {
        PdfPage page = options.pdf;
        page.sixteenBits = depthFor(row, options) == 16;
        return writePdf(frames, page);
    }
    case WriterKind::EPS:
        return encodeEps(frames, options);
    case WriterKind::PostScript:
        return encodePostScript(frames, options);
    case WriterKind::GhostscriptPostScript:
    case WriterKind::Digifax: {
        auto pdf = writePdf(frames, options.pdf);
        if (!pdf)
            return pdf;
        if (row.writer == WriterKind::Digifax)
            return throughGhostscript(*pdf, {"-sDEVICE=dfaxhigh"});
        const std::string level = row.arguments == "3" ? "3" : "2";
        auto postScript
            = throughGhostscript(*pdf, {"-sDEVICE=ps2write", "-dLanguageLevel=" + level});
        if (postScript)
            sayLanguageLevel(*postScript, level);
        return postScript;
    }
    case WriterKind::Yuv:
        return writePlanarYuv(frames, row.arguments == "2x1" ? 1 : 2);
    case WriterKind::Registered:
        return row.encode(frames, options);
    case WriterKind::Unavailable:
        break;
    }
    return fail(row.unavailableBecause);
}

// The size the row requires, or the one the options ask for; an empty image when the picture
// already fits, so that a photograph is not copied for nothing.
Result<magick::Image> constrained(
    const magick::Image& frames, const WriterRow& row, const TargetOptions& options)
{
    int width = row.width > 0 ? row.width : options.width;
    int height = row.width > 0 ? row.height : options.height;
    // ICO stops at 256 pixels a side.
    if (row.coder == "ICO" || row.coder == "CUR") {
        if (frames.width() > 256 || frames.height() > 256) {
            const double scale = 256.0 / std::max(frames.width(), frames.height());
            width = std::max(1, int(frames.width() * scale));
            height = std::max(1, int(frames.height() * scale));
        }
    }
    if (width > 0 && height > 0 && (width != frames.width() || height != frames.height()))
        return frames.resized(width, height, options.filter);
    return magick::Image();
}

// True when the row's writer stores a CMYK picture as CMYK: ImageMagick's JPEG, TIFF, Photoshop
// and MIFF coders. Every other writer takes red, green and blue samples, and reads the ink of a
// CMYK picture as light.
bool keepsCmyk(const WriterRow& row)
{
    constexpr std::array cmyk{
        "JPEG", "PJPEG", "JPG", "TIFF", "TIFF64", "PTIF", "PSD", "PSB", "MIFF"};
    return row.writer == WriterKind::Magick
        && std::ranges::find(cmyk, std::string_view(row.coder)) != cmyk.end();
}

// The options that change the pixels before the writer sees them: a colour space, a
// transparent colour. An empty image when there are none.
Result<magick::Image> preparedForTarget(const magick::Image& frames, const TargetOptions& options)
{
    std::vector<std::string> words = options.pictureOptions;
    if (options.transparentColour >= 0) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", options.transparentColour & 0xff,
            (options.transparentColour >> 8) & 0xff, (options.transparentColour >> 16) & 0xff);
        const double fuzz = std::clamp(options.transparentFuzz, 0, 255) * 100.0 / 255.0;
        words.insert(words.end(), {"-fuzz", std::to_string(fuzz) + "%", "-transparent", colour});
    }
    if (words.empty())
        return magick::Image();
    return magick::withOptions(frames, words);
}

} // namespace

std::filesystem::path numberedName(
    const std::filesystem::path& target, int index, const Numbering& numbering)
{
    char number[24];
    if (numbering.bare)
        std::snprintf(number, sizeof number, "%d", numbering.first + index);
    else if (numbering.joined)
        std::snprintf(number, sizeof number, "%0*d", numbering.digits, numbering.first + index);
    else
        std::snprintf(number, sizeof number, "_%0*d", numbering.digits, numbering.first + index);
    return target.parent_path() / (target.stem().string() + number + target.extension().string());
}

namespace {

} // namespace

bool keepsFrames(const WriterRow& row)
{
    // Samples without a header would run the frames together into one stream that no reader can
    // part: such files keep one frame, as single-picture formats do.
    constexpr std::array headerless{"GRAY", "RGB", "RGBA", "CMYK", "MONO", "UYVY"};
    // ImageMagick's JBIG coder writes every frame, and its reader fails on a file of more than one.
    constexpr std::array unreadable{"JBG", "JBIG", "BIE"};
    switch (row.writer) {
    case WriterKind::Magick:
        return magick::canWriteFrames(row.coder)
            && std::ranges::find(headerless, row.coder) == headerless.end()
            && std::ranges::find(unreadable, row.coder) == unreadable.end();
    case WriterKind::Pdf:
    case WriterKind::PostScript:
    case WriterKind::GhostscriptPostScript:
    case WriterKind::Digifax:
        return true;
    case WriterKind::Registered:
        return row.frames;
    default:
        return false;
    }
}

bool holdsSixteenBits(const WriterRow& row)
{
    // Formats whose ImageMagick coder writes the samples it holds, at 16 bits when asked.
    constexpr std::array deep{"PNG", "MNG", "TIFF", "PTIF", "PNM", "PPM", "PGM", "PAM", "MIFF",
        "SGI", "PSD", "FITS", "DPX", "JP2", "JPC"};
    switch (row.writer) {
    case WriterKind::Png:
    case WriterKind::Pdf:
        return true;
    case WriterKind::Magick:
        return std::ranges::find(deep, std::string_view(row.coder)) != deep.end();
    default:
        return false;
    }
}

Result<std::vector<OutputFile>> encodeTarget(const magick::Image& frames, const WriterRow& row,
    const TargetOptions& options, const std::filesystem::path& target)
{
    if (row.writer == WriterKind::Unavailable)
        return fail(row.unavailableBecause);
    if (!options.refusal.empty())
        return fail(options.refusal);
    if (row.writer == WriterKind::Magick && !magick::canWrite(row.coder))
        return fail("this build cannot write " + row.coder + " files");
    // Every source reaches the writer in the colour space that it takes: a CMYK or Lab picture
    // in sRGB, unless the format stores it as it is.
    auto turned = keepsCmyk(row) ? Result<magick::Image>(magick::Image()) : magick::inSrgb(frames);
    if (!turned)
        return fail(turned.error());
    const magick::Image& inSpace = turned->empty() ? frames : *turned;
    auto prepared = preparedForTarget(inSpace, options);
    if (!prepared)
        return fail(prepared.error());
    const magick::Image& prepares = prepared->empty() ? inSpace : *prepared;
    // An animation whose frames hold only what changes reaches every other format as its frames
    // are seen, before any resizing: the pages of those formats know no frame's place on the
    // canvas nor what becomes of it before the next.
    constexpr std::array animations{"GIF", "GIF87", "MNG"};
    const auto animated = [&](const std::string& coder) {
        return std::ranges::find(animations, std::string_view(coder)) != animations.end();
    };
    auto seen = prepares.frameCount() > 1 && animated(prepares.format())
            && !(row.writer == WriterKind::Magick && animated(row.coder))
        ? prepares.coalesced()
        : Result<magick::Image>(magick::Image());
    if (!seen)
        return fail(seen.error());
    const magick::Image& source = seen->empty() ? prepares : *seen;
    auto resized = constrained(source, row, options);
    if (!resized)
        return fail(resized.error());
    const magick::Image* fitted = resized->empty() ? &source : &*resized;
    std::vector<OutputFile> files;
    if (fitted->frameCount() == 1 || (keepsFrames(row) && !options.pagesAlone)) {
        auto bytes = encodeOne(*fitted, row, options);
        if (!bytes)
            return fail(bytes.error());
        files.push_back({target, std::move(*bytes)});
        return files;
    }
    if (!options.pagesToFiles) {
        // An animation in a single-picture format keeps its last frame as it is seen.
        auto whole = fitted->coalesced();
        if (!whole)
            return fail(whole.error());
        auto last = whole->frame(whole->frameCount() - 1);
        if (!last)
            return fail(last.error());
        auto bytes = encodeOne(*last, row, options);
        if (!bytes)
            return fail(bytes.error());
        files.push_back({target, std::move(*bytes)});
        return files;
    }
    for (int index = 0; index < fitted->frameCount(); ++index) {
        auto frame = fitted->frame(index);
        if (!frame)
            return fail(frame.error());
        auto bytes = encodeOne(*frame, row, options);
        if (!bytes)
            return fail(bytes.error());
        files.push_back({numberedName(target, index, options.numbering), std::move(*bytes)});
    }
    return files;
}

} // namespace zel::convert
