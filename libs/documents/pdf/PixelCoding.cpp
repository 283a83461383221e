#include "documents/pdf/PixelCoding.h"

#include <cstdint>
#include <unordered_map>

namespace zel::pdf {

namespace {

// Bits into bytes, the first bit in the highest place.
class BitPacker
{
public:
    void put(uint32_t code, int width)
    {
        for (int bit = width - 1; bit >= 0; --bit) {
            current_ = static_cast<uint8_t>(current_ << 1 | ((code >> bit) & 1));
            if (++filled_ == 8)
                flushByte();
        }
    }
    ByteBuffer finish()
    {
        if (filled_ > 0) {
            current_ = static_cast<uint8_t>(current_ << (8 - filled_));
            flushByte();
        }
        return std::move(out_);
    }

private:
    void flushByte()
    {
        out_.push_back(std::byte(current_));
        current_ = 0;
        filled_ = 0;
    }
    ByteBuffer out_;
    uint8_t current_ = 0;
    int filled_ = 0;
};

} // namespace

ByteBuffer lzwEncode(Bytes data)
{
    constexpr uint32_t clear = 256;
    constexpr uint32_t end = 257;
    BitPacker bits;
    std::unordered_map<uint32_t, uint32_t> table;
    table.reserve(4096);
    int width = 9;
    uint32_t next = 258;
    bits.put(clear, width);
    if (data.empty()) {
        bits.put(end, width);
        return bits.finish();
    }
    uint32_t prefix = std::to_integer<uint32_t>(data[0]);
    for (size_t at = 1; at < data.size(); ++at) {
        const uint32_t letter = std::to_integer<uint32_t>(data[at]);
        const uint32_t key = prefix << 8 | letter;
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        bits.put(prefix, width);
        table.emplace(key, next++);
        // The reader adds its entry one code later and widens one code early: both meet here.
        if (next == (1U << width) && width < 12)
            ++width;
        if (next >= 4093) {
            bits.put(clear, width);
            table.clear();
            width = 9;
            next = 258;
        }
        prefix = letter;
    }
    bits.put(prefix, width);
    // The reader adds an entry for the last code too, and may widen before the end code.
    if (next == (1U << width) - 1 && width < 12)
        ++width;
    bits.put(end, width);
    return bits.finish();
}

ByteBuffer runLengthEncode(Bytes data)
{
    ByteBuffer out;
    size_t at = 0;
    while (at < data.size()) {
        size_t run = 1;
        while (at + run < data.size() && run < 128 && data[at + run] == data[at])
            ++run;
        if (run >= 2) {
            out.push_back(std::byte(257 - run)); // the next byte, `run` times
            out.push_back(data[at]);
            at += run;
            continue;
        }
        // Literal bytes up to the next run of two or more.
        size_t literal = 1;
        while (at + literal < data.size() && literal < 128
            && !(at + literal + 1 < data.size() && data[at + literal] == data[at + literal + 1]))
            ++literal;
        out.push_back(std::byte(literal - 1));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + literal));
        at += literal;
    }
    out.push_back(std::byte(128)); // end of data
    return out;
}

} // namespace zel::pdf
