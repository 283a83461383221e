/*
 * Compares what a header claims with the bytes the file really has and words the shortfall as a
 * phrase for a message. A check first tests the magic and gives up with an empty string when it is
 * not its own, so a file of another format passes silently. The 16-bit and 32-bit header fields
 * are widened to 64 bits before any arithmetic, so no product or sum wraps.
 */
#include "base/LayoutChecks.h"

#include "base/ByteReader.h"

#include <cstdint>

namespace zel {

namespace {

std::string cutOff(const std::string& what)
{
    return what;
}

} // namespace

std::string missingSgiRows(Bytes file)
{
    constexpr size_t headerSize = 512;
    ByteReader in(file);
    if (in.u16be() != 474)
        return {};
    const unsigned storage = in.u8();
    const unsigned bytesPerSample = in.u8();
    const unsigned dimension = in.u16be();
    const uint64_t width = in.u16be();
    // A dimension of 1 means a single row and one below 3 a single channel, whatever the unused
    // fields hold.
    const uint64_t height = dimension < 2 ? 1 : in.u16be();
    in.seek(10);
    const uint64_t channels = dimension < 3 ? 1 : in.u16be();
    if (!in.ok() || storage > 1 || (bytesPerSample != 1 && bytesPerSample != 2))
        return {};
    if (file.size() < headerSize)
        return cutOff("its header is incomplete");
    const uint64_t rows = height * channels;
    if (storage == 0) {
        const uint64_t row = width * bytesPerSample;
        // Rows of no width need no bytes, and dividing by them must be avoided. For 100 x 50 with
        // 3 one-byte channels, 10512 bytes hold (10512 - 512) / 100 = 100 of 150 rows.
        const uint64_t whole = row == 0 ? rows : (file.size() - headerSize) / row;
        return whole >= rows ? std::string()
                             : cutOff("it holds " + std::to_string(whole) + " of its "
                                 + std::to_string(rows) + " rows");
    }
    // Both tables must fit before the subspan for the lengths, which starts rows * 4 bytes after
    // the header, may be taken.
    if (headerSize + rows * 8 > file.size())
        return cutOff("its table of rows is incomplete");
    ByteReader starts(file.subspan(headerSize));
    ByteReader lengths(file.subspan(headerSize + size_t(rows) * 4));
    uint64_t missing = 0;
    for (uint64_t index = 0; index < rows; ++index) {
        const uint64_t start = starts.u32be();
        const uint64_t length = lengths.u32be();
        // A row may end exactly at the file's end; only one reaching beyond it is missing.
        if (start + length > file.size())
            ++missing;
    }
    return missing == 0 ? std::string()
                        : cutOff(std::to_string(missing) + " of its " + std::to_string(rows)
                            + " rows lie past its end");
}

std::string missingPixarRows(Bytes file)
{
    constexpr size_t headerSize = 1024;
    ByteReader in(file);
    if (in.u8() != 0x80 || in.u8() != 0xE8)
        return {};
    in.seek(416);
    const uint64_t height = in.u16le();
    const uint64_t width = in.u16le();
    in.seek(424);
    const unsigned kind = in.u8();
    const uint64_t channels = kind == 0x08 ? 1 : kind == 0x0E ? 3 : kind == 0x0F ? 4 : 0;
    if (!in.ok() || channels == 0)
        return {};
    const uint64_t row = width * channels;
    if (row == 0 || file.size() >= headerSize + row * height)
        return {};
    // A file that ends inside the header has no rows; the unsigned subtraction would wrap there.
    const uint64_t whole = file.size() < headerSize ? 0 : (file.size() - headerSize) / row;
    return cutOff(
        "it holds " + std::to_string(whole) + " of its " + std::to_string(height) + " rows");
}

std::string missingFlicFrames(Bytes file)
{
    constexpr size_t headerSize = 128;
    constexpr uint16_t frameChunk = 0xF1FA;
    ByteReader in(file);
    const uint64_t size = in.u32le();
    const uint16_t magic = in.u16le();
    const uint64_t frames = in.u16le();
    if (!in.ok() || (magic != 0xAF11 && magic != 0xAF12))
        return {};
    if (size > file.size())
        return cutOff("its header states " + std::to_string(size) + " bytes, it holds "
            + std::to_string(file.size()));
    // The chunks follow the header; a prefix chunk of the later kind may come before the first
    // frame.
    uint64_t whole = 0;
    for (uint64_t at = headerSize; whole < frames && at + 6 <= file.size();) {
        ByteReader chunk(file.subspan(size_t(at)));
        const uint64_t length = chunk.u32le();
        const uint16_t type = chunk.u16le();
        // A length below its own six-byte head would hardly advance, and zero would loop forever.
        // A chunk that runs past the end stops the count, so a cut last frame is not counted.
        if (length < 6 || at + length > file.size())
            break;
        if (type == frameChunk)
            ++whole;
        at += length;
    }
    return whole >= frames ? std::string()
                           : cutOff("it holds " + std::to_string(whole) + " of its "
                               + std::to_string(frames) + " frames");
}

} // namespace zel
