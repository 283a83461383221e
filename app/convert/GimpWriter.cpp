// XCF files, written by GIMP as an outside program: the picture goes to GIMP as a PNG in a work
// folder, a batch script of GIMP's own loads it and saves it as XCF, and GIMP ends. GIMP keeps its
// settings and caches in that folder too, so the user's own GIMP is left as it was.
#include "convert/GimpWriter.h"

#include "base/ChildProcess.h"
#include "base/SafeFile.h"

#include <chrono>

namespace zel::convert {

namespace {

// GIMP's program without its windows.
constexpr std::string_view gimpProgram = "gimp-console";

// `text` as a string of GIMP's script language: in double quotes, with backslashes and quotes
// escaped, so that no path can end the string.
std::string scriptString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char letter : text) {
        if (letter == '\\' || letter == '"')
            quoted += '\\';
        quoted += letter;
    }
    return quoted + "\"";
}

std::string saveScript(const fs::path& png, const fs::path& xcf)
{
    const std::string in = scriptString(png.string());
    const std::string out = scriptString(xcf.string());
    return "(let* ((image (car (file-png-load RUN-NONINTERACTIVE " + in + " " + in
        + "))) (drawable (car (gimp-image-get-active-layer image))))"
          " (gimp-xcf-save RUN-NONINTERACTIVE image drawable "
        + out + " " + out + "))";
}

} // namespace

bool gimpInstalled()
{
    return !findProgram(std::string(gimpProgram)).empty();
}

Result<ByteBuffer> writeXcf(const magick::Image& frames, const TargetOptions&)
{
    if (!gimpInstalled())
        return fail("XCF files are written by GIMP, which is not installed (package gimp)");
    auto work = WorkFolder::create({}, "zel-gimp");
    if (!work)
        return fail(work.error());
    auto frame = frames.frame(0);
    if (!frame)
        return fail(frame.error());
    auto png = frame->write({.coder = "PNG"});
    if (!png)
        return fail(png.error());
    const fs::path in = work->file("picture.png");
    const fs::path out = work->file("picture.xcf");
    if (auto written = writeFileAtomically(in, asBytes(*png)); !written)
        return fail(written.error());
    ChildRequest request;
    request.program = std::string(gimpProgram);
    request.arguments = {"-i", "-d", "-f", "-n", "-b", saveScript(in, out), "-b", "(gimp-quit 0)"};
    request.environment = {"GIMP2_DIRECTORY=" + work->file("gimp").string(),
        "XDG_CONFIG_HOME=" + work->file("config").string(),
        "XDG_CACHE_HOME=" + work->file("cache").string(),
        "XDG_DATA_HOME=" + work->file("data").string()};
    request.workingFolder = work->path();
    request.timeLimit = std::chrono::minutes(2);
    auto ran = runChild(request);
    if (!ran)
        return fail(ran.error());
    if (!ran->succeeded() || !isRegularFile(out))
        return fail("GIMP did not write the XCF file"
            + (ran->errors.empty() ? std::string() : ": " + ran->errors.substr(0, 200)));
    return readFile(out);
}

} // namespace zel::convert
