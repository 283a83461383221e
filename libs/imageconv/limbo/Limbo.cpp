/*
 * Decodes pictures stored as square blocks that are either flat or shrunken copies of other parts
 * of the same picture. read parses the header, has TreeReader turn the bit stream into a list of
 * leaves, and lets Decoder apply that list six times to a plane that starts at 0, so that copies
 * build on the passes before. The list is complete before drawing starts, as a block may copy from
 * one that comes later in the stream. Positions are [u][v] with v running down the picture, and
 * the three planes of a colour picture follow one another along v.
 */
#include "imageconv/limbo/Limbo.h"

#include "base/BitReader.h"
#include "base/ByteReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zel::imageconv::limbo {

namespace {

// The widths of the coded fields and the scales, from the 34 header bytes.
struct Header
{
    int kind = 0; // 1 grey, 2 colour
    int extentU = 0;
    int extentV = 0;
    int baseSize = 0;
    // Source positions are stored in units of this many pixels.
    int domainStep = 0;
    // The largest blocks have a side of baseSize shifted left by this: 4 and 3 give 32.
    int levelShift = 0;
    int domainUBits = 0;
    int domainVBits = 0;
    // With 0 bits no split codes are stored, and the largest blocks are leaves themselves.
    int splitBits = 0;
    int scaleBits = 0;
    double highScale = 0;
    double lowScale = 0;
    int offsetBits = 0;
    int greyBits = 0;
    int isometryBits = 0;
};

// grey counts for a uniform leaf and the fields after it for a copied one, whose source is a
// square of twice its side at domainU, domainV.
struct Leaf
{
    int u = 0;
    int v = 0;
    int size = 0;
    bool uniform = false;
    int grey = 0;
    int domainU = 0;
    int domainV = 0;
    double scale = 0;
    int offset = 0;
    int isometry = 0;
};

// A field of n bits, first bit read its bit 0; only its first 8 bits count.
int field(BitReader& in, int bits)
{
    const uint32_t value = in.bits(std::min(bits, 8));
    // Wider fields must still be used up in full, or the fields after them would be read from the
    // wrong bit. A field of 50 bits is read as 8, 32 and 10.
    for (int rest = bits - 8; rest > 0; rest -= 32)
        in.bits(std::min(rest, 32));
    return int(value);
}

class TreeReader
{
public:
    TreeReader(BitReader& in, const Header& header)
        : in_(in)
        , header_(header)
    {
    }

    // Appends the leaves of one square in stream order. The fields have no separators, so their
    // order and widths here are the format itself. False means that the bits ran out, and read
    // then gives up the picture.
    bool node(int u, int v, int size, std::vector<Leaf>& leaves)
    {
        if (!in_.ok())
            return false;
        // A split code of 0 divides the square. The code is read before the size is tested, so a
        // square of one pixel uses up those bits as well.
        if (header_.splitBits != 0 && field(in_, header_.splitBits) == 0 && size > 1) {
            // v changes fastest: a square of 16 at (32, 0) gives squares of 8 at (32, 0), (32, 8),
            // (40, 0) and (40, 8).
            const int half = size / 2;
            for (const auto& [du, dv] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
                if (!node(u + du * half, v + dv * half, half, leaves))
                    return false;
            return true;
        }
        Leaf leaf{u, v, size};
        if (field(in_, 1) == 0) {
            leaf.domainU = field(in_, header_.domainUBits) * header_.domainStep;
            leaf.domainV = field(in_, header_.domainVBits) * header_.domainStep;
            const int code = field(in_, header_.scaleBits);
            // field returns at most 255, so wider codes end there too. With 0 bits highest is 0,
            // and the test below then takes lowScale instead of dividing by it.
            const int highest = header_.scaleBits >= 8 ? 255 : (1 << header_.scaleBits) - 1;
            leaf.scale = header_.lowScale
                + (highest == 0 ? 0.0 : (header_.highScale - header_.lowScale) * code / highest);
            const bool negative = field(in_, 1) != 0;
            const int magnitude = field(in_, header_.offsetBits);
            leaf.offset = negative ? -magnitude : magnitude;
            leaf.isometry = field(in_, header_.isometryBits);
        } else {
            leaf.uniform = true;
            leaf.grey = field(in_, header_.greyBits);
        }
        leaves.push_back(leaf);
        return in_.ok();
    }

private:
    BitReader& in_;
    const Header& header_;
};

// The picture, indexed [u][v], with the block buffer that an unknown isometry leaves as it was.
class Decoder
{
public:
    Decoder(int extentU, int extentV, int largestBlock)
        : extentU_(extentU)
        , extentV_(extentV)
        , plane_(size_t(extentU) * size_t(extentV), 0)
        , block_(size_t(largestBlock) * size_t(largestBlock), 0)
        , averaged_(block_.size(), 0)
    {
    }

    // A source square may reach past the far edges, where pixels count as 0; put drops writes
    // there in the same way.
    uint8_t at(int u, int v) const
    {
        return u < extentU_ && v < extentV_ ? plane_[size_t(u) * size_t(extentV_) + size_t(v)] : 0;
    }
    void put(int u, int v, uint8_t value)
    {
        if (u < extentU_ && v < extentV_)
            plane_[size_t(u) * size_t(extentV_) + size_t(v)] = value;
    }

    void apply(const Leaf& leaf, bool firstPass)
    {
        const int n = leaf.size;
        if (leaf.uniform) {
            // Leaves do not overlap, so a uniform one keeps its value after the first pass and
            // need not be drawn again.
            if (firstPass)
                for (int j = 0; j < n; ++j)
                    for (int k = 0; k < n; ++k)
                        put(leaf.u + j, leaf.v + k, uint8_t(leaf.grey));
            return;
        }
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                // One pixel comes from a 2 x 2 group of the source: a sum of 402 averages to 100,
                // which with scale 0.75 and offset -10 becomes 75 - 10 = 65.
                const int u = leaf.domainU + 2 * j;
                const int v = leaf.domainV + 2 * k;
                const int sum = at(u, v) + at(u + 1, v) + at(u, v + 1) + at(u + 1, v + 1);
                const double mapped = leaf.offset + std::trunc(leaf.scale * (sum >> 2) + 0.5);
                // Collected apart from the plane, because the source may overlap the leaf itself
                // and must be read as it was before this leaf is drawn.
                averaged_[size_t(j * n + k)] = uint8_t(std::clamp(mapped, 0.0, 255.0));
            }
        if (leaf.isometry <= 7)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    block_[size_t(j * n + k)] = averaged_[source(leaf.isometry, n, j, k)];
        // Drawn straight into the plane, so leaves later in the same pass already copy from the
        // new pixels. The order of the leaves therefore affects the result.
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                put(leaf.u + j, leaf.v + k, block_[size_t(j * n + k)]);
    }

    const std::vector<uint8_t>& plane() const { return plane_; }

private:
    // Tells which averaged pixel goes to place (j, k): 1 and 2 mirror along one axis, 3 and 4
    // across a diagonal, 5 and 7 are quarter turns and 6 is a half turn. For isometry 5 and n = 4,
    // place (0, 1) comes from (1, 3), which is index 7.
    static size_t source(int isometry, int n, int j, int k)
    {
        int from[2] = {j, k};
        switch (isometry) {
        case 1:
            from[1] = n - 1 - k;
            break;
        case 2:
            from[0] = n - 1 - j;
            break;
        case 3:
            from[0] = k, from[1] = j;
            break;
        case 4:
            from[0] = n - 1 - k, from[1] = n - 1 - j;
            break;
        case 5:
            from[0] = k, from[1] = n - 1 - j;
            break;
        case 6:
            from[0] = n - 1 - j, from[1] = n - 1 - k;
            break;
        case 7:
            from[0] = n - 1 - k, from[1] = j;
            break;
        default:
            break;
        }
        return size_t(from[0] * n + from[1]);
    }

    int extentU_;
    int extentV_;
    std::vector<uint8_t> plane_;
    std::vector<uint8_t> block_;
    std::vector<uint8_t> averaged_;
};

Result<Header> readHeader(ByteReader& in)
{
    // The opening line ends at a newline among the first 10 bytes; without one, those 10 bytes are
    // taken as the line. The 34 header bytes follow directly.
    const std::string_view start = asText(in.rest().first(std::min<size_t>(in.remaining(), 10)));
    const size_t lineEnd = start.find('\n');
    const size_t magicLength = lineEnd == std::string_view::npos ? start.size() : lineEnd + 1;
    if (!start.starts_with("LIMBO"))
        return fail("not a LIMBO picture");
    in.skip(magicLength);
    ByteReader bytes(in.bytes(34));
    if (!in.ok())
        return fail("the LIMBO picture ends inside its header");
    std::array<uint8_t, 34> h{};
    for (uint8_t& byte : h)
        byte = bytes.u8();
    Header header;
    header.kind = h[1];
    header.extentU = h[2] << 8 | h[3];
    header.extentV = h[4] << 8 | h[5];
    header.baseSize = h[15];
    header.domainStep = h[16];
    header.levelShift = h[17];
    header.domainUBits = h[18];
    header.domainVBits = h[19];
    header.splitBits = h[21];
    header.scaleBits = h[22];
    header.highScale = h[23] / 100.0;
    header.lowScale = h[24] / 100.0;
    header.offsetBits = h[25];
    header.greyBits = h[26];
    header.isometryBits = h[27];
    // read subtracts 1 from this byte, and 0 would wrap around to a huge offset.
    if (h[0] == 0)
        return fail("the LIMBO picture has no data offset");
    if (header.kind != 1 && header.kind != 2)
        return fail("the LIMBO picture is neither grey nor colour");
    // Colour needs an extentV of at least 3, one line for each plane. The limit of 16 keeps the
    // block side at 255 x 65536 or less, which fits in an int.
    if (header.extentU == 0 || header.extentV < header.kind * 2 - 1 || header.baseSize == 0
        || header.levelShift > 16)
        return fail("the LIMBO picture has no valid size");
    return header;
}

} // namespace

Result<Raster> read(Bytes file)
{
    ByteReader in(file);
    auto header = readHeader(in);
    if (!header)
        return fail(header.error());
    // readHeader leaves the reader just behind the 34 bytes, so this is the first of them. It
    // counts from 1: a value of 45 puts the stream at offset 44.
    const size_t streamAt = std::to_integer<uint8_t>(file[in.position() - 34]) - 1u;
    if (streamAt > file.size())
        return fail("the LIMBO picture's data lies past its end");
    const int64_t range = int64_t(header->baseSize) << header->levelShift;
    const bool colour = header->kind == 2;
    const int width = header->extentU;
    const int height = colour ? header->extentV / 3 : header->extentV;
    auto picture = Raster::create(width, height, colour ? PixelKind::Rgb8 : PixelKind::Gray8);
    if (!picture)
        return picture;
    // Just whole blocks are stored; a margin narrower than a block has no leaves and stays 0.
    const int64_t blocksU = header->extentU / range;
    const int64_t blocksV = header->extentV / range;
    BitReader bits(file.subspan(streamAt), BitOrder::LeastSignificantFirst);
    // A block takes at least its one flag bit, so the stream's length limits the number of blocks
    // before the loops start.
    if (blocksU * blocksV > int64_t(bits.bitsLeft()))
        return fail("the LIMBO picture is shorter than its blocks");

    std::vector<Leaf> leaves;
    TreeReader trees(bits, *header);
    for (int64_t bu = 0; bu < blocksU; ++bu)
        for (int64_t bv = 0; bv < blocksV; ++bv)
            if (!trees.node(int(bu * range), int(bv * range), int(range), leaves))
                return fail("the LIMBO picture ends inside its blocks");
    // trees reads from this same reader, which now stands right behind the last leaf.
    if (field(bits, 8) != 88 || !bits.ok())
        return fail("the LIMBO picture has no end mark");

    // Without leaves the block side may be far larger than the picture, and the buffers grow with
    // its square. When there are leaves it is no larger than either extent.
    Decoder decoder(header->extentU, header->extentV, leaves.empty() ? 1 : int(range));
    for (int pass = 0; pass < 6; ++pass)
        for (const Leaf& leaf : leaves)
            decoder.apply(leaf, pass == 0);

    const std::vector<uint8_t>& plane = decoder.plane();
    const size_t extentV = size_t(header->extentV);
    for (int v = 0; v < height; ++v) {
        std::span<uint8_t> row = picture->row(v);
        for (int u = 0; u < width; ++u) {
            const size_t at = size_t(u) * extentV + size_t(v);
            if (!colour) {
                row[size_t(u)] = plane[at];
                continue;
            }
            for (int channel = 0; channel < 3; ++channel)
                row[size_t(u) * 3 + size_t(channel)] = plane[at + size_t(channel * height)];
        }
    }
    return picture;
}

} // namespace zel::imageconv::limbo
