/*
 * Develops a camera raw file in a forked child and takes the picture back through a pipe: width
 * and height in eight bytes, then packed RGB rows. Setting texts become a RawDevelopment, which is
 * shared for the program through useRawDevelopment and currentRawDevelopment, while readCameraRaw
 * works with the one it is given. The parent reads until the child closes the pipe or the time is
 * up, then collects the child, and only after that judges the exit status and the length and fills
 * the raster.
 */
#include "readers/CameraRaw.h"

#include "base/ChildProcess.h"
#include "base/OptionalModule.h"
#include "base/SharedValue.h"
#include "readers/RawModule.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zel::readers {

namespace {

using namespace std::string_view_literals;

// Compared exactly by isCameraRawExtension, so a caller passes the extension in lower case and
// with its dot.
constexpr std::array rawExtensions{".3fr"sv, ".arw"sv, ".bay"sv, ".cr2"sv, ".cr3"sv, ".crw"sv,
    ".dcr"sv, ".dng"sv, ".erf"sv, ".fff"sv, ".iiq"sv, ".k25"sv, ".kdc"sv, ".mef"sv, ".mos"sv,
    ".mrw"sv, ".nef"sv, ".nrw"sv, ".orf"sv, ".pef"sv, ".raf"sv, ".rw2"sv, ".rwl"sv, ".sr2"sv,
    ".srf"sv, ".srw"sv, ".x3f"sv};

// from_chars ignores the locale, so the decimal sign is a point everywhere. Empty text, "abc", "0"
// and "-1" give the fallback; "0.8x" gives 0.8, since what follows the number is not looked at.
double number(std::string_view text, double fallback)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end != text.data() && value > 0 ? value : fallback;
}

SharedValue<RawDevelopment> sharedDevelopment;

Result<RawModule*> module()
{
    static const Result<RawModule*> loaded
        = OptionalModule::loadInterface<RawModule>("libZraw.so", "Zraw", rawModuleEntry);
    return loaded;
}

} // namespace

RawDevelopment rawDevelopment(bool autoWhiteBalance, bool cameraWhiteBalance, std::string_view red,
    std::string_view blue, std::string_view brightness, std::string_view gamma)
{
    // Starts with the struct's defaults, and each of them serves as the fallback for its own text.
    RawDevelopment development;
    development.autoWhiteBalance = autoWhiteBalance;
    development.cameraWhiteBalance = cameraWhiteBalance;
    development.red = number(red, development.red);
    development.blue = number(blue, development.blue);
    development.brightness = number(brightness, development.brightness);
    development.gamma = number(gamma, development.gamma);
    return development;
}

void useRawDevelopment(const RawDevelopment& development)
{
    sharedDevelopment.set(development);
}

RawDevelopment currentRawDevelopment()
{
    return sharedDevelopment.get();
}

bool isCameraRawExtension(std::string_view extension)
{
    for (std::string_view entry : rawExtensions)
        if (entry == extension)
            return true;
    return false;
}

Result<Raster> readCameraRaw(const std::filesystem::path& path, const RawDevelopment& development,
    std::chrono::milliseconds timeLimit)
{
    // The module is opened here, before the child is forked, where the loader may run.
    auto raw = module();
    if (!raw)
        return fail(raw.error());
    // Made before the fork, so that the child need not allocate for it: in a forked copy of a
    // threaded program another thread's lock on the heap may stay held for good.
    const std::string file = path.string();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return fail("cannot start the camera raw reader");
    // Taken before the fork, because a child that asks for its parent later may already have been
    // adopted by another process.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return fail("cannot start the camera raw reader");
    }
    if (child == 0) {
        endWithParent(parent);
        noCoreFiles();
        ::close(pipe[0]);
        (*raw)->develop(file.c_str(), development, pipe[1]);
    }
    ::close(pipe[1]);
    std::vector<uint8_t> output;
    // The steady clock does not jump when the system time is set.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool timedOut = false;
    std::array<uint8_t, 65536> buffer{};
    // The end of the data shows only when no write end is open any more, so the parent had to
    // close its own copy first. The deadline is tested on every round, and a child that keeps
    // sending cannot outlast it.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{pipe[0], POLLIN, 0};
        // Waits for what is left, but at most a second: with 250 ms left it waits 250, with a
        // minute left 1000. The limit also keeps the value within an int.
        const int ready = ::poll(&wait, 1, int(std::min<int64_t>(left.count(), 1000)));
        // A signal only sends the loop round again; another error ends the reading, and the checks
        // below judge what has arrived.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t count = ::read(pipe[0], buffer.data(), buffer.size());
        if (count <= 0)
            break;
        output.insert(output.end(), buffer.begin(), buffer.begin() + count);
    }
    ::close(pipe[0]);
    // Must come before waitpid, which would otherwise wait for as long as the child goes on
    // working.
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    // Collects the child on every path, so that no zombie remains; a signal during the wait only
    // repeats it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (timedOut)
        return fail("the camera raw reader took too long");
    if (output.size() < 8)
        return fail(WIFSIGNALED(status) ? "the camera raw reader crashed on the file"
                                        : "the camera raw reader gave no picture");
    uint32_t header[2];
    std::memcpy(header, output.data(), sizeof header);
    // A width of 0 marks a failure, and the bytes after the header are then its reason, of which
    // 200 at most are shown. A child that ended badly is refused even if its header looks right.
    if (header[0] == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("not a camera raw picture: "
            + std::string(output.begin() + 8, output.end()).substr(0, 200));
    auto raster = Raster::create(header[0], header[1], PixelKind::Rgb8);
    if (!raster)
        return fail(raster.error());
    // Counted in size_t, so that a large width does not overflow 32 bits. A picture of 4 by 2 has
    // rows of 12 bytes and needs exactly 8 + 24 = 32 bytes.
    const size_t rowBytes = size_t(header[0]) * 3;
    if (output.size() != 8 + rowBytes * header[1])
        return fail("the camera raw reader gave a cut picture");
    for (int y = 0; y < int(header[1]); ++y)
        std::memcpy(raster->row(y).data(), output.data() + 8 + rowBytes * size_t(y), rowBytes);
    return raster;
}

} // namespace zel::readers
