// The module Zscan: scanners through SANE, opened by the door the first time a scanner is asked
// for, since SANE and its backends bring many libraries.
#include "desktop/ScanModule.h"

#include <sane/sane.h>

#include <cstring>

namespace zel::desktop {

namespace {

// SANE is started once, at the first call, and ended with the program; devices are opened only
// for a scan.
class SaneSession
{
public:
    SaneSession()
    {
        SANE_Int version = 0;
        started_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    // sane_exit() may only follow a successful sane_init(), hence the flag.
    ~SaneSession()
    {
        if (started_)
            sane_exit();
    }
    // A copy would call sane_exit() a second time when destroyed.
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    bool started() const { return started_; }

private:
    bool started_ = false;
};

// The static local is built at the first call. A failed start is remembered too: later calls see
// started() as false and do not try again.
const SaneSession& session()
{
    static const SaneSession started;
    return started;
}

std::string statusText(SANE_Status status)
{
    return sane_strstatus(status);
}

// The samples of one frame, rows of `bytesPerLine`; `lines` may be unknown (-1) until the end.
Result<std::vector<uint8_t>> readFrame(SANE_Handle device, SANE_Parameters& parameters)
{
    if (SANE_Status started = sane_start(device); started != SANE_STATUS_GOOD)
        return fail("the scanner cannot start: " + statusText(started));
    // Asked after sane_start(), because before it SANE promises only estimates. The caller also
    // reads the frame's format and last_frame from this result.
    if (SANE_Status asked = sane_get_parameters(device, &parameters); asked != SANE_STATUS_GOOD)
        return fail("the scanner gives no page size: " + statusText(asked));
    // A page larger than 1 GB is not a page.
    constexpr size_t most = size_t(1) << 30;
    std::vector<uint8_t> samples;
    if (parameters.lines > 0)
        samples.reserve(
            std::min(most, size_t(parameters.lines) * size_t(parameters.bytes_per_line)));
    std::vector<SANE_Byte> block(64 * 1024);
    for (;;) {
        SANE_Int length = 0;
        // A read may deliver fewer bytes than the block holds, even part of a row, so only
        // `length` bytes are appended. SANE_STATUS_EOF is the normal end of a frame.
        const SANE_Status status = sane_read(device, block.data(), SANE_Int(block.size()), &length);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD)
            return fail("the scan stopped: " + statusText(status));
        // Checked before the bytes are added, so the samples do not grow past the limit.
        if (samples.size() + size_t(length) > most)
            return fail("the scanned page is too large");
        samples.insert(samples.end(), block.begin(), block.begin() + length);
    }
    return samples;
}

QImage pictureOf(const SANE_Parameters& parameters, const std::vector<uint8_t>& samples,
    const std::vector<std::vector<uint8_t>>& planes)
{
    const int width = parameters.pixels_per_line;
    const int perLine = parameters.bytes_per_line;
    if (width <= 0 || perLine <= 0)
        return {};
    // The height follows from the bytes received, as the scanner may not know its line count. With
    // 2550 bytes a line, 8415000 bytes make 3300 rows, and an incomplete last row is dropped. If
    // the red plane is missing, planes.front() is empty and the picture is null.
    const std::vector<uint8_t>& first = planes.empty() ? samples : planes.front();
    const int height = int(first.size() / size_t(perLine));
    if (height <= 0)
        return {};
    QImage picture(width, height, QImage::Format_RGB32);
    const int step = parameters.depth == 16 ? 2 : 1; // 16-bit samples: their high byte
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Rows are found by bytes per line, not by width, because a scanner may pad its lines.
        const size_t row = size_t(y) * size_t(perLine);
        for (int x = 0; x < width; ++x) {
            int red = 0;
            int green = 0;
            int blue = 0;
            // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is bit 5 of the
            // row's byte 1.
            if (parameters.depth == 1) {
                // Line art: a set bit is black.
                const int bit = (first[row + size_t(x / 8)] >> (7 - x % 8)) & 1;
                red = green = blue = bit ? 0 : 255;
            } else if (!planes.empty()) {
                const size_t at = row + size_t(x) * size_t(step);
                red = planes[0][at];
                // The height was taken from the red plane, so green and blue may be shorter or
                // absent; red's value then fills in.
                green = planes.size() > 1 && at < planes[1].size() ? planes[1][at] : red;
                blue = planes.size() > 2 && at < planes[2].size() ? planes[2][at] : red;
            } else if (parameters.format == SANE_FRAME_RGB) {
                const size_t at = row + size_t(x) * size_t(3 * step);
                red = samples[at];
                green = samples[at + size_t(step)];
                blue = samples[at + size_t(2 * step)];
            } else {
                red = green = blue = samples[row + size_t(x) * size_t(step)];
            }
            out[x] = qRgb(red, green, blue);
        }
    }
    return picture;
}

std::vector<ScanDevice> saneDevices()
{
    if (!session().started())
        return {};
    const SANE_Device** list = nullptr;
    // SANE_TRUE limits the search to devices attached to this machine. A failed search looks the
    // same to the caller as one that found nothing.
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || list == nullptr)
        return {};
    std::vector<ScanDevice> devices;
    for (const SANE_Device** device = list; *device != nullptr; ++device)
        devices.push_back({(*device)->name,
            std::string((*device)->vendor) + " " + (*device)->model + " (" + (*device)->type
                + ")"});
    return devices;
}

Result<QImage> scanWith(const std::string& name)
{
    if (!session().started())
        return fail("no scanner answers");
    SANE_Handle device = nullptr;
    if (SANE_Status opened = sane_open(name.c_str(), &device); opened != SANE_STATUS_GOOD)
        return fail("the scanner " + name + " cannot be opened: " + statusText(opened));
    SANE_Parameters parameters{};
    std::vector<uint8_t> samples;
    std::vector<std::vector<uint8_t>> planes;
    Status read;
    // A page is one frame, or a red, a green and a blue frame one after the other.
    for (;;) {
        auto frame = readFrame(device, parameters);
        if (!frame) {
            read = fail(frame.error());
            break;
        }
        if (parameters.format == SANE_FRAME_RED || parameters.format == SANE_FRAME_GREEN
            || parameters.format == SANE_FRAME_BLUE) {
            const size_t plane = parameters.format == SANE_FRAME_RED ? 0
                : parameters.format == SANE_FRAME_GREEN              ? 1
                                                                     : 2;
            // Frames may come in any order. If blue is first, planes grows to three, with red and
            // green empty until their frames arrive.
            planes.resize(std::max(planes.size(), plane + 1));
            planes[plane] = std::move(*frame);
        } else {
            samples = std::move(*frame);
        }
        if (parameters.last_frame)
            break;
    }
    // Reached after a failed frame as well as after the last one, so the device is closed either
    // way. Cancelling between frames would end the scan before its remaining colours.
    sane_cancel(device);
    sane_close(device);
    if (!read)
        return fail(read.error());
    QImage picture = pictureOf(parameters, samples, planes);
    if (picture.isNull())
        return fail("the scanner gave an empty page");
    return picture;
}

class Scanners final : public ScanModule
{
public:
    std::vector<ScanDevice> scanDevices() override { return saneDevices(); }
    Result<QImage> scanPage(const std::string& device) override { return scanWith(device); }
};

} // namespace

} // namespace zel::desktop

// C linkage keeps the name unmangled and the default visibility exports it, so it can be looked up
// by name. The object is static and belongs to the module; callers must not delete it.
extern "C" __attribute__((visibility("default"))) zel::desktop::ScanModule* zelScanModule()
{
    static zel::desktop::Scanners scanners;
    return &scanners;
}
