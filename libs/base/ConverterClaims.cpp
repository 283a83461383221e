#include "base/ConverterClaims.h"

#include "base/ByteReader.h"
#include "base/Raster.h"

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

} // namespace zel
