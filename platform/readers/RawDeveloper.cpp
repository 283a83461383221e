// The module Zraw: camera raw pictures developed by LibRaw, in the reader's child process.
#include "readers/RawModule.h"

#include <libraw/libraw.h>

#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace zel::readers {

namespace {

// Loops because write may take only part of the bytes: of 1000, 600 may go first and the other 400
// on the next turn. A result of 0 or below ends it with false; a size of 0 gives true without a
// write.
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

// Develops the file and writes width, height and RGB samples, or a message, and ends the child.
[[noreturn]] void developFile(const char* path, const RawDevelopment& development, int out)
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
        // Takes the channel's own multiplier if it is above 0, else the green one, else 1. With
        // daylight values 2.0, 1.0 and 1.5 and a red gain of 1.5, the red multiplier becomes 3.0.
        const auto base = [&](int channel) {
            return daylight[channel] > 0 ? daylight[channel] : daylight[1] > 0 ? daylight[1] : 1.0f;
        };
        params.user_mul[0] = base(0) * float(development.red);
        params.user_mul[1] = base(1);
        params.user_mul[2] = base(2) * float(development.blue);
        // The fourth entry is the second green of the sensor's pattern and gets the same value as
        // the first.
        params.user_mul[3] = base(1);
    }
    if (status == LIBRAW_SUCCESS)
        status = processor.unpack();
    if (status == LIBRAW_SUCCESS)
        status = processor.dcraw_process();
    libraw_processed_image_t* image = nullptr;
    if (status == LIBRAW_SUCCESS)
        image = processor.dcraw_make_mem_image(&status);
    // The samples are sent as three bytes a pixel, so any other layout counts as a failure. The
    // status may still be success then, hence the fixed message.
    if (image == nullptr || image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3
        || image->bits != 8) {
        const char* message = status != LIBRAW_SUCCESS ? libraw_strerror(status) : "no picture";
        const uint32_t header[2] = {0, 0};
        writeAll(out, header, sizeof header);
        writeAll(out, message, std::strlen(message));
        // _exit skips the exit handlers and buffered output inherited from the parent. LibRaw's
        // destructor does not run either; the system takes the memory back.
        _exit(1);
    }
    const uint32_t header[2] = {image->width, image->height};
    const bool whole = writeAll(out, header, sizeof header)
        && writeAll(out, image->data, size_t(image->width) * image->height * 3);
    _exit(whole ? 0 : 1);
}

class RawDeveloper final : public RawModule
{
public:
    [[noreturn]] void develop(const char* path, const RawDevelopment& development, int out) override
    {
        developFile(path, development, out);
    }
};

} // namespace

} // namespace zel::readers

extern "C" __attribute__((visibility("default"))) zel::readers::RawModule* zelRawModule()
{
    // The caller gets a pointer to this one static object and must not delete it.
    static zel::readers::RawDeveloper developer;
    return &developer;
}
