/*
 * Runs netpbm programs as child processes and moves pictures in and out of them as PNM. Both
 * read() and write() go through run(), which applies the limits and turns a failed child into an
 * error message. Before a write, prepared() converts the picture to the kind that the program
 * accepts, which may itself take two more netpbm runs to reduce the colours.
 */
#include "imageconv/netpbm/Netpbm.h"

#include "base/ChildProcess.h"
#include "base/SafeFile.h"
#include "imageconv/frame/Frame.h"
#include "imageconv/pnm/Pnm.h"

#include <algorithm>
#include <chrono>

namespace zel::imageconv::netpbm {

namespace {

// Applies to each child separately, so a write that first reduces colours can take up to three
// times as long.
constexpr std::chrono::seconds timeLimit{60};

// Reduces a picture to at most `colours` colours with netpbm's own colour map.
Result<ByteBuffer> quantised(const Raster& picture, int colours)
{
    const ByteBuffer source = pnm::write(asRgb(picture));
    auto map = run("pnmcolormap", {std::to_string(colours)}, asBytes(source));
    if (!map)
        return map;
    auto folder = WorkFolder::create({}, "zgraphc");
    if (!folder)
        return fail(folder.error());
    // Standard input already carries the picture, so the colour map has to reach pnmremap as a
    // file.
    const fs::path mapFile = folder->file("map.ppm");
    if (auto written = writeFileAtomically(mapFile, asBytes(*map)); !written)
        return fail(written.error());
    return run("pnmremap", {"-mapfile=" + mapFile.string(), "-quiet"}, asBytes(source));
}

// Stops at the first colour beyond the limit, so a result above the limit means only "too many".
// This also keeps the linear search short, with at most `limit` colours to compare.
int countColours(const Raster& picture, int limit)
{
    std::vector<uint32_t> seen;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            const uint32_t key
                = uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
                seen.push_back(key);
                if (int(seen.size()) > limit)
                    return int(seen.size());
            }
        }
    return int(seen.size());
}

Result<ByteBuffer> prepared(const Raster& picture, Input input)
{
    switch (input) {
    case Input::Any:
        // Bitmaps and 8-bit greys keep their kind; every other kind is given as RGB.
        if (picture.kind() == PixelKind::Bit || picture.kind() == PixelKind::Gray8)
            return pnm::write(picture);
        return pnm::write(asRgb(picture));
    case Input::Bitmap:
        return pnm::write(asBitmap(picture));
    case Input::Gray:
        return pnm::write(asGray(picture));
    case Input::Colour:
        return pnm::write(asRgb(picture));
    case Input::SixteenColours:
    case Input::ManyColours: {
        const int limit = input == Input::SixteenColours ? 16 : 256;
        // A picture with few enough colours keeps them exactly; only one with more goes through
        // the colour map.
        if (countColours(picture, limit) <= limit)
            return pnm::write(asRgb(picture));
        return quantised(picture, limit);
    }
    }
    return pnm::write(picture);
}

} // namespace

Result<ByteBuffer> run(const std::string& program, const std::vector<std::string>& arguments,
    Bytes input, const fs::path& outputFile)
{
    ChildRequest request;
    request.program = program;
    request.arguments = arguments;
    request.input = ByteBuffer(input.begin(), input.end());
    request.timeLimit = timeLimit;
    request.memoryLimit = pictureReaderMemory;
    request.outputFile = outputFile;
    auto outcome = runChild(request);
    if (!outcome)
        return fail(outcome.error());
    if (!outcome->succeeded()) {
        // A child stopped by the time limit gets its own wording in place of its error output.
        std::string reason = outcome->timedOut ? "took too long" : outcome->errors;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
            reason.pop_back();
        return fail(program + " failed" + (reason.empty() ? "" : ": " + reason));
    }
    // Without an output file, silence counts as failure even when the program reports success;
    // with one, the caller has to check the file.
    if (outcome->output.empty() && outputFile.empty())
        return fail(program + " wrote nothing");
    return std::move(outcome->output);
}

Result<Raster> read(
    const std::string& program, Bytes file, const std::vector<std::string>& arguments)
{
    auto output = run(program, arguments, file);
    if (!output)
        return fail(output.error());
    // The program's name is attached to a parse error, to show whose output was unreadable.
    return pnm::read(asBytes(*output)).context(program);
}

Result<ByteBuffer> write(const std::string& program, const Raster& picture, Input input,
    const std::vector<std::string>& arguments)
{
    auto source = prepared(picture, input);
    if (!source)
        return source;
    // Some writers seek over reserved bytes (ppmtoneo): they write into a real file.
    auto folder = WorkFolder::create({}, "zgraphc");
    if (!folder)
        return fail(folder.error());
    const fs::path written = folder->file("written");
    if (auto ran = run(program, arguments, asBytes(*source), written); !ran)
        return ran;
    auto bytes = readFile(written);
    if (!bytes)
        return fail(bytes.error());
    // run() accepts empty output when a file is named, so an empty result is caught here.
    if (bytes->empty())
        return fail(program + " wrote nothing");
    return bytes;
}

} // namespace zel::imageconv::netpbm
