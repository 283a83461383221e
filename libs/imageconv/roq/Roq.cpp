/*
 * Decodes RoQ films into RGB rasters. open walks the chunks once for the picture size and the
 * number of frames; decodeFrames walks them again, feeds codebooks and frames to one Decoder and
 * hands the wanted pictures to a callback, on which frame and writeFrames are built. Chunks must
 * reach the Decoder in file order, since a frame draws on earlier pictures and on the codebook
 * entries loaded so far.
 */
#include "imageconv/roq/Roq.h"

#include "base/ByteReader.h"
#include "base/DecodeScope.h"
#include "base/SafeFile.h"
#include "imageconv/pnm/Pnm.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace zel::imageconv::roq {

namespace {

enum Chunk : uint16_t
{
    FileHeader = 0x1084,
    Info = 0x1001,
    Codebook = 0x1002,
    VideoFrame = 0x1011,
};

// Eight bytes, little-endian. The meaning of argument depends on the chunk: entry counts for a
// codebook, mean motion for a video frame.
struct ChunkHeader
{
    uint16_t id = 0;
    uint32_t size = 0;
    uint16_t argument = 0;
};

ChunkHeader readHeader(ByteReader& in)
{
    ChunkHeader header;
    header.id = in.u16le();
    header.size = in.u32le();
    header.argument = in.u16le();
    return header;
}

struct Plane
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> samples;

    uint8_t& at(int x, int y) { return samples[size_t(y) * size_t(width) + size_t(x)]; }
    // Reads clamp to the plane: motion vectors are not bounded by the format.
    uint8_t clamped(int x, int y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return samples[size_t(y) * size_t(width) + size_t(x)];
    }
};

struct Picture
{
    Plane luma, blue, red;
};

// Colour is kept for every pixel: a cell gives its 2 x 2 pixels one colour, and a motion copy by
// an odd vector then moves colour exactly with brightness, as the films are encoded. (Planes of
// half size would have to round such a copy by half a colour sample, which fringes moved edges.)
Picture blankPicture(int width, int height)
{
    const auto plane = [&] {
        return Plane{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
    };
    return {plane(), plane(), plane()};
}

struct Cell
{
    std::array<uint8_t, 4> luma{};
    uint8_t blue = 0;
    uint8_t red = 0;
};

class Decoder
{
public:
    Decoder(int width, int height)
        : width_(width)
        , height_(height)
        , current_(blankPicture(width, height))
        , previous_(current_)
    {
    }

    // A count of 0 means 256 cells. For quads 0 is ambiguous, so the data's size decides: after
    // 256 cells (1536 bytes), a chunk of 2560 bytes has 256 quads and one of 1536 has none.
    // Entries beyond the counts keep what earlier codebooks put there.
    void loadCodebook(Bytes data, uint16_t argument)
    {
        ByteReader in(data);
        size_t cells = argument >> 8;
        if (cells == 0)
            cells = 256;
        size_t quads = argument & 0xFF;
        if (quads == 0 && cells * 6 < data.size())
            quads = 256;
        for (size_t index = 0; index < cells; ++index) {
            Cell& cell = cells_[index];
            for (uint8_t& sample : cell.luma)
                sample = in.u8();
            cell.blue = in.u8();
            cell.red = in.u8();
        }
        for (size_t index = 0; index < quads; ++index)
            for (uint8_t& cell : quads_[index])
                cell = in.u8();
    }

    void decodeFrame(Bytes data, uint16_t argument)
    {
        // Two signed bytes: 0xFF02 gives -1 across and 2 down.
        meanX_ = int8_t(argument >> 8);
        meanY_ = int8_t(argument & 0xFF);
        in_.emplace(data);
        flags_ = 0;
        flagsLeft_ = 0;
        for (int y = 0; y < height_; y += 16)
            for (int x = 0; x < width_; x += 16) {
                // When the bytes run out, codes left in the current word may still be skips that
                // need none. Blocks after the stop keep what current_ holds.
                if (in_->atEnd() && flagsLeft_ == 0)
                    return finish();
                for (const auto& [dx, dy] : {std::pair{0, 0}, {8, 0}, {0, 8}, {8, 8}})
                    block8(x + dx, y + dy);
            }
        finish();
    }

private:
    // Takes the next 2-bit code, highest first, from a 16-bit word: 0xE400 gives 3, 2, 1, 0 and
    // then four more 0s. A word is read only when a code is needed, so words lie among the blocks'
    // own bytes, and a block must take its code before its bytes.
    int code()
    {
        if (flagsLeft_ == 0) {
            flags_ = in_->u16le();
            flagsLeft_ = 8;
        }
        --flagsLeft_;
        return (flags_ >> (flagsLeft_ * 2)) & 3;
    }

    // Each brightness sample fills scale x scale pixels, so scale 2 turns the cell into a 4 x 4
    // square; its one colour covers the whole square.
    void drawCell(int x, int y, const Cell& cell, int scale)
    {
        for (int part = 0; part < 4; ++part) {
            const int px = x + (part & 1) * scale;
            const int py = y + (part >> 1) * scale;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    putLuma(px + dx, py + dy, cell.luma[size_t(part)]);
        }
        for (int dy = 0; dy < 2 * scale; ++dy)
            for (int dx = 0; dx < 2 * scale; ++dx)
                putChroma(x + dx, y + dy, cell.blue, cell.red);
    }

    // Blocks overhang when a side is not a multiple of 16: at width 100 the last ones start at 96.
    // Coordinates start at 0 and only grow, so no lower bound is tested.
    void putLuma(int x, int y, uint8_t value)
    {
        if (x < width_ && y < height_)
            current_.luma.at(x, y) = value;
    }

    void putChroma(int x, int y, uint8_t blue, uint8_t red)
    {
        if (x < current_.blue.width && y < current_.blue.height) {
            current_.blue.at(x, y) = blue;
            current_.red.at(x, y) = red;
        }
    }

    // Copies a square from the previous picture. The high 4 bits of vector move the source across
    // and the low 4 down, each by 8 to -7, less the frame's mean. With means of 0, the block at
    // 32, 16 and vector 0x79 copies from 33, 15.
    void motion(int x, int y, int size, uint8_t vector)
    {
        const int mx = x + 8 - (vector >> 4) - meanX_;
        const int my = y + 8 - (vector & 15) - meanY_;
        // A vector that points outside the previous picture leaves the block as it is.
        if (mx < 0 || my < 0 || mx + size > width_ || my + size > height_)
            return;
        for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) {
                putLuma(x + dx, y + dy, previous_.luma.clamped(mx + dx, my + dy));
                putChroma(x + dx, y + dy, previous_.blue.clamped(mx + dx, my + dy),
                    previous_.red.clamped(mx + dx, my + dy));
            }
    }

    void block8(int x, int y)
    {
        switch (code()) {
        case 0:
            return;
        case 1:
            motion(x, y, 8, in_->u8());
            return;
        case 2: {
            const auto& quad = quads_[in_->u8()];
            for (int part = 0; part < 4; ++part)
                drawCell(x + (part & 1) * 4, y + (part >> 1) * 4, cells_[quad[size_t(part)]], 2);
            return;
        }
        // Code 3 splits the block into four of 4 x 4, each with a code of its own.
        default:
            for (const auto& [dx, dy] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 4}})
                block4(x + dx, y + dy);
        }
    }

    void block4(int x, int y)
    {
        switch (code()) {
        case 0:
            return;
        case 1:
            motion(x, y, 4, in_->u8());
            return;
        case 2: {
            const auto& quad = quads_[in_->u8()];
            for (int part = 0; part < 4; ++part)
                drawCell(x + (part & 1) * 2, y + (part >> 1) * 2, cells_[quad[size_t(part)]], 1);
            return;
        }
        // Splitting ends here: four bytes name the cells directly, without a quad.
        default:
            for (int part = 0; part < 4; ++part)
                drawCell(x + (part & 1) * 2, y + (part >> 1) * 2, cells_[in_->u8()], 1);
        }
    }

    // After the first frame both pictures are equal, so blocks that the second frame skips show
    // the first. Later the swap leaves the frame before last in current_: frame 3 draws over frame
    // 1, though its motion copies from frame 2.
    void finish()
    {
        // Pictures alternate: the next frame draws over the one before this.
        if (decoded_++ == 0)
            previous_ = current_;
        else
            std::swap(previous_, current_);
    }

public:
    // The picture decoded last.
    const Picture& shown() const { return previous_; }

private:
    int width_;
    int height_;
    Picture current_;
    Picture previous_;
    std::array<Cell, 256> cells_{};
    std::array<std::array<uint8_t, 4>, 256> quads_{};
    // Set by decodeFrame; code and the block methods may run only after that.
    std::optional<ByteReader> in_;
    uint16_t flags_ = 0;
    int flagsLeft_ = 0;
    int meanX_ = 0;
    int meanY_ = 0;
    int decoded_ = 0;
};

Raster toRgb(const Picture& picture)
{
    // open has already made a raster of this size and kind, so value() is expected to hold one.
    Raster raster
        = Raster::create(picture.luma.width, picture.luma.height, PixelKind::Rgb8).value();
    const auto clampByte
        = [](int64_t value) { return uint8_t(std::clamp<int64_t>(value >> 16, 0, 255)); };
    for (int y = 0; y < raster.height(); ++y) {
        auto row = raster.row(y);
        for (int x = 0; x < raster.width(); ++x) {
            // Fixed point with 16 fraction bits, where 91881 is about 1.402. Luma 100 and a red
            // sample of 200 give v = 72 and 100 + 100.9, cut to 200.
            const int64_t luma = int64_t(picture.luma.clamped(x, y)) << 16;
            const int u = picture.blue.clamped(x, y) - 128;
            const int v = picture.red.clamped(x, y) - 128;
            row[size_t(x) * 3] = clampByte(luma + 91881 * v);
            row[size_t(x) * 3 + 1] = clampByte(luma - 46802 * v - 22554 * u);
            row[size_t(x) * 3 + 2] = clampByte(luma + 116130 * u);
        }
    }
    return raster;
}

struct Opened
{
    int width = 0;
    int height = 0;
    int frames = 0;
};

Result<Opened> open(Bytes file)
{
    ByteReader in(file);
    const ChunkHeader first = readHeader(in);
    if (!in.ok() || (first.id != FileHeader && first.size != 0xFFFFFFFF && first.argument != 30))
        return fail("Not an RoQ file.");
    Opened film;
    while (in.remaining() >= 8) {
        const ChunkHeader chunk = readHeader(in);
        const size_t start = in.position();
        if (chunk.id == Info) {
            film.width = in.u16le();
            film.height = in.u16le();
        } else if (chunk.id == VideoFrame) {
            ++film.frames;
        }
        // Back to the start of the chunk's body, so that the skip is right whether or not Info's
        // fields were read.
        in.seek(start);
        // A chunk cut short ends the walk, but if it is a video frame it has already been counted.
        if (chunk.size > in.remaining())
            break;
        in.skip(chunk.size);
    }
    if (film.width <= 0 || film.height <= 0)
        return fail("the RoQ film has no picture size");
    if (auto size = Raster::create(film.width, film.height, PixelKind::Rgb8); !size)
        return fail(size.error());
    return film;
}

} // namespace

Result<int> frameCount(Bytes file)
{
    auto film = open(file);
    if (!film)
        return fail(film.error());
    return film->frames;
}

// Frames are numbered from 1. A failure that take returns ends the walk and is passed on.
Status decodeFrames(Bytes file, const std::function<Status(int, const Raster&)>& take, int from)
{
    auto film = open(file);
    if (!film)
        return fail(film.error());
    Decoder decoder(film->width, film->height);
    ByteReader in(file);
    in.skip(8);
    int number = 0;
    while (in.remaining() >= 8) {
        const ChunkHeader chunk = readHeader(in);
        const Bytes data = in.bytes(chunk.size);
        if (chunk.id == Codebook)
            decoder.loadCodebook(data, chunk.argument);
        else if (chunk.id == VideoFrame) {
            decoder.decodeFrame(data, chunk.argument);
            // Frames before from are decoded all the same, because later ones copy from them; only
            // the conversion to RGB is saved.
            if (++number < from)
                continue;
            if (auto taken = take(number, toRgb(decoder.shown())); !taken)
                return taken;
        }
    }
    // A film ends with its last chunk: bytes too few for a chunk's header are a cut-off one.
    if (!in.atEnd())
        DecodeScope::noteDamage("the film ends inside the header of a chunk");
    return ok();
}

Result<Raster> frame(Bytes file, int number)
{
    number = std::max(number, 1);
    std::optional<Raster> found;
    auto decoded = decodeFrames(
        file,
        [&](int, const Raster& picture) -> Status {
            found = picture;
            // Failing is how a callback stops decodeFrames early. found is tested before the
            // status, so this failure is not reported as an error.
            return fail("found");
        },
        number);
    if (found)
        return std::move(*found);
    if (!decoded && decoded.message() != "found")
        return fail(decoded.error());
    return fail("the RoQ film has no frame " + std::to_string(number));
}

Result<Raster> firstFrame(Bytes file)
{
    return frame(file, 1);
}

Status writeFrames(const std::filesystem::path& source, const std::filesystem::path& target)
{
    auto file = readFile(source);
    if (!file)
        return fail(file.error());
    int written = 0;
    auto decoded = decodeFrames(asBytes(*file), [&](int number, const Raster& picture) -> Status {
        char suffix[16];
        // The number goes straight after target, so film gives film0001.ppm. Even 10 digits, .ppm
        // and the closing zero take 15 bytes and fit.
        std::snprintf(suffix, sizeof suffix, "%04d.ppm", number);
        const ByteBuffer bytes = pnm::write(picture, {.comment = "Created by Zelmorand"});
        if (writeFileAtomically(target.string() + suffix, asBytes(bytes)))
            ++written;
        return ok();
    });
    if (!decoded)
        return decoded;
    if (written == 0)
        return fail(source.filename().string() + ": the RoQ film holds no frame");
    return ok();
}

} // namespace zel::imageconv::roq
