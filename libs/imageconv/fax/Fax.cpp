/*
 * Decodes one-dimensional fax data into a one-bit Raster and writes a Raster as a one-page SFF
 * file. The container readers choose a bit order, step over a header of fixed size where there is
 * one, and hand the bytes to decode, which finds the first end-of-line code and then calls
 * decodeRow once a row. FaxBits carries the position and the count of zeros from row to row. In
 * the other direction writeSff splits rows into alternating runs, codeRun turns each into codes
 * and SffBits packs them.
 */
#include "imageconv/fax/Fax.h"

#include "base/ByteReader.h"
#include "imageconv/fax/FaxCodes.h"
#include "imageconv/frame/Frame.h"

#include <algorithm>
#include <span>
#include <vector>

namespace zel::imageconv::fax {

namespace {

// Both the length of decode's row buffers and the limit of decodeRow's fills; the two must stay
// equal, or a fill could run past its buffer.
constexpr int widestRow = 10800;
// Bounds memory: a kept row takes 10800 bytes until the end, so a full page takes about 155 MB.
constexpr int mostRows = 14400;

// Run lengths by (1 << length | code), -1 where no code of that colour lies.
struct CodeTable
{
    // The leading 1 keeps codes apart that differ only in leading zeros: 011 lands at 11, 0011 at
    // 19. With lengths up to 13 the index stays below 1 << 14.
    std::array<int16_t, 1 << 14> runs;
    int shortest;
};

// The table of one colour's own codes and the extended make-up codes.
CodeTable tableOf(std::span<const FaxCode> codes, int shortest)
{
    CodeTable table{};
    // Zero is a valid run, so an empty slot needs a negative value.
    table.runs.fill(-1);
    table.shortest = shortest;
    for (const std::span<const FaxCode> part :
        {codes, std::span<const FaxCode>(extendedMakeupCodes)})
        for (const FaxCode& code : part)
            table.runs[size_t(1 << code.length | code.code)] = int16_t(code.run);
    return table;
}

const CodeTable& whiteTable()
{
    // Built on the first call and shared by later ones.
    static const CodeTable table = tableOf(whiteCodes, 4);
    return table;
}

const CodeTable& blackTable()
{
    static const CodeTable table = tableOf(blackCodes, 2);
    return table;
}

class FaxBits
{
public:
    FaxBits(Bytes data, BitOrder order)
        : data_(data)
        , order_(order)
    {
    }

    // The next bit; `zerosBefore` is the count of 0-bits just before it.
    int next(int& zerosBefore)
    {
        // Past the end the bit is a dummy 0 and `zerosBefore` is left alone, so callers test
        // ended() before they use either. The flag is never cleared.
        if (position_ >= data_.size() * 8) {
            ended_ = true;
            return 0;
        }
        const uint8_t byte = std::to_integer<uint8_t>(data_[position_ / 8]);
        // For the byte 0x01, least significant first gives the 1 as the first bit, most
        // significant first as the eighth.
        const int shift = order_ == BitOrder::MostSignificantFirst ? 7 - int(position_ % 8)
                                                                   : int(position_ % 8);
        ++position_;
        const int bit = (byte >> shift) & 1;
        // Copied before the update, because a 1 resets the count that the caller needs to
        // recognise an end-of-line code.
        zerosBefore = zeros_;
        zeros_ = bit ? 0 : zeros_ + 1;
        return bit;
    }

    // Reads past the next end-of-line code (at least 11 zeros and a 1); false at the end.
    bool skipToEndOfLine()
    {
        for (;;) {
            int zerosBefore = 0;
            const int bit = next(zerosBefore);
            if (ended_)
                return false;
            // Longer stretches of zeros pass too, so fill bits before the code do no harm.
            if (bit && zerosBefore >= 11)
                return true;
        }
    }

    bool ended() const { return ended_; }

private:
    Bytes data_;
    BitOrder order_;
    size_t position_ = 0;
    int zeros_ = 0;
    bool ended_ = false;
};

enum class RowEnd
{
    EndOfLine,
    PageEnd,
};

struct DecodedRow
{
    RowEnd end = RowEnd::EndOfLine;
    int pixels = 0;
};

// Expects `row` zeroed and widestRow long, since only black runs are written. An end-of-line code
// is consumed, so the next call starts on the next row.
DecodedRow decodeRow(FaxBits& bits, std::vector<uint8_t>& row)
{
    bool black = false;
    int column = 0;
    // Sum of the make-up codes read so far for the current run.
    int pending = 0;
    for (;;) {
        int code = 0;
        int length = 0;
        int run = -1;
        while (run < 0) {
            int zerosBefore = 0;
            const int bit = bits.next(zerosBefore);
            if (bits.ended())
                return {RowEnd::PageEnd, 0};
            // Tested before the table lookup, as the zeros may have begun inside the code before.
            if (bit && zerosBefore > 10)
                return {RowEnd::EndOfLine, column};
            code = code << 1 | bit;
            ++length;
            // No code is all zeros, so leading zeros just accumulate until a 1 settles whether
            // this is a code or an end of line.
            if (code == 0)
                continue;
            // No code is longer than 13 bits, and the table index would leave its range. The row
            // is dropped and the page ends; earlier rows stay.
            if (length > 13) {
                bits.skipToEndOfLine();
                return {RowEnd::PageEnd, 0};
            }
            const CodeTable& table = black ? blackTable() : whiteTable();
            if (length >= table.shortest)
                run = table.runs[size_t(1 << length | code)];
        }
        // A make-up code keeps the colour and waits for its terminating code: 192 and then 8 give
        // one run of 200.
        if (run >= 64) {
            pending += run;
            continue;
        }
        const int total = pending + run;
        pending = 0;
        const int end = std::min(column + total, widestRow);
        if (black)
            std::fill(row.begin() + column, row.begin() + end, uint8_t(1));
        column = end;
        black = !black;
        // The row is full, so what is left of its codes is skipped; otherwise they would be
        // decoded as the next row.
        if (column >= widestRow) {
            const bool more = bits.skipToEndOfLine();
            return {more ? RowEnd::EndOfLine : RowEnd::PageEnd, column};
        }
    }
}

} // namespace

Result<Raster> decode(Bytes data, BitOrder order, int width)
{
    FaxBits bits(data, order);
    if (!bits.skipToEndOfLine())
        return fail("the fax data holds no end-of-line code");
    std::vector<std::vector<uint8_t>> rows;
    int widest = 0;
    int emptyRows = 0;
    while (int(rows.size()) < mostRows) {
        std::vector<uint8_t> row(widestRow, 0);
        const DecodedRow decoded = decodeRow(bits, row);
        if (decoded.end == RowEnd::PageEnd && decoded.pixels == 0)
            break;
        // Rows without pixels are counted but not stored, so they leave no gap in the picture.
        if (decoded.pixels > 0) {
            emptyRows = 0;
            widest = std::max(widest, decoded.pixels);
            rows.push_back(std::move(row));
        } else if (++emptyRows >= 3) {
            break;
        }
        if (decoded.end == RowEnd::PageEnd)
            break;
    }
    if (rows.empty())
        return fail("the fax data holds no rows");
    // Shorter rows are padded with white, as their buffers were zeroed; longer ones are cut.
    const int columns = width > 0 ? std::min(width, widestRow) : widest;
    auto created = Raster::create(columns, int64_t(rows.size()), PixelKind::Bit);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    for (int y = 0; y < picture.height(); ++y)
        std::copy_n(rows[size_t(y)].begin(), columns, picture.row(y).begin());
    return picture;
}

Result<Raster> readPlainMsb(Bytes file)
{
    return decode(file, BitOrder::MostSignificantFirst);
}

Result<Raster> readPlainLsb(Bytes file)
{
    return decode(file, BitOrder::LeastSignificantFirst);
}

Result<Raster> readBfx(Bytes file)
{
    if (file.size() <= 2048)
        return fail("the fax file ends inside its header");
    return decode(file.subspan(2048), BitOrder::LeastSignificantFirst);
}

Result<Raster> readWfx(Bytes file)
{
    ByteReader in(file);
    in.skip(3);
    const uint32_t width = in.u32le();
    // A width of 0 would make decode fall back to the widest row, so it is refused here.
    if (!in.ok() || width == 0)
        return fail("the fax file has no width");
    // The minimum is taken while unsigned, so a huge width cannot turn negative in the cast.
    return decode(file, BitOrder::LeastSignificantFirst, int(std::min<uint32_t>(width, widestRow)));
}

Result<Raster> readAfter192(Bytes file)
{
    if (file.size() <= 192)
        return fail("the fax file ends inside its header");
    return decode(file.subspan(192), BitOrder::LeastSignificantFirst);
}

namespace {

// Bits of a coded row: each code most significant bit first, bytes filled from their lowest bit.
class SffBits
{
public:
    void code(const FaxCode& code)
    {
        for (int bit = code.length - 1; bit >= 0; --bit) {
            if (used_ == 0)
                bytes_.push_back(std::byte(0));
            if ((code.code >> bit) & 1)
                bytes_.back() |= std::byte(1 << used_);
            // The code 0111 fills bits 0 to 3 with 0, 1, 1, 1, which makes the byte 0x0E.
            used_ = (used_ + 1) % 8;
        }
    }
    ByteBuffer take()
    {
        // The next row has to open a new byte; without the reset its first code would be written
        // into an empty buffer.
        used_ = 0;
        return std::move(bytes_);
    }

private:
    ByteBuffer bytes_;
    int used_ = 0;
};

// The code of a run that has one: a terminating or make-up code of the colour, or an extended
// make-up code.
const FaxCode& codeFor(std::span<const FaxCode> codes, int run)
{
    const auto ofRun = [run](const FaxCode& code) { return code.run == run; };
    const auto own = std::find_if(codes.begin(), codes.end(), ofRun);
    if (own != codes.end())
        return *own;
    // The result is not checked, so `run` must be 0 to 63 or a multiple of 64 up to 2560, as
    // codeRun ensures.
    return *std::find_if(extendedMakeupCodes.begin(), extendedMakeupCodes.end(), ofRun);
}

void codeRun(SffBits& bits, bool black, int run)
{
    const std::span<const FaxCode> codes
        = black ? std::span<const FaxCode>(blackCodes) : whiteCodes;
    // 2623 is 2560 + 63, the most that one make-up and one terminating code express. A run of 6000
    // becomes 2560, 2560, 832 and 48.
    while (run > 2623) {
        bits.code(codeFor(codes, 2560));
        run -= 2560;
    }
    if (run >= 64) {
        bits.code(codeFor(codes, run / 64 * 64));
        run %= 64;
    }
    // Written even for 0, since only a terminating code ends a run.
    bits.code(codeFor(codes, run));
}

} // namespace

Result<ByteBuffer> writeSff(const Raster& source)
{
    if (auto fits = checkSixteenBitSize(source, "SFF"); !fits)
        return fail(fits.error());
    const Raster picture = asBitmap(source);
    ByteBuffer out = toBuffer("Sfff");
    out.push_back(std::byte(1));
    out.push_back(std::byte(0));
    appendU16le(out, 0);
    appendU16le(out, 1);
    // The header's fields add up to 20 bytes, so this is the offset of the page header right
    // behind them.
    appendU16le(out, 20);
    appendU32le(out, 0);
    appendU32le(out, 0);
    out.push_back(std::byte(254));
    // The number of bytes that follow in the page header, up to and including the second 32-bit 1.
    out.push_back(std::byte(16));
    out.push_back(std::byte(1));
    out.push_back(std::byte(0));
    out.push_back(std::byte(0));
    out.push_back(std::byte(0));
    appendU16le(out, picture.width());
    appendU16le(out, picture.height());
    appendU32le(out, 1);
    appendU32le(out, 1);
    SffBits bits;
    for (int y = 0; y < picture.height(); ++y) {
        const auto row = picture.row(y);
        // Rows start with white, so one that begins black gets a white run of 0 first: pixels 1,
        // 1, 0 give white 0, black 2, white 1.
        bool black = false;
        int x = 0;
        while (x < picture.width()) {
            int end = x;
            while (end < picture.width() && (row[size_t(end)] != 0) == black)
                ++end;
            codeRun(bits, black, end - x);
            x = end;
            black = !black;
        }
        ByteBuffer coded = bits.take();
        if (coded.size() > 32767)
            coded.resize(32767);
        if (coded.empty()) {
            out.push_back(std::byte(255));
            out.push_back(std::byte(0));
        } else if (coded.size() <= 216) {
            out.push_back(std::byte(coded.size()));
        } else {
            // Lengths above 216 take a 0 and then 16 bits: 300 bytes are announced as 0, 0x2C,
            // 0x01.
            out.push_back(std::byte(0));
            appendU16le(out, int(coded.size()));
        }
        append(out, coded);
    }
    // A page header of length 0 closes the document.
    out.push_back(std::byte(254));
    out.push_back(std::byte(0));
    return out;
}

} // namespace zel::imageconv::fax
