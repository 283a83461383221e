#include "convert/WriterJudges.h"

#include "core/formats/TargetTables.h"

#include <map>
#include <set>

namespace zel::convert {

namespace {

// Netpbm's reader of each netpbm writer.
const std::map<std::string, WriterJudge>& netpbmJudges()
{
    static const std::map<std::string, WriterJudge> judges{
        {"pbmtoatk", {"atktopbm", {"FILE"}}},
        {"pbmtocmuwm", {"cmuwmtopbm", {"FILE"}}},
        {"ppmtoilbm", {"ilbmtoppm", {"FILE"}}},
        {"pbmtogem", {"gemtopnm", {"FILE"}}},
        {"pbmtomacp", {"macptopbm", {"FILE"}}},
        {"pbmtomda", {"mdatopbm", {"FILE"}}},
        {"pbmtomgr", {"mgrtopbm", {"FILE"}}},
        {"pbmtomrf", {"mrftopbm", {"FILE"}}},
        {"pamtoxvmini", {"xvminitoppm", {"FILE"}}},
        {"ppmtoneo", {"neotoppm", {"FILE"}}},
        {"ppmtopi1", {"pi1toppm", {"FILE"}}},
        {"pbmtopi3", {"pi3topbm", {"FILE"}}},
        {"ppmtospu", {"sputoppm", {"FILE"}}},
        {"pnmtorle", {"convert", {"RLE:FILE", "PNM:-"}}},
    };
    return judges;
}

const std::vector<std::string> firstFrame{
    "-v", "error", "-i", "FILE", "-frames:v", "1", "-f", "image2pipe", "-c:v", "ppm", "-"};

// The formats of our own codecs and who else reads them; an empty program: nobody here.
const std::map<std::string, WriterJudge>& registeredJudges()
{
    static const std::map<std::string, WriterJudge> judges{
        {".jls", {"ffmpeg", {"-v", "error", "-i", "FILE", "-f", "image2pipe", "-c:v", "ppm", "-"}}},
        // Films of the pictures: their first frame.
        {".avi", {"ffmpeg", firstFrame}},
        {".mpg", {"ffmpeg", firstFrame}},
        {".swf", {"ffmpeg", firstFrame}},
        {".img", {"leaftoppm", {"FILE"}}},
        {".ico", {"convert", {"ICO:FILE[0]", "PNM:-"}}},
        {".cur", {"convert", {"CUR:FILE[0]", "PNM:-"}}},
        {".fac", {"fstopgm", {"FILE"}}},
        {".xwd", {"xwdtopnm", {"FILE"}}},
        // Fax files: sfftobmp writes its TIFF on the standard output, without doubling the lines.
        {".sff", {"sfftobmp", {"-q", "-r", "-t", "FILE", "-o", "-"}, "TIFF"}},
        // netpbm's sirtopnm starts its pixels a sample early, inside the header.
        {".sir", {}},
        {".hdf", {"gdal_translate", {"-q", "-of", "PNG", "FILE", "/vsistdout/"}, "PNG"}},
        {".pot", {"giftopnm", {"FILE"}}},
        // Alias PIX: ImageMagick keeps the picture only when asked for the first one.
        {".pix", {"convert", {"PIX:FILE[0]", "PNM:-"}}},
        // GIMP opens the file and exports it again, in a test of its own.
        {".xcf", {"gimp-console", {}}},
        // The emulator library's tools read the snapshot's header and screen, in a test of its own.
        {".sp", {"snapconv", {}}},
        // A table of pixel values, decoded by its layout in the tests.
        {".sfi", {}},
        {".sna", {"snapconv", {}}},
        {".z80", {"snapconv", {}}},
        // A VRML browser parses the scene and gives its texture's pixels, in a test of its own.
        {".wrl", {"tovrmlx3d", {}}},
        {".dxf", {}},
        {".koa", {}},
        {".pic", {}},
        {".hf", {}},
        {".mag", {}},
        {".pbitm", {}},
        {".prf", {}},
        {".scr", {}},
        {".spr", {}},
        {".txt", {}},
        {".vbm", {}},
        {".89i", {}},
        {".pse", {}},
    };
    return judges;
}

// Formats that ImageMagick here writes but does not read back: the tests decode their layout.
const std::set<std::string> decodedByLayout{"CIP", "PCL"};

// Pixels without a header: the judge is told their size.
const std::set<std::string> headerlessCoders{"GRAY", "RGB", "UYVY", "YUV"};

// ImageMagick rows that another reader judges: a FITS picture by GDAL, which draws its rows from
// the bottom up as FFmpeg and ImageMagick do, and not as netpbm; ImageMagick takes every DPX file's
// samples for linear light; its sixel reader leaves the pixels unset for every coder but PNG.
const std::map<std::string, WriterJudge>& magickRowJudges()
{
    static const std::map<std::string, WriterJudge> judges{
        {"FITS", {"gdal_translate", {"-q", "-of", "PNG", "FILE", "/vsistdout/"}, "PNG"}},
        {"DPX", {"ffmpeg", {"-v", "error", "-i", "FILE", "-f", "image2pipe", "-c:v", "ppm", "-"}}},
        {"SIXEL", {"convert", {"SIXEL:FILE[0]", "PNG:-"}, "PNG"}},
    };
    return judges;
}

// Raw YUV samples, told their size and layout.
WriterJudge rawVideoJudge(const std::string& layout, int width, int height)
{
    return {"ffmpeg",
        {"-v", "error", "-f", "rawvideo", "-pix_fmt", layout, "-s",
            std::to_string(width) + "x" + std::to_string(height), "-i", "FILE", "-f", "image2pipe",
            "-c:v", "ppm", "-"}};
}

} // namespace

std::optional<WriterJudge> judgeOf(const WriterRow& row, int width, int height)
{
    switch (row.writer) {
    case WriterKind::Magick:
    case WriterKind::Png:
        if (decodedByLayout.contains(row.coder))
            return WriterJudge{};
        if (magickRowJudges().contains(row.coder))
            return magickRowJudges().at(row.coder);
        if (headerlessCoders.contains(row.coder))
            return WriterJudge{"convert",
                {"-size", std::to_string(width) + "x" + std::to_string(height), "-depth", "8",
                    row.coder + ":FILE", "PNM:-"}};
        return WriterJudge{"convert", {row.coder + ":FILE[0]", "PNM:-"}};
    case WriterKind::Netpbm:
        if (netpbmJudges().contains(row.coder))
            return netpbmJudges().at(row.coder);
        if (row.coder == "ppmtoyuv")
            return rawVideoJudge("uyvy422", width, height);
        return WriterJudge{};
    case WriterKind::Digifax:
        // Ghostscript writes DigiFAX pages and reads none. After the file's header of 64 bytes
        // comes the page in group 3 coding, as netpbm's g3topbm reads it.
        return WriterJudge{"g3topbm", {}, "PNM", 64};
    case WriterKind::Pdf:
    case WriterKind::PostScript:
    case WriterKind::GhostscriptPostScript:
    case WriterKind::EPS:
        return WriterJudge{"gs",
            {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72", "-sDEVICE=ppmraw",
                "-sOutputFile=-", "FILE"}};
    case WriterKind::Yuv:
        return rawVideoJudge(row.arguments == "2x1" ? "yuv422p" : "yuv420p", width, height);
    case WriterKind::Registered:
        if (registeredJudges().contains(row.extension))
            return registeredJudges().at(row.extension);
        return std::nullopt;
    case WriterKind::Unavailable:
        break;
    }
    return std::nullopt;
}

std::string writtenPictureJudges(std::string_view extension)
{
    std::set<std::string> names;
    bool written = false;
    bool ownOnly = false;
    for (const core::TargetRow& target : core::targetRows(core::Category::Images)) {
        if (target.extension != extension)
            continue;
        const WriterRow row = writerFor(target);
        if (row.writer == WriterKind::Unavailable)
            continue;
        written = true;
        if (const auto judge = judgeOf(row, 1, 1); judge && !judge->program.empty())
            names.insert(judgeName(*judge));
        else
            ownOnly = true;
    }
    if (!written)
        return {};
    // Files that no program here reads: the tests decode the commands and values of their public
    // layout (Epson printer graphics, SFI tables, PCL rasters, Cisco IP phone XML).
    if (names.empty()
        && (extension == ".epson" || extension == ".sfi" || extension == ".pcl"
            || extension == ".cip"))
        return "read back by the tests' decoding of its public layout only";
    if (names.empty())
        return std::string(ownReaderOnly);
    std::string text = "judged by ";
    for (const std::string& name : names)
        text += (text.ends_with(" by ") ? "" : " and ") + name;
    if (ownOnly)
        text += "; another row " + std::string(ownReaderOnly);
    return text;
}

std::string judgeName(const WriterJudge& judge)
{
    if (judge.program.empty())
        return {};
    if (judge.program == "convert")
        return "ImageMagick";
    if (judge.program == "gs")
        return "Ghostscript";
    if (judge.program == "gdal_translate")
        return "GDAL";
    if (judge.program == "ffmpeg")
        return "ffmpeg";
    if (judge.program == "gimp-console")
        return "GIMP";
    if (judge.program == "tovrmlx3d")
        return "the VRML browser's tovrmlx3d";
    if (judge.program == "sfftobmp")
        return "sfftobmp";
    if (judge.program == "snapconv")
        return "the Spectrum emulator's snapconv";
    return "netpbm's " + judge.program;
}

} // namespace zel::convert
