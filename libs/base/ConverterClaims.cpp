#include "base/ConverterClaims.h"

#include "base/ByteReader.h"
#include "base/Raster.h"

#include <algorithm>
#include <array>

namespace zel {

Status checkCmuBitmapClaim(Bytes head, uint64_t fileSize)
{
    constexpr size_t headerBytes = 14;
    ByteReader in(head);
    if (head.size() < headerBytes || fileSize < headerBytes || in.u32be() != 0xF10040BB)
        return ok();
    const int64_t width = in.u32be();
    const int64_t height = in.u32be();
    return Raster::checkClaim(width, height, size_t(fileSize - headerBytes), 8);
}

Status checkMicroDesignClaim(Bytes file)
{
    ByteReader in(file);
    if (!in.expect(".MD"))
        return ok();
    in.skip(18);
    const bool firstVersion = in.u8() == '0';
    in.seek(128);
    const int64_t rows = in.s16le();
    const int64_t rowBytes = in.s16le();
    if (!in.ok())
        return ok();
    if (auto fits = Raster::checkSize(rowBytes * 8, rows); !fits)
        return fits;
    return Raster::checkClaim(
        rowBytes * 8, rows, in.remaining(), firstVersion ? 128.0 * 8 : double(rowBytes) * 8);
}

Status checkWirelessBitmapClaim(Bytes file)
{
    ByteReader in(file);
    const auto number = [&in] {
        int64_t value = 0;
        for (int digit = 0; digit < 5; ++digit) {
            const uint8_t byte = in.u8();
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                break;
        }
        return value;
    };
    if (number() != 0 || (in.u8() & 0x80) != 0)
        return ok(); // another type, or extension headers: the converter judges them
    const int64_t width = number();
    const int64_t height = number();
    if (!in.ok())
        return ok();
    if (auto fits = Raster::checkSize(width, height); !fits)
        return fits;
    return Raster::checkClaim(width, height, in.remaining(), 8);
}

Status checkWindowDumpClaim(Bytes file)
{
    ByteReader probe(file);
    probe.skip(4);
    const uint32_t version = probe.u32be();
    if (version != 7 && version != 0x07000000)
        return ok(); // an older dump: the converter says what it is
    ByteReader in(file);
    std::array<int64_t, 25> field{};
    for (int64_t& value : field)
        value = version == 7 ? in.u32be() : in.u32le();
    if (!in.ok())
        return fail("the window dump ends inside its header");
    const int64_t width = field[4];
    const int64_t height = field[5];
    const int64_t bitsPerPixel = field[11];
    const int64_t rowBytes = field[12];
    if (auto fits = Raster::checkSize(width, height); !fits)
        return fits;
    if (width * bitsPerPixel > rowBytes * 8)
        return fail("the window dump's rows hold fewer pixels than its width");
    const int64_t held = int64_t(file.size()) - std::min<int64_t>(field[0], int64_t(file.size()));
    if (field[0] > int64_t(file.size()) || field[19] * 12 + rowBytes * height > held)
        return Raster::claimTooLarge(width, height, size_t(std::max<int64_t>(held, 0)));
    return ok();
}

} // namespace zel
