/*
 * Reads pictures by running other programs and decoding what they write to their standard output.
 * An extension leads through childRoute to a route; readThroughChild then checks the sizes the
 * file claims, has requestFor build the command line and lets runAndDecode run it and decode the
 * result. Films have calls of their own for counting and choosing frames, and joinedStreams
 * returns a child's bytes undecoded. The drawing settings are shared and are read when a command
 * line is built, so a change affects later readings only.
 */
#include "readers/ChildReaders.h"

#include "base/ByteReader.h"
#include "base/ChildProcess.h"
#include "base/ConverterClaims.h"
#include "base/LayoutChecks.h"
#include "base/Raster.h"
#include "base/SafeFile.h"
#include "base/SharedValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zel::readers {

namespace {

using namespace std::string_view_literals;
using K = ChildKind;

// Only formats whose reader is the outside program's own; a name we are unsure of is left out.
constexpr std::array routes{
    ChildRoute{".neo", K::Netpbm, "neotoppm"},
    ChildRoute{".pi1", K::Netpbm, "pi1toppm"},
    ChildRoute{".pc1", K::Netpbm, "pc1toppm"},
    ChildRoute{".pi3", K::Netpbm, "pi3topbm"},
    ChildRoute{".spu", K::Netpbm, "sputoppm"},
    ChildRoute{".spc", K::Netpbm, "spctoppm"},
    ChildRoute{".mtv", K::Netpbm, "mtvtoppm"},
    ChildRoute{".qrt", K::Netpbm, "qrttoppm"},
    ChildRoute{".sld", K::Netpbm, "sldtoppm"},
    ChildRoute{".lbm", K::Netpbm, "ilbmtoppm"},
    ChildRoute{".ilbm", K::Netpbm, "ilbmtoppm"},
    ChildRoute{".macp", K::Netpbm, "macptopbm"},
    ChildRoute{".mgr", K::Netpbm, "mgrtopbm"},
    ChildRoute{".mda", K::Netpbm, "mdatopbm"},
    ChildRoute{".ybm", K::Netpbm, "ybmtopbm"},
    ChildRoute{".cmu", K::Netpbm, "cmuwmtopbm"},
    ChildRoute{".g3", K::Netpbm, "g3topbm"},
    ChildRoute{".wbmp", K::Netpbm, "wbmptopbm"},
    ChildRoute{".wap", K::Netpbm, "wbmptopbm"},
    ChildRoute{".p7", K::Netpbm, "xvminitoppm"},
    ChildRoute{".srf", K::Netpbm, "srftopam"},
    ChildRoute{".leaf", K::Netpbm, "leaftoppm"},
    ChildRoute{".xim", K::Netpbm, "ximtoppm"},
    ChildRoute{".rla", K::Netpbm, "rlatopam"},
    ChildRoute{".411", K::Netpbm, "411toppm"},
    ChildRoute{".icb", K::Magick, "TGA"},
    ChildRoute{".vda", K::Magick, "TGA"},
    ChildRoute{".int", K::Magick, "SGI"},
    ChildRoute{".inta", K::Magick, "SGI"},
    ChildRoute{".bw", K::Magick, "SGI"},
    ChildRoute{".pcc", K::Magick, "PCX"},
    ChildRoute{".ximg", K::Ffmpeg, ""},
    ChildRoute{".vbn", K::Ffmpeg, ""},
    ChildRoute{".flc", K::Ffmpeg, ""},
    ChildRoute{".fli", K::Ffmpeg, ""},
    ChildRoute{".flx", K::Ffmpeg, ""},
    ChildRoute{".swf", K::Ffmpeg, ""},
    ChildRoute{".djvu", K::Djvu, ""},
    ChildRoute{".adf", K::Gdal, ""},
    ChildRoute{".asc", K::Gdal, ""},
    ChildRoute{".bil", K::Gdal, ""},
    ChildRoute{".bt", K::Gdal, ""},
    ChildRoute{".ddf", K::Gdal, ""},
    ChildRoute{".dhm", K::Gdal, ""},
    ChildRoute{".dt0", K::Gdal, ""},
    ChildRoute{".dt1", K::Gdal, ""},
    ChildRoute{".kap", K::Gdal, ""},
    ChildRoute{".n1", K::Gdal, ""},
    ChildRoute{".nitf", K::Gdal, ""},
    ChildRoute{".ntf", K::Gdal, ""},
    ChildRoute{".pds", K::Gdal, ""},
    ChildRoute{".lif", K::Devil, ""},
    ChildRoute{".mdl", K::Devil, ""},
    ChildRoute{".pxr", K::Devil, ""},
    ChildRoute{".wal", K::Devil, ""},
    ChildRoute{".pspimage", K::Devil, ""},
    ChildRoute{".dxf", K::Drawing, ""},
    ChildRoute{".plo", K::Hpgl, ""},
    ChildRoute{".hgl", K::Hpgl, ""},
    ChildRoute{".ttf", K::Font, ""},
    ChildRoute{".ttc", K::Font, ""},
    ChildRoute{".otf", K::Font, ""},
    ChildRoute{".pfb", K::Font, ""},
    ChildRoute{".pfa", K::Font, ""},
    ChildRoute{".fon", K::Font, ""},
    ChildRoute{".txt", K::Text, ""},
};

// ImageMagick's own program, not whatever another package put on PATH under its name.
std::string magickProgram()
{
    for (const char* candidate :
        {"/usr/bin/convert-im6.q16", "/usr/bin/convert", "/usr/bin/magick"})
        if (std::filesystem::exists(candidate))
            return candidate;
    // A bare name is left to the search on PATH, and runAndDecode reports it when that finds
    // nothing.
    return "convert";
}

// Our own child program, beside the running one (or on PATH).
std::string zelreadProgram()
{
    const std::filesystem::path beside = programFolder() / "zelread";
    return std::filesystem::exists(beside) ? beside.string() : std::string("zelread");
}

// One answer for the whole raster, from which requestFor chooses the options of gdal_translate:
// Bytes and Sixteen need none, WithinBytes converts to bytes, and Beyond converts and scales.
enum class BandDepth
{
    Bytes, // every band holds bytes (palette indexes among them)
    WithinBytes, // deeper bands whose values all lie in 0..255: given as they are
    Sixteen, // unsigned 16-bit samples beyond a byte: kept as they are, as a 16-bit PNG holds them
    Beyond, // heights, measures: their range is scaled to the picture's
};

// How GDAL stores the raster's bands, from gdalinfo's line of each band ("Band 1 Block=64x1
// Type=Byte, ColorInterp=Palette") and, below it, the range it computed ("Computed
// Min/Max=0.000,255.000").
BandDepth bandDepth(const std::string& path, std::chrono::milliseconds timeLimit)
{
    // "-mm" makes gdalinfo go through the samples for their real range. This run has the full time
    // limit for itself, and the conversion afterwards gets the same again.
    auto info
        = runChild({.program = "gdalinfo", .arguments = {"-mm", path}, .timeLimit = timeLimit});
    // Without an answer no option is added, and gdal_translate is left to say what is wrong with
    // the file.
    if (!info || !info->succeeded())
        return BandDepth::Bytes;
    const std::string text(reinterpret_cast<const char*>(info->output.data()), info->output.size());
    bool deep = false; // a band holds more than bytes
    bool sixteen = false; // an unsigned 16-bit band holds values beyond a byte
    bool beyond = false; // another deep band holds values beyond a byte
    bool deepBand = false;
    bool unsignedSixteen = false;
    // Goes through the text line by line; the last line may lack its line feed, so npos is brought
    // back to the end of the text.
    for (size_t line = 0; line < text.size();) {
        const size_t end = std::min(text.find('\n', line), text.size());
        const std::string row(text, line, end - line);
        line = end + 1;
        const size_t type = row.find(" Type=");
        if (row.starts_with("Band ") && type != std::string::npos) {
            // The 6 skips " Type=", and the comma is compared too, so that only the whole type
            // name matches. Both flags describe the current band and hold for the lines below it
            // until the next band line.
            deepBand = row.compare(type + 6, 5, "Byte,") != 0;
            unsignedSixteen = row.compare(type + 6, 7, "UInt16,") == 0;
            deep = deep || deepBand;
            continue;
        }
        double lowest = 0;
        double highest = 0;
        const size_t range = row.find("Computed Min/Max=");
        // The 17 is the length of "Computed Min/Max=". A UInt16 band with 0.000,4095.000 sets
        // `sixteen`, a Float32 band with -3.500,812.250 sets `beyond`, and an Int16 band with
        // 0.000,200.000 sets neither and stays WithinBytes.
        if (deepBand && range != std::string::npos
            && std::sscanf(row.c_str() + range + 17, "%lf,%lf", &lowest, &highest) == 2
            && (lowest < 0 || highest > 255 || lowest != std::floor(lowest)
                || highest != std::floor(highest)))
            (unsignedSixteen ? sixteen : beyond) = true;
    }
    // Tested first, because the output type applies to all bands together: one band of measures
    // makes the whole raster scaled.
    if (beyond)
        return BandDepth::Beyond;
    if (sixteen)
        return BandDepth::Sixteen;
    return deep ? BandDepth::WithinBytes : BandDepth::Bytes;
}

// Fills in the program and its arguments only; the caller sets the limits of time and memory. The
// time limit given here serves the gdalinfo run that precedes a GDAL conversion.
ChildRequest requestFor(
    const std::filesystem::path& file, const ChildRoute& route, std::chrono::milliseconds timeLimit)
{
    // An absolute path never starts with '-', so no program takes it for an option.
    const std::string path = std::filesystem::absolute(file).string();
    switch (route.kind) {
    // These converters write to standard output when they are given just the input file.
    case K::Netpbm:
        return {.program = std::string(route.tool), .arguments = {path}};
    // The coder before the path, as in "TGA:/x/a.icb[0]", sets the format by the route and not by
    // the file's name, and "[0]" takes only the first picture.
    case K::Magick:
        // The TGA coder only notes the corner where the first stored row belongs.
        return {.program = magickProgram(),
            .arguments = {std::string(route.tool) + ":" + path + "[0]", "-auto-orient", "png:-"}};
    case K::Djvu:
        return {.program = "ddjvu", .arguments = {"-format=ppm", "-page=1", path, "-"}};
    case K::Gdal: {
        ChildRequest request{.program = "gdal_translate", .arguments = {"-q", "-of", "PNG"}};
        const BandDepth depth = bandDepth(path, timeLimit);
        // Samples of 0 to 200 left at 16 bits would come out almost black, as white is 65535
        // there.
        if (depth == BandDepth::WithinBytes)
            request.arguments.insert(request.arguments.end(), {"-ot", "Byte"});
        // "-scale" without numbers stretches the range found in the raster to 0..255, so the
        // lowest height becomes black and the highest white.
        if (depth == BandDepth::Beyond)
            request.arguments.insert(request.arguments.end(), {"-ot", "Byte", "-scale"});
        // The paths come after the options. "/vsistdout/" is GDAL's own name for standard output.
        request.arguments.insert(request.arguments.end(), {path, "/vsistdout/"});
        return request;
    }
    case K::Hpgl: {
        // Taken once, so that all options of this command come from the same settings even if they
        // are changed meanwhile.
        const DrawingSettings drawing = currentDrawingSettings();
        ChildRequest request{.program = "hp2xx",
            .arguments = {"-q", "-m", "png", "-d", std::to_string(drawing.hpglDpi), "-r",
                std::to_string(drawing.hpglRotation)}};
        if (drawing.hpglTrueSize)
            request.arguments.push_back("-t");
        if (drawing.hpglColours)
            request.arguments.insert(request.arguments.end(), {"-c", "1234567"});
        // The "-" after "-f" sends the picture to standard output in place of a file.
        request.arguments.insert(request.arguments.end(), {"-f", "-", path});
        return request;
    }
    // zelread takes the kind of work as its first argument and the file as its second; this holds
    // for the drawing, font and text kinds too.
    case K::Devil:
        return {.program = zelreadProgram(), .arguments = {"devil", path}};
    case K::Drawing:
        return {.program = zelreadProgram(),
            .arguments = {"drawing", path, std::to_string(currentDrawingSettings().dxfWidth)}};
    case K::Font:
        return {.program = zelreadProgram(), .arguments = {"font", path}};
    // The values are told apart by their position alone, so their order here and in zelread must
    // change together. The bold flag travels as "1" or "0".
    case K::Text: {
        const DrawingSettings look = currentDrawingSettings();
        return {.program = zelreadProgram(),
            .arguments = {"text", path, look.textFont, std::to_string(look.textPoints),
                look.textBold ? "1" : "0", std::to_string(look.textWidth),
                std::to_string(look.textHeight)}};
    }
    // Leaves the switch for the return at the end, which thereby also gives the function a result
    // for a value outside the enum.
    case K::Ffmpeg:
        break;
    }
    // "-nostdin" keeps ffmpeg from reading the program's own input. Only the first frame is
    // written, as a PNG to the pipe.
    return {.program = "ffmpeg",
        .arguments = {"-nostdin", "-v", "error", "-i", path, "-frames:v", "1", "-f", "image2pipe",
            "-c:v", "png", "-"}};
}

} // namespace

namespace {

SharedValue<DrawingSettings> sharedDrawing;

} // namespace

void useDrawingSettings(const DrawingSettings& settings)
{
    sharedDrawing.set(settings);
}

// Gives a copy, so a caller's values do not change under it when new settings are set.
DrawingSettings currentDrawingSettings()
{
    return sharedDrawing.get();
}

// The extension is compared exactly, in lower case and with its dot. The pointer leads into the
// constant table and stays valid for the whole run; null means that there is no route.
const ChildRoute* childRoute(std::string_view extension)
{
    for (const ChildRoute& route : routes)
        if (route.extension == extension)
            return &route;
    return nullptr;
}

// Names the library or tool that does the reading, which need not be the program that is started:
// zelread appears as DevIL, dxflib, FreeType or Qt, depending on the kind.
std::string readerName(const ChildRoute& route)
{
    switch (route.kind) {
    case K::Netpbm:
        return std::string(route.tool);
    case K::Magick:
        return "ImageMagick";
    case K::Ffmpeg:
        return "FFmpeg";
    case K::Djvu:
        return "ddjvu";
    case K::Gdal:
        return "GDAL";
    case K::Hpgl:
        return "hp2xx";
    case K::Devil:
        return "DevIL";
    case K::Drawing:
        return "dxflib";
    case K::Font:
        return "FreeType";
    case K::Text:
        return "Qt";
    }
    return {};
}

namespace {

// Runs the child and decodes what it wrote with `coder`.
Result<magick::Image> runAndDecode(ChildRequest request, std::string coder)
{
    const std::string program = request.program;
    // Looked up first, so that a program that is not installed gets a message of its own.
    if (findProgram(program).empty())
        return fail("the program " + program + " is not installed");
    auto outcome = runChild(request);
    if (!outcome)
        return fail(outcome.error());
    // Tested before success, since a child that was stopped for its time has not succeeded either
    // and would be reported with a misleading reason.
    if (outcome->timedOut)
        return fail(program + " took too long to read the picture");
    // A child that ends well but writes nothing has failed too. Of its errors only the first line
    // is shown; when that is empty, the signal or the missing output becomes the reason.
    if (!outcome->succeeded() || outcome->output.empty()) {
        std::string reason = outcome->errors.substr(0, outcome->errors.find('\n'));
        if (reason.empty())
            reason = outcome->signal != 0
                ? "it ended with signal " + std::to_string(outcome->signal)
                : "it wrote no picture";
        return fail(program + " cannot read the picture: " + reason);
    }
    // Naming the coder makes the bytes be read as the format the child was asked for, with no
    // guess from their content.
    auto image = magick::Image::read(Bytes(outcome->output), {.coder = std::move(coder)});
    if (!image)
        return fail(program + ": " + image.error().message);
    return image;
}

// The hundredths of a second a frame of the film's first video stream lasts, 0 when unknown.
int frameDelay(const std::string& path, std::chrono::milliseconds timeLimit)
{
    // The rate comes as a fraction such as "25/1" or "30000/1001", with nothing around it.
    auto probe = runChild({.program = "ffprobe",
        .arguments = {"-v", "error", "-select_streams", "v:0", "-show_entries",
            "stream=r_frame_rate", "-of", "csv=p=0", path},
        .timeLimit = timeLimit});
    // The delay is an extra: when ffprobe is absent or fails, the frames are still given, just
    // without a timing from here.
    if (!probe || !probe->succeeded())
        return 0;
    const std::string rate(
        reinterpret_cast<const char*>(probe->output.data()), probe->output.size());
    const size_t slash = rate.find('/');
    if (slash == std::string::npos)
        return 0;
    // atof stops at the slash, so the first call reads the number before it and the second the one
    // after it.
    const double frames = std::atof(rate.c_str());
    const double seconds = std::atof(rate.c_str() + slash + 1);
    if (frames <= 0 || seconds <= 0)
        return 0;
    // Turns the rate round and rounds to the nearest: 25/1 gives 4 and 30000/1001 gives 3.34, so
    // 3. At 500/1 the result would be 0, which means unknown, so it is raised to 1.
    return std::max(1, int(100.0 * seconds / frames + 0.5));
}

// The CMU, MicroDesign and wireless bitmap converters trust their headers' sizes.
Status checkConverterClaim(const std::filesystem::path& path, const ChildRoute& route)
{
    // Fourteen bytes and the file's length are enough for this check, so the file is not loaded
    // whole.
    if (route.tool == "cmuwmtopbm"sv) {
        auto head = readFileHead(path, 14);
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(path, error);
        if (!head || error)
            return ok(); // the converter says what is wrong
        return checkCmuBitmapClaim(asBytes(*head), size);
    }
    // These two checks need the whole file, read up to a limit of 1 GiB. If it cannot be read, the
    // check is passed over and the converter reports the trouble.
    if (route.tool == "mdatopbm"sv || route.tool == "wbmptopbm"sv) {
        auto data = readFile(path, uint64_t(1) << 30);
        if (!data)
            return ok();
        return route.tool == "mdatopbm"sv ? checkMicroDesignClaim(asBytes(*data))
                                          : checkWirelessBitmapClaim(asBytes(*data));
    }
    return ok();
}

} // namespace

// Describes what the file's layout shows to be missing. An empty text means that nothing is
// missing, that the extension is none of those checked, or that the file could not be read, so it
// does not prove a file complete.
std::string missingByLayout(const std::filesystem::path& path, const ChildRoute& route)
{
    const std::string_view extension = route.extension;
    const bool pixar = extension == ".pxr";
    const bool flic = extension == ".fli" || extension == ".flc" || extension == ".flx";
    if (!pixar && !flic)
        return {};
    auto data = readFile(path, uint64_t(1) << 30);
    if (!data)
        return {};
    return pixar ? missingPixarRows(asBytes(*data)) : missingFlicFrames(asBytes(*data));
}

Result<magick::Image> readThroughChild(
    const std::filesystem::path& path, const ChildRoute& route, std::chrono::milliseconds timeLimit)
{
    // Comes before any program is started, so a claim that does not hold costs no child.
    if (auto holds = checkConverterClaim(path, route); !holds)
        return fail(holds.error());
    ChildRequest request = requestFor(path, route, timeLimit);
    // requestFor leaves both limits open, so they have to be set before the request is run.
    request.timeLimit = timeLimit;
    request.memoryLimit = pictureReaderMemory;
    // Must agree with the output that requestFor asks for: the Netpbm tools and ddjvu write
    // portable pixmaps, all other kinds PNG. A new kind that writes something else needs its own
    // case here.
    return runAndDecode(
        std::move(request), route.kind == K::Netpbm || route.kind == K::Djvu ? "PNM" : "PNG");
}

// Frames are numbered from 0, and a count of 0 means all from `first` on. With first 5 and count 3
// the filter is "between(n\,5\,7)", both ends included. The backslash is for ffmpeg, which would
// otherwise take the comma for the start of the next filter.
Result<magick::Image> readFilmFramesThroughChild(
    const std::filesystem::path& file, int first, int count, std::chrono::milliseconds timeLimit)
{
    if (first < 0 || count < 0)
        return fail("there is no such frame");
    const std::string path = std::filesystem::absolute(file).string();
    // Frames are chosen by their number in the stream; each selected frame is written once, as
    // a portable pixmap, and the pixmaps follow one another on the output.
    const std::string selection = count == 0 ? "select=gte(n\\," + std::to_string(first) + ")"
                                             : "select=between(n\\," + std::to_string(first) + "\\,"
            + std::to_string(first + count - 1) + ")";
    // "passthrough" writes the selected frames as they come; at a constant rate ffmpeg could
    // repeat frames to fill the gaps that the selection leaves.
    ChildRequest request{.program = "ffmpeg",
        .arguments = {"-nostdin", "-v", "error", "-i", path, "-vf", selection, "-fps_mode",
            "passthrough", "-f", "image2pipe", "-c:v", "ppm", "-"},
        .timeLimit = timeLimit};
    // The pixmaps on the output are decoded together, so the result can hold several frames.
    auto frames = runAndDecode(std::move(request), "PNM");
    if (!frames)
        return frames;
    // The timing matters only to an animation that is kept as one.
    if (count != 1)
        if (const int delay = frameDelay(path, timeLimit); delay > 0)
            frames->setDelay(delay);
    return frames;
}

// Counts the packets of the first video stream without decoding them, which is much quicker than
// decoding the film. The number is therefore that of the stored packets, in which one packet
// normally carries one frame.
Result<int> filmFrameCountThroughChild(
    const std::filesystem::path& file, std::chrono::milliseconds timeLimit)
{
    if (findProgram("ffprobe").empty())
        return fail("the program ffprobe is not installed");
    auto probe = runChild({.program = "ffprobe",
        .arguments = {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
            "stream=nb_read_packets", "-of", "csv=p=0", std::filesystem::absolute(file).string()},
        .timeLimit = timeLimit});
    if (!probe)
        return fail(probe.error());
    if (probe->timedOut || !probe->succeeded())
        return fail("ffprobe cannot count the frames of the film");
    const std::string text(
        reinterpret_cast<const char*>(probe->output.data()), probe->output.size());
    // atoi gives 0 for empty text or "N/A", so a count that ffprobe could not give ends as a film
    // without frames.
    const int count = std::atoi(text.c_str());
    if (count <= 0)
        return fail("the film holds no frame");
    return count;
}

// Needs only the first eight bytes of the file; a shorter head is answered with false before
// anything is compared.
bool isCompoundDocument(Bytes head)
{
    constexpr std::array<uint8_t, 8> signature{0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1};
    if (head.size() < signature.size())
        return false;
    for (size_t index = 0; index < signature.size(); ++index)
        if (std::to_integer<uint8_t>(head[index]) != signature[index])
            return false;
    return true;
}

// Returns what zelread writes in its "streams" mode as plain bytes, which the caller has to
// interpret. Empty output counts as a failure, so a result holds at least one byte.
Result<ByteBuffer> joinedStreams(
    const std::filesystem::path& path, std::chrono::milliseconds timeLimit)
{
    const std::string program = zelreadProgram();
    auto outcome = runChild({.program = program,
        .arguments = {"streams", std::filesystem::absolute(path).string()},
        .timeLimit = timeLimit});
    if (!outcome)
        return fail(outcome.error());
    if (outcome->timedOut)
        return fail("the compound document took too long to read");
    if (!outcome->succeeded() || outcome->output.empty())
        return fail("the compound document cannot be read: "
            + outcome->errors.substr(0, outcome->errors.find('\n')));
    // The buffer is a member of `outcome`, which a plain return would copy; the move hands it over
    // without that.
    return std::move(outcome->output);
}

} // namespace zel::readers
