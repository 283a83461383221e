/*
 * Decodes two unrelated picture formats into rasters through a ByteReader. For Softimage, the
 * header's chain of channel packets is gathered first; then readLine runs once per packet for each
 * row, in header order, and the packets fill different channels of one shared line before its
 * colours are copied out. Bio-Rad headers are read at fixed offsets and the samples follow
 * directly.
 */
#include "imageconv/softimage/Softimage.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zel::imageconv::softimage {

namespace {

// A group of channels whose samples are stored together, with the coding they share.
struct Packet
{
    // 0 is raw, 1 is counted runs, 2 is a mix of raw stretches and runs.
    int compression = 0;
    std::vector<int> channels; // 0 red, 1 green, 2 blue, 3 alpha
};

// One scan line of one packet into `line` (four bytes a pixel).
Status readLine(ByteReader& in, const Packet& packet, std::vector<uint8_t>& line, int width)
{
    const size_t count = packet.channels.size();
    // Writes just this packet's channels, so what earlier packets put into the same line stays.
    const auto pixel = [&](int x) {
        for (size_t index = 0; index < count; ++index)
            line[size_t(x) * 4 + size_t(packet.channels[index])] = in.u8();
    };
    // The pixel at `from` is already decoded and counts as the first copy: from 5 with 3 copies
    // fills pixels 6 and 7.
    const auto repeat = [&](int from, int copies) {
        for (int x = from + 1; x < from + copies; ++x)
            for (const int channel : packet.channels)
                line[size_t(x) * 4 + size_t(channel)] = line[size_t(from) * 4 + size_t(channel)];
    };
    const auto ended = [&] { return fail("the Softimage picture ends inside its pixels"); };
    int x = 0;
    switch (packet.compression) {
    case 0:
        for (; x < width; ++x) {
            if (in.atEnd())
                return ended();
            pixel(x);
        }
        return ok();
    case 1:
        while (x < width) {
            if (in.atEnd())
                return ended();
            // The count is cut to what is left of the row: at x 60 of 64, a count of 10 writes 4
            // pixels.
            const int copies = std::min(int(in.u8()), width - x);
            if (in.atEnd())
                return ended();
            // A run of zero still carries its sample, which must be skipped to keep the reader in
            // step.
            if (copies == 0) {
                in.skip(count);
                continue;
            }
            pixel(x);
            repeat(x, copies);
            x += copies;
        }
        return ok();
    case 2:
        while (x < width) {
            if (in.atEnd())
                return ended();
            const int control = in.u8();
            // Below 128 the control is a raw stretch of control + 1 pixels, so 4 means five
            // pixels.
            if (control < 128) {
                if (x + control + 1 > width)
                    return fail("ERROR: readMixedRunLine(): Overrun scanline (Raw)");
                for (int index = 0; index <= control; ++index)
                    pixel(x++);
                continue;
            }
            // 129 to 255 give 2 to 128 copies; 128 itself says that a 16-bit count follows.
            const int copies = control == 128 ? in.u16be() : control - 127;
            // A mixed run that passes the row's end is an error, where a plain counted run is
            // shortened.
            if (x + copies > width)
                return fail("ERROR: readMixedRunLine(): Overrun scanline (Repeat)");
            if (copies == 0)
                continue;
            pixel(x);
            repeat(x, copies);
            x += copies;
        }
        return ok();
    default:
        return ok();
    }
}

} // namespace

Result<Raster> readSoftimage(Bytes file)
{
    ByteReader in(file);
    if (in.u32be() != 0x5380F634)
        return fail("not a Softimage picture");
    in.seek(88);
    if (!in.expect("PICT"))
        return fail("not a Softimage picture");
    const int width = in.u16be();
    const int height = in.u16be();
    in.skip(8);
    std::vector<Packet> packets;
    // Each packet starts with a flag that is nonzero when another packet follows, so the list has
    // no count of its own.
    for (bool chained = true; chained && in.ok();) {
        chained = in.u8() != 0;
        in.u8();
        Packet packet;
        packet.compression = in.u8() & 0x0F;
        const int mask = in.u8();
        // The highest mask bit is red, then green, blue and alpha: 0xE0 gives channels 0, 1 and 2.
        for (int channel = 0; channel < 4; ++channel)
            if (mask & (0x80 >> channel))
                packet.channels.push_back(channel);
        packets.push_back(packet);
        // Bounds a header whose chain flag stays set; the seventeenth packet fails.
        if (packets.size() > 16)
            return fail("the Softimage picture has too many channel packets");
    }
    if (!in.ok())
        return fail("the Softimage picture ends inside its header");
    auto created = Raster::create(width, height, PixelKind::Rgb8);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    std::vector<uint8_t> line(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        // A channel that no packet carries must come out as 0, not as the row above left it.
        std::fill(line.begin(), line.end(), uint8_t(0));
        for (const Packet& packet : packets)
            if (auto read = readLine(in, packet, line, width); !read)
                return fail(read.error());
        // Alpha has to be decoded to reach the bytes after it, but the RGB raster has no place for
        // it.
        auto row = picture.row(y);
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                row[size_t(x) * 3 + size_t(channel)] = line[size_t(x) * 4 + size_t(channel)];
    }
    return picture;
}

Result<Raster> readBioRad(Bytes file)
{
    ByteReader in(file);
    const int width = in.u16le();
    const int height = in.u16le();
    const int pictures = in.u16le();
    in.seek(14);
    const int byteFormat = in.u16le();
    in.seek(54);
    const int identifier = in.u16le();
    // The samples start right behind the 76-byte header.
    in.seek(76);
    if (!in.ok() || identifier != 12345 || width <= 0 || height <= 0 || pictures <= 0)
        return fail("not a Bio-Rad picture");
    // A format field of 0 means 16-bit samples; any other value is read as 8-bit.
    const bool wide = byteFormat == 0;
    auto created = Raster::create(width, height, wide ? PixelKind::Gray16 : PixelKind::Gray8);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    for (int y = 0; y < height; ++y) {
        auto row = picture.row(y);
        for (int x = 0; x < width; ++x) {
            if (wide) {
                // The row is addressed in bytes, so a 16-bit sample is copied to offset 2x in the
                // machine's own byte order.
                const uint16_t value = in.u16le();
                std::memcpy(row.data() + size_t(x) * 2, &value, 2);
            } else {
                row[size_t(x)] = in.u8();
            }
        }
    }
    // The loops don't test each read; samples that ran out are noticed here, before the picture is
    // returned.
    if (!in.ok())
        return fail("the Bio-Rad file ends inside its first picture");
    return picture;
}

} // namespace zel::imageconv::softimage
