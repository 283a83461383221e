// Quantum: an LZ77 window of 2^10 to 2^21 bytes whose literals, match kinds, positions and
// lengths come from adaptive models through an arithmetic decoder. The models live for a folder;
// the decoder's registers start afresh with every data block, whose bits are read highest first.
#include "archive/cab/Codec.h"

#include <array>
#include <vector>

namespace zel::archive::cab {

namespace {

// A slot covers the distances from its base up to the next slot's base, and the extra bits choose
// among them. Slot 10 has base 32 and 4 extra bits, so it covers 32 to 47, and slot 11 starts at
// 48.
constexpr std::array<uint32_t, 42> positionBase{0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96,
    128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144, 8192, 12288, 16384, 24576,
    32768, 49152, 65536, 98304, 131072, 196608, 262144, 393216, 524288, 786432, 1048576, 1572864};
constexpr std::array<uint8_t, 42> positionExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7,
    7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19};
// Slots for the longest kind of match, to which decode() adds 5. Slot 6 has base 6 and one extra
// bit, giving lengths 11 and 12; the last slot has no extra bits and gives 259.
constexpr std::array<uint8_t, 27> lengthBase{0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 18, 22, 26, 30, 38,
    46, 54, 62, 78, 94, 110, 126, 158, 190, 222, 254};
constexpr std::array<uint8_t, 27> lengthExtra{
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

constexpr unsigned frequencyStep = 8;
// Checked after each update, so a total never passes 3808. That keeps the cumulative values in 16
// bits, and their product with a range of up to 65536 in 32 bits.
constexpr unsigned rescaleAbove = 3800;

// An adaptive model: symbols ordered by falling frequency, each with its cumulative frequency
// (the first entry holds the total, the entry behind the last holds 0).
class Model
{
public:
    Model() = default;
    // Every symbol starts with frequency 1, so the cumulative values run from count down to 0. The
    // additional last entry lets the code read index + 1 for the last symbol too.
    Model(int first, int count)
        : symbols_(size_t(count) + 1)
    {
        for (int index = 0; index <= count; ++index) {
            symbols_[size_t(index)].symbol = uint16_t(first + index);
            symbols_[size_t(index)].cumulative = uint16_t(count - index);
        }
    }
    size_t entries() const { return symbols_.size() - 1; }
    uint16_t cumulative(size_t index) const { return symbols_[index].cumulative; }
    uint16_t symbol(size_t index) const { return symbols_[index].symbol; }
    // `found` is one past the symbol's index. Raising every entry before it changes only that
    // symbol's own difference: 3, 2, 1, 0 with found = 2 becomes 11, 10, 1, 0, so the frequencies
    // go from 1, 1, 1 to 1, 9, 1.
    void update(size_t found)
    {
        for (size_t index = 0; index < found; ++index)
            symbols_[index].cumulative = uint16_t(symbols_[index].cumulative + frequencyStep);
        if (symbols_[0].cumulative > rescaleAbove)
            rescale();
    }

private:
    struct Entry
    {
        uint16_t symbol = 0;
        uint16_t cumulative = 0;
    };

    void rescale()
    {
        const size_t count = entries();
        // Starting from 4, the first three rescales only halve and the fourth sorts; after that,
        // 49 halvings come between two sorts.
        if (--shiftsLeft_ > 0) {
            // Runs from the back so that the entry behind is already final. Values must stay
            // strictly falling, or a symbol would lose its whole share of the range: 10, 5, 4, 0
            // becomes 5, 3, 2, 0, where the 3 was lifted from 2.
            for (size_t index = count; index-- > 0;) {
                symbols_[index].cumulative = uint16_t(symbols_[index].cumulative >> 1);
                if (symbols_[index].cumulative <= symbols_[index + 1].cumulative)
                    symbols_[index].cumulative = uint16_t(symbols_[index + 1].cumulative + 1);
            }
            return;
        }
        shiftsLeft_ = 50;
        // Back to frequencies, halved, sorted by falling frequency in place (a selection sort,
        // whose order for ties is part of the method), and cumulative again.
        for (size_t index = 0; index < count; ++index) {
            // Going forward, the entry behind still holds its old cumulative value. Adding 1
            // before halving keeps a frequency of 1 at 1 instead of 0.
            const unsigned frequency
                = unsigned(symbols_[index].cumulative - symbols_[index + 1].cumulative) + 1;
            symbols_[index].cumulative = uint16_t(frequency >> 1);
        }
        // Swapping at every larger entry is not stable: frequencies 1a, 1b, 2 end as 2, 1b, 1a. A
        // library sort could order ties differently, and later symbols would then decode wrongly.
        for (size_t first = 0; first + 1 < count; ++first)
            for (size_t other = first + 1; other < count; ++other)
                if (symbols_[first].cumulative < symbols_[other].cumulative)
                    std::swap(symbols_[first], symbols_[other]);
        for (size_t index = count; index-- > 0;)
            symbols_[index].cumulative
                = uint16_t(symbols_[index].cumulative + symbols_[index + 1].cumulative);
    }

    std::vector<Entry> symbols_;
    int shiftsLeft_ = 4;
};

// The bits of one data block, highest first; zeros past its end.
class HighBits
{
public:
    explicit HighBits(Bytes data)
        : data_(data)
    {
    }
    // Bytes are loaded only on demand. Bits already handed out stay in the upper part of the
    // buffer, and the mask removes them from the result.
    uint32_t bits(int count)
    {
        if (count == 0)
            return 0;
        while (available_ < count) {
            const uint64_t byte
                = position_ < data_.size() ? std::to_integer<uint64_t>(data_[position_]) : 0;
            ++position_;
            buffer_ = (buffer_ << 8) | byte;
            available_ += 8;
        }
        available_ -= count;
        return uint32_t(buffer_ >> available_) & ((1u << count) - 1);
    }

private:
    Bytes data_;
    size_t position_ = 0;
    uint64_t buffer_ = 0;
    int available_ = 0;
};

class Quantum final : public BlockCodec
{
public:
    explicit Quantum(int windowBits)
        : windowSize_(1u << windowBits)
        , window_(windowSize_, 0)
    {
        // Two slots per window bit reach exactly the window's size: with 10 bits, the last slot is
        // 19, whose largest distance is 768 + 255 + 1 = 1024.
        const int slots = windowBits * 2;
        // The selector supplies a literal's top two bits, and each of these models covers the 64
        // values below them.
        for (int index = 0; index < 4; ++index)
            literals_[size_t(index)] = Model(index * 64, 64);
        shortPositions_ = Model(0, std::min(slots, 24));
        middlePositions_ = Model(0, std::min(slots, 36));
        longPositions_ = Model(0, slots);
        lengths_ = Model(0, 27);
        selector_ = Model(0, 7);
    }

    Status decode(Bytes input, std::span<std::byte> output) override;

private:
    int symbol(Model& model);

    uint32_t windowSize_;
    std::vector<uint8_t> window_;
    uint32_t position_ = 0;
    std::array<Model, 4> literals_;
    Model shortPositions_;
    Model middlePositions_;
    Model longPositions_;
    Model lengths_;
    Model selector_;
    HighBits* bits_ = nullptr;
    uint16_t high_ = 0xFFFF;
    uint16_t low_ = 0;
    uint16_t code_ = 0;
};

// Scales the code to the model's total and picks the entry whose cumulative span holds it. With
// fresh registers, code 0x8000 and a total of 7, `scaled` is 3, found stops at 4 and the symbol at
// index 3 is taken; the interval narrows to 28086 to 37448.
int Quantum::symbol(Model& model)
{
    const uint32_t range = uint32_t(uint16_t(high_ - low_)) + 1;
    const uint32_t total = model.cumulative(0);
    const uint32_t scaled = ((uint32_t(uint16_t(code_ - low_)) + 1) * total - 1) / range & 0xFFFF;
    size_t found = 1;
    while (found < model.entries() && model.cumulative(found) > scaled)
        ++found;
    // Read before update(), which may reorder the entries. Likewise high_ is set before low_,
    // because both are computed from the old low_.
    const int value = model.symbol(found - 1);
    high_ = uint16_t(low_ + (model.cumulative(found - 1) * range) / total - 1);
    low_ = uint16_t(low_ + (model.cumulative(found) * range) / total);
    model.update(found);
    // Shifts out leading bits on which both ends agree, filling low_ with zeros and high_ with
    // ones, until the top bits differ without the straddling case. This keeps the range wide
    // enough for the next symbol.
    for (;;) {
        if ((low_ & 0x8000) != (high_ & 0x8000)) {
            if ((low_ & 0x4000) && !(high_ & 0x4000)) {
                // The interval straddles the middle: drop its second bit.
                code_ ^= 0x4000;
                low_ &= 0x3FFF;
                high_ |= 0x4000;
            } else {
                break;
            }
        }
        low_ = uint16_t(low_ << 1);
        high_ = uint16_t(high_ << 1 | 1);
        code_ = uint16_t(code_ << 1 | bits_->bits(1));
    }
    return value;
}

Status Quantum::decode(Bytes input, std::span<std::byte> output)
{
    if (output.size() > largestBlock)
        return fail("a Quantum frame larger than 32768 bytes");
    HighBits bits(input);
    bits_ = &bits;
    high_ = 0xFFFF;
    low_ = 0;
    code_ = uint16_t(bits.bits(16));
    const uint32_t mask = windowSize_ - 1;
    size_t done = 0;
    // Every byte goes to both the window and the output. position_ may wrap at 2^32, since the
    // window's size is a power of two and the mask still finds the right place.
    const auto put = [&](uint8_t value) {
        window_[position_++ & mask] = value;
        output[done++] = std::byte(value);
    };
    while (done < output.size()) {
        const int selector = symbol(selector_);
        if (selector < 4) {
            put(uint8_t(symbol(literals_[size_t(selector)])));
            continue;
        }
        // The order of reads is fixed by the stream: length slot, length bits, position slot,
        // position bits. symbol() and the direct reads draw on the same bits, so swapping two of
        // them would garble everything after.
        uint32_t length = 0;
        int slot = 0;
        if (selector == 4) {
            slot = symbol(shortPositions_);
            length = 3;
        } else if (selector == 5) {
            slot = symbol(middlePositions_);
            length = 4;
        } else {
            const int lengthSlot = symbol(lengths_);
            length
                = lengthBase[size_t(lengthSlot)] + bits.bits(lengthExtra[size_t(lengthSlot)]) + 5;
            slot = symbol(longPositions_);
        }
        const uint32_t offset
            = positionBase[size_t(slot)] + bits.bits(positionExtra[size_t(slot)]) + 1;
        // A match must end within this block's output, so put() cannot write past the span.
        if (offset > windowSize_ || done + length > output.size())
            return fail("a damaged Quantum stream");
        // Copies byte by byte because source and target may overlap: offset 1 with length 3
        // repeats the last byte three times.
        for (uint32_t index = 0; index < length; ++index)
            put(window_[(position_ - offset) & mask]);
    }
    bits_ = nullptr;
    return ok();
}

} // namespace

Result<std::unique_ptr<BlockCodec>> makeQuantum(int windowBits)
{
    // More than 21 bits would give more than 42 slots, beyond the end of the position tables.
    if (windowBits < 10 || windowBits > 21)
        return fail("a Quantum window of 2^" + std::to_string(windowBits) + " bytes");
    return std::unique_ptr<BlockCodec>(std::make_unique<Quantum>(windowBits));
}

} // namespace zel::archive::cab
