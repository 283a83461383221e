// Pictures between FFmpeg's frames and our rasters. libswscale's vector code reads and writes past
// the end of a row that has no padding, and our rasters' rows have none: the scaler only ever sees
// frames whose rows are aligned and padded, and rows are copied between those and our rasters.
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "base/Raster.h"
#include "base/Result.h"

#include <cstring>
#include <memory>

namespace zel::media::module {

struct FrameCloser
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameCloser>;

// The alignment of rows that every vector unit of libswscale is content with.
inline constexpr int frameAlignment = 64;

// A frame of `width` x `height` pixels of `kind` with aligned and padded rows, or null when
// there is no memory for it.
inline Frame paddedFrame(int width, int height, AVPixelFormat kind)
{
    Frame frame(av_frame_alloc());
    if (!frame)
        return frame;
    frame->format = kind;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), frameAlignment) < 0)
        frame.reset();
    return frame;
}

// Copies the rows of the first plane between a frame and a raster of the same size.
inline void copyRows(const AVFrame& from, Raster& to)
{
    for (int y = 0; y < to.height(); ++y)
        std::memcpy(
            to.row(y).data(), from.data[0] + ptrdiff_t(y) * from.linesize[0], to.rowBytes());
}
inline void copyRows(const Raster& from, AVFrame& to)
{
    for (int y = 0; y < from.height(); ++y)
        std::memcpy(
            to.data[0] + ptrdiff_t(y) * to.linesize[0], from.row(y).data(), from.rowBytes());
}

// The decoded `frame` as an Rgb8 raster of its size, through `scaler` (made or reused here with
// `flags`; the caller frees it).
// `work` is the padded frame that the scaler writes into, kept by a caller that converts many
// pictures of one size, so that its memory is not taken afresh for each.
inline Result<Raster> rgbOf(SwsContext*& scaler, const AVFrame& frame, int flags, Frame& work)
{
    auto picture = Raster::create(frame.width, frame.height, PixelKind::Rgb8);
    if (!picture)
        return picture;
    scaler = sws_getCachedContext(scaler, frame.width, frame.height, AVPixelFormat(frame.format),
        frame.width, frame.height, AV_PIX_FMT_RGB24, flags, nullptr, nullptr, nullptr);
    if (!scaler)
        return fail("the film's pictures cannot be converted");
    if (!work || work->width != frame.width || work->height != frame.height)
        work = paddedFrame(frame.width, frame.height, AV_PIX_FMT_RGB24);
    if (!work)
        return fail("no memory for a picture of the film");
    sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, work->data, work->linesize);
    copyRows(*work, *picture);
    return picture;
}

inline Result<Raster> rgbOf(SwsContext*& scaler, const AVFrame& frame, int flags)
{
    Frame work;
    return rgbOf(scaler, frame, flags, work);
}

} // namespace zel::media::module
