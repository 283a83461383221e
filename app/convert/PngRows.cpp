#include "convert/PngRows.h"

#include "base/Parallel.h"

#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace zel::convert {

namespace {

enum class Filter : uint8_t
{
    None,
    Sub,
    Up,
    Average,
    Paeth,
};

constexpr int filterCount = 5;

// libpng's bit for a filter.
constexpr unsigned bitOf(int filter)
{
    return 0x08U << filter;
}

uint8_t paeth(int left, int above, int aboveLeft)
{
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return uint8_t(left);
    return uint8_t(toAbove <= toAboveLeft ? above : aboveLeft);
}

// Writes the row under one filter into `out` and returns the sum of its bytes read as signed.
uint64_t applyFilter(Filter filter, const uint8_t* row, const uint8_t* prior, size_t length,
    size_t step, uint8_t* out)
{
    const size_t first = std::min(step, length); // bytes with no pixel to their left
    switch (filter) {
    case Filter::None:
        std::memcpy(out, row, length);
        break;
    case Filter::Sub:
        std::memcpy(out, row, first);
        for (size_t at = first; at < length; ++at)
            out[at] = uint8_t(row[at] - row[at - step]);
        break;
    case Filter::Up:
        for (size_t at = 0; at < length; ++at)
            out[at] = uint8_t(row[at] - prior[at]);
        break;
    case Filter::Average:
        for (size_t at = 0; at < first; ++at)
            out[at] = uint8_t(row[at] - (prior[at] >> 1));
        for (size_t at = first; at < length; ++at)
            out[at] = uint8_t(row[at] - ((row[at - step] + prior[at]) >> 1));
        break;
    case Filter::Paeth:
        for (size_t at = 0; at < first; ++at)
            out[at] = uint8_t(row[at] - prior[at]);
        for (size_t at = first; at < length; ++at)
            out[at] = uint8_t(row[at] - paeth(row[at - step], prior[at], prior[at - step]));
        break;
    }
    uint64_t sum = 0;
    for (size_t at = 0; at < length; ++at)
        sum += uint64_t(std::abs(int(int8_t(out[at]))));
    return sum;
}

// A pass of the pixels: every `step`th pixel of every `rowStep`th row from a starting one.
struct Pass
{
    size_t x, y, step, rowStep;
};

constexpr std::array<Pass, 7> adam7{{
    {0, 0, 8, 8},
    {4, 0, 8, 8},
    {0, 4, 4, 8},
    {2, 0, 4, 4},
    {0, 2, 2, 4},
    {1, 0, 2, 2},
    {0, 1, 1, 2},
}};

constexpr Pass whole{0, 0, 1, 1};

size_t countFrom(size_t start, size_t step, size_t size)
{
    return size > start ? (size - start + step - 1) / step : 0;
}

// Each row filtered in turn, the filter byte before it.
class RowFilter
{
public:
    RowFilter(const PngRowsLayout& layout)
        : layout_(layout)
        , pixelBytes_(size_t(std::max(layout.samples * layout.depth / 8, 1)))
    {
        for (int filter = 0; filter < filterCount; ++filter)
            if (layout.filters & bitOf(filter)) {
                ++allowed_;
                only_ = filter;
            }
    }

    // Filters `row` (`length` packed bytes) against `prior` into `out`.
    void filter(const uint8_t* row, const uint8_t* prior, size_t length, uint8_t* out)
    {
        if (allowed_ <= 1) {
            out[0] = uint8_t(only_);
            applyFilter(Filter(only_), row, prior, length, pixelBytes_, out + 1);
            return;
        }
        trial_.resize(length);
        uint64_t least = UINT64_MAX;
        for (int filter = 0; filter < filterCount; ++filter) {
            if (!(layout_.filters & bitOf(filter)))
                continue;
            uint8_t* target = least == UINT64_MAX ? out + 1 : trial_.data();
            const uint64_t sum
                = applyFilter(Filter(filter), row, prior, length, pixelBytes_, target);
            if (sum < least) {
                if (target != out + 1)
                    std::memcpy(out + 1, target, length);
                out[0] = uint8_t(filter);
                least = sum;
            }
        }
    }

private:
    const PngRowsLayout& layout_;
    const size_t pixelBytes_;
    int allowed_ = 0;
    int only_ = 0;
    std::vector<uint8_t> trial_;
};

// The pixels of a pass of one row, packed to the depth: `out` holds the packed bytes.
void gather(const uint8_t* row, const Pass& pass, size_t count, const PngRowsLayout& layout,
    std::vector<uint8_t>& out)
{
    if (layout.depth >= 8) {
        const size_t pixel = size_t(layout.samples * layout.depth / 8);
        out.resize(count * pixel);
        for (size_t index = 0, x = pass.x; index < count; ++index, x += pass.step)
            std::memcpy(out.data() + index * pixel, row + x * pixel, pixel);
        return;
    }
    const auto depth = size_t(layout.depth);
    out.assign((count * depth + 7) / 8, 0);
    for (size_t index = 0, x = pass.x; index < count; ++index, x += pass.step) {
        const size_t bit = index * depth;
        out[bit / 8] |= uint8_t(row[x] << (8 - depth - bit % 8));
    }
}

// Rows are filtered in bands of a pass side by side on the cores; each band starts from the row
// of its pass above it, as the file holds it.
constexpr size_t bandRows = 64;

struct Band
{
    const Pass* pass;
    size_t first; // the band's first row of its pass
    uint8_t* out; // where the pass's rows begin in the filtered buffer
};

void filterBand(std::span<const uint8_t* const> rows, const PngRowsLayout& layout, const Band& band)
{
    const Pass& pass = *band.pass;
    const size_t columns = countFrom(pass.x, pass.step, layout.width);
    const size_t length = (columns * size_t(layout.samples * layout.depth) + 7) / 8;
    const size_t count = countFrom(pass.y, pass.rowStep, rows.size());
    const bool direct = !layout.interlaced && layout.depth >= 8;
    RowFilter filter(layout);
    std::vector<uint8_t> current;
    std::vector<uint8_t> prior(length, 0);
    if (band.first > 0 && !direct)
        gather(rows[pass.y + (band.first - 1) * pass.rowStep], pass, columns, layout, prior);
    for (size_t index = band.first; index < std::min(count, band.first + bandRows); ++index) {
        const size_t y = pass.y + index * pass.rowStep;
        uint8_t* out = band.out + index * (length + 1);
        if (direct) {
            filter.filter(rows[y], y == 0 ? prior.data() : rows[y - 1], length, out);
            continue;
        }
        gather(rows[y], pass, columns, layout, current);
        filter.filter(current.data(), prior.data(), length, out);
        std::swap(current, prior);
    }
}

// Filters every row (of each pass, when interlaced) into one buffer.
std::vector<uint8_t> filteredRows(std::span<const uint8_t* const> rows, const PngRowsLayout& layout)
{
    const std::span<const Pass> passes
        = layout.interlaced ? std::span<const Pass>(adam7) : std::span<const Pass>(&whole, 1);
    const auto bitsPerPixel = size_t(layout.samples * layout.depth);
    std::vector<Band> bands;
    size_t total = 0;
    for (const Pass& pass : passes) {
        const size_t columns = countFrom(pass.x, pass.step, layout.width);
        const size_t count = countFrom(pass.y, pass.rowStep, rows.size());
        if (columns == 0 || count == 0)
            continue;
        for (size_t first = 0; first < count; first += bandRows)
            bands.push_back({&pass, first, reinterpret_cast<uint8_t*>(total)});
        total += count * (1 + (columns * bitsPerPixel + 7) / 8);
    }
    std::vector<uint8_t> filtered(total);
    for (Band& band : bands)
        band.out = filtered.data() + reinterpret_cast<size_t>(band.out);
    std::atomic<bool> outOfMemory{false};
    forEachIndex(bands.size(), [&](size_t index) {
        try {
            filterBand(rows, layout, bands[index]);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    });
    if (outOfMemory)
        throw std::bad_alloc(); // as where the calling thread itself ran out
    return filtered;
}

// The zlib header of a stream compressed at `level`, with the level announced as zlib does.
std::array<uint8_t, 2> zlibHeader(int level, PngStrategy strategy)
{
    const int announced = strategy != PngStrategy::Default || level < 2 ? 0
        : level < 6                                                     ? 1
        : level == 6                                                    ? 2
                                                                        : 3;
    const unsigned method = 0x78; // deflate with a 32 KiB window
    unsigned flags = unsigned(announced) << 6;
    flags += 31 - (method * 256 + flags) % 31;
    return {uint8_t(method), uint8_t(flags)};
}

struct CompressorDeleter
{
    void operator()(libdeflate_compressor* compressor) const
    {
        libdeflate_free_compressor(compressor);
    }
};

// A compressor of each worker thread, kept from one picture to the next.
libdeflate_compressor* compressorFor(int level)
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    thread_local int compressorLevel = -1;
    if (!compressor || compressorLevel != level) {
        compressor.reset(libdeflate_alloc_compressor(level));
        compressorLevel = compressor ? level : -1;
    }
    return compressor.get();
}

// Compresses `data` into a zlib stream written at `out`, at most `room` bytes; its length, or 0.
size_t compressWithDeflate(std::span<const uint8_t> data, int level, uint8_t* out, size_t room)
{
    libdeflate_compressor* compressor = compressorFor(level);
    if (!compressor || room < 6)
        return 0;
    const auto header = zlibHeader(level, PngStrategy::Default);
    std::memcpy(out, header.data(), 2);
    const size_t body
        = libdeflate_deflate_compress(compressor, data.data(), data.size(), out + 2, room - 6);
    if (body == 0)
        return 0;
    const uint32_t check = libdeflate_adler32(1, data.data(), data.size());
    uint8_t* tail = out + 2 + body;
    for (int index = 0; index < 4; ++index)
        tail[index] = uint8_t(check >> (24 - 8 * index));
    return body + 6;
}

// The compressed stream of a large picture is made of pieces of this many bytes of filtered
// rows, compressed side by side; each starts without the window of the one before, which costs a
// few hundred bytes a piece.
constexpr size_t pieceBytes = size_t(4) << 20;

// Where a whole raw deflate stream's last block begins and where the stream ends, in bits.
struct StreamEnd
{
    size_t lastHeader = 0;
    size_t end = 0;
};

// Finds the ends of the blocks of `deflated` by inflating it: libdeflate says nothing of them.
std::optional<StreamEnd> findStreamEnd(std::span<const uint8_t> deflated)
{
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return std::nullopt;
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = uInt(deflated.size());
    std::vector<uint8_t> sink(size_t(1) << 16);
    StreamEnd found;
    std::optional<StreamEnd> result;
    for (;;) {
        stream.next_out = sink.data();
        stream.avail_out = uInt(sink.size());
        const int state = inflate(&stream, Z_BLOCK);
        if (state == Z_STREAM_END) {
            if (found.end > 0)
                result = found;
            break;
        }
        if (state != Z_OK)
            break;
        // inflate stops at the end of each block; its state tells the bits of the last byte
        // that are still unread, and whether the block that ended was the last one.
        const size_t bit = size_t(stream.total_in) * 8 - size_t(stream.data_type & 63);
        if (stream.data_type & 128)
            (stream.data_type & 64 ? found.end : found.lastHeader) = bit;
    }
    inflateEnd(&stream);
    return result;
}

// One piece compressed as a raw deflate stream that the next piece may follow: its last block no
// longer says it is the last, and an empty stored block brings it to a whole byte, as a full
// flush of zlib does.
struct Piece
{
    std::vector<uint8_t> bytes;
    uint32_t check = 1; // the Adler-32 of the piece's input
    bool made = false;
};

Piece compressPiece(std::span<const uint8_t> data, int level, bool last)
{
    Piece piece;
    libdeflate_compressor* compressor = compressorFor(level);
    if (!compressor)
        return piece;
    piece.bytes.resize(libdeflate_deflate_compress_bound(compressor, data.size()) + 8);
    const size_t length = libdeflate_deflate_compress(
        compressor, data.data(), data.size(), piece.bytes.data(), piece.bytes.size());
    if (length == 0)
        return piece;
    piece.check = libdeflate_adler32(1, data.data(), data.size());
    piece.bytes.resize(length);
    if (!last) {
        const auto end = findStreamEnd(piece.bytes);
        if (!end)
            return piece;
        piece.bytes[end->lastHeader / 8] &= uint8_t(~(1U << (end->lastHeader % 8)));
        // The stored block's three header bits are zero, then the byte is filled with zeros.
        piece.bytes.resize((end->end + 3 + 7) / 8, 0);
        if (end->end % 8 != 0)
            piece.bytes[end->end / 8] &= uint8_t((1U << (end->end % 8)) - 1);
        for (const uint8_t byte : {0x00, 0x00, 0xFF, 0xFF})
            piece.bytes.push_back(byte);
    }
    piece.made = true;
    return piece;
}

// Compresses `data` in pieces side by side into one zlib stream; empty when a piece failed.
std::vector<uint8_t> compressInPieces(std::span<const uint8_t> data, int level)
{
    const size_t count = (data.size() + pieceBytes - 1) / pieceBytes;
    std::vector<Piece> pieces(count);
    std::atomic<bool> outOfMemory{false};
    forEachIndex(count, [&](size_t index) {
        const size_t start = index * pieceBytes;
        try {
            pieces[index]
                = compressPiece(data.subspan(start, std::min(pieceBytes, data.size() - start)),
                    level, index + 1 == count);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    });
    if (outOfMemory)
        throw std::bad_alloc(); // as where the calling thread itself ran out
    size_t total = 6;
    for (const Piece& piece : pieces) {
        if (!piece.made)
            return {};
        total += piece.bytes.size();
    }
    std::vector<uint8_t> stream;
    stream.reserve(total);
    const auto header = zlibHeader(level, PngStrategy::Default);
    stream.insert(stream.end(), header.begin(), header.end());
    uLong check = 1;
    for (size_t index = 0; index < count; ++index) {
        Piece& piece = pieces[index];
        stream.insert(stream.end(), piece.bytes.begin(), piece.bytes.end());
        const size_t start = index * pieceBytes;
        check = adler32_combine64(
            check, piece.check, z_off64_t(std::min(pieceBytes, data.size() - start)));
        piece.bytes = {};
    }
    for (int index = 0; index < 4; ++index)
        stream.push_back(uint8_t(check >> (24 - 8 * index)));
    return stream;
}

size_t compressWithZlib(
    std::span<const uint8_t> data, int level, PngStrategy strategy, uint8_t* out, size_t room)
{
    z_stream stream{};
    const int zlibStrategy = strategy == PngStrategy::HuffmanOnly ? Z_HUFFMAN_ONLY : Z_RLE;
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 8, zlibStrategy) != Z_OK)
        return 0;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.next_out = out;
    size_t length = 0;
    // zlib counts in 32-bit lengths: a huge picture goes in pieces.
    for (size_t left = data.size(), space = room;;) {
        const auto input = uInt(std::min<size_t>(left, 1U << 30));
        const auto output = uInt(std::min<size_t>(space, 1U << 30));
        stream.avail_in = input;
        stream.avail_out = output;
        const int state = deflate(&stream, input == left ? Z_FINISH : Z_NO_FLUSH);
        left -= input - stream.avail_in;
        space -= output - stream.avail_out;
        if (state == Z_STREAM_END) {
            length = room - space;
            break;
        }
        if (state != Z_OK && state != Z_BUF_ERROR)
            break;
        if (space == 0)
            break;
    }
    deflateEnd(&stream);
    return length;
}

void putBigEndian(uint8_t* at, uint32_t value)
{
    for (int index = 0; index < 4; ++index)
        at[index] = uint8_t(value >> (24 - 8 * index));
}

// The chunks' length field holds at most 2^31 - 1: a longer stream goes into several chunks.
constexpr size_t chunkLimit = size_t(1) << 30;

void appendChunks(std::span<const uint8_t> stream, ByteBuffer& file)
{
    for (size_t at = 0; at < stream.size(); at += chunkLimit) {
        const size_t length = std::min(chunkLimit, stream.size() - at);
        const size_t start = file.size();
        file.resize(start + 12 + length);
        auto* chunk = reinterpret_cast<uint8_t*>(file.data() + start);
        putBigEndian(chunk, uint32_t(length));
        std::memcpy(chunk + 4, "IDAT", 4);
        std::memcpy(chunk + 8, stream.data() + at, length);
        putBigEndian(chunk + 8 + length, uint32_t(libdeflate_crc32(0, chunk + 4, length + 4)));
    }
}

} // namespace

Status appendImageData(
    std::span<const uint8_t* const> rows, const PngRowsLayout& layout, ByteBuffer& file)
{
    const std::vector<uint8_t> filtered = filteredRows(rows, layout);
    if (layout.strategy == PngStrategy::Default && filtered.size() > 2 * pieceBytes) {
        const std::vector<uint8_t> stream = compressInPieces(filtered, layout.level);
        if (stream.empty())
            return fail("the pixels cannot be compressed");
        file.reserve(file.size() + stream.size() + 12 * (stream.size() / chunkLimit + 1) + 12);
        appendChunks(stream, file);
        return {};
    }
    // Room for stored blocks, the worst that deflate does; the pages that stay unwritten cost
    // nothing, so the buffer is left uninitialised.
    const size_t room = filtered.size() + filtered.size() / 1000 * 5 + 1024;
    const std::unique_ptr<uint8_t[]> stream(new uint8_t[room]);
    const size_t length = layout.strategy == PngStrategy::Default
        ? compressWithDeflate(filtered, layout.level, stream.get(), room)
        : compressWithZlib(filtered, layout.level, layout.strategy, stream.get(), room);
    if (length == 0)
        return fail("the pixels cannot be compressed");
    file.reserve(file.size() + length + 12 * (length / chunkLimit + 1) + 12);
    appendChunks({stream.get(), length}, file);
    return {};
}

} // namespace zel::convert
