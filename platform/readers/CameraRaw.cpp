#include "readers/CameraRaw.h"

#include "base/ChildProcess.h"
#include "base/SharedValue.h"

#include <libraw/libraw.h>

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

constexpr std::array rawExtensions{".3fr"sv, ".arw"sv, ".bay"sv, ".cr2"sv, ".cr3"sv, ".crw"sv,
    ".dcr"sv, ".dng"sv, ".erf"sv, ".fff"sv, ".iiq"sv, ".k25"sv, ".kdc"sv, ".mef"sv, ".mos"sv,
    ".mrw"sv, ".nef"sv, ".nrw"sv, ".orf"sv, ".pef"sv, ".raf"sv, ".rw2"sv, ".rwl"sv, ".sr2"sv,
    ".srf"sv, ".srw"sv, ".x3f"sv};

double number(std::string_view text, double fallback)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end != text.data() && value > 0 ? value : fallback;
}

SharedValue<RawDevelopment> sharedDevelopment;

bool writeAll(int descriptor, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written <= 0)
            return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

// In the child: develops the file and writes width, height and RGB samples, or a message.
[[noreturn]] void develop(const char* path, const RawDevelopment& development, int out)
{
    LibRaw processor;
    auto& params = processor.imgdata.params;
    params.use_auto_wb = development.autoWhiteBalance ? 1 : 0;
    params.use_camera_wb = development.cameraWhiteBalance ? 1 : 0;
    params.bright = float(development.brightness);
    params.gamm[0] = development.gamma;
    params.gamm[1] = 0;
    params.output_bps = 8;
    int status = processor.open_file(path);
    if (status == LIBRAW_SUCCESS && !development.autoWhiteBalance && !development.cameraWhiteBalance
        && (development.red != 1.0 || development.blue != 1.0)) {
        // The daylight multipliers, where the file knows them; the gains scale red and blue.
        const float* daylight = processor.imgdata.color.pre_mul;
        const auto base = [&](int channel) {
            return daylight[channel] > 0 ? daylight[channel] : daylight[1] > 0 ? daylight[1] : 1.0f;
        };
        params.user_mul[0] = base(0) * float(development.red);
        params.user_mul[1] = base(1);
        params.user_mul[2] = base(2) * float(development.blue);
        params.user_mul[3] = base(1);
    }
    if (status == LIBRAW_SUCCESS)
        status = processor.unpack();
    if (status == LIBRAW_SUCCESS)
        status = processor.dcraw_process();
    libraw_processed_image_t* image = nullptr;
    if (status == LIBRAW_SUCCESS)
        image = processor.dcraw_make_mem_image(&status);
    if (image == nullptr || image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3
        || image->bits != 8) {
        const char* message = status != LIBRAW_SUCCESS ? libraw_strerror(status) : "no picture";
        const uint32_t header[2] = {0, 0};
        writeAll(out, header, sizeof header);
        writeAll(out, message, std::strlen(message));
        _exit(1);
    }
    const uint32_t header[2] = {image->width, image->height};
    const bool whole = writeAll(out, header, sizeof header)
        && writeAll(out, image->data, size_t(image->width) * image->height * 3);
    _exit(whole ? 0 : 1);
}

} // namespace

RawDevelopment rawDevelopment(bool autoWhiteBalance, bool cameraWhiteBalance, std::string_view red,
    std::string_view blue, std::string_view brightness, std::string_view gamma)
{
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
    const std::string file = path.string();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return fail("cannot start the camera raw reader");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return fail("cannot start the camera raw reader");
    }
    if (child == 0) {
        noCoreFiles();
        ::close(pipe[0]);
        develop(file.c_str(), development, pipe[1]);
    }
    ::close(pipe[1]);
    std::vector<uint8_t> output;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool timedOut = false;
    std::array<uint8_t, 65536> buffer{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{pipe[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<int64_t>(left.count(), 1000)));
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
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (timedOut)
        return fail("the camera raw reader took too long");
    if (output.size() < 8)
        return fail(WIFSIGNALED(status) ? "the camera raw reader crashed on the file"
                                        : "the camera raw reader gave no picture");
    uint32_t header[2];
    std::memcpy(header, output.data(), sizeof header);
    if (header[0] == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("not a camera raw picture: "
            + std::string(output.begin() + 8, output.end()).substr(0, 200));
    auto raster = Raster::create(header[0], header[1], PixelKind::Rgb8);
    if (!raster)
        return fail(raster.error());
    const size_t rowBytes = size_t(header[0]) * 3;
    if (output.size() != 8 + rowBytes * header[1])
        return fail("the camera raw reader gave a cut picture");
    for (int y = 0; y < int(header[1]); ++y)
        std::memcpy(raster->row(y).data(), output.data() + 8 + rowBytes * size_t(y), rowBytes);
    return raster;
}

} // namespace zel::readers
