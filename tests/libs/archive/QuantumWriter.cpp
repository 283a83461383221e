/*
 * Compresses a buffer into a one-file Quantum cabinet. For each position the Encoder chooses a
 * literal or a match and codes it as a selector followed by symbols from adaptive models, while
 * FrameWriter narrows an arithmetic interval and weaves in the uncoded extra bits. Every frame
 * gets a fresh FrameWriter, but the models and the table of earlier positions live on in the
 * Encoder, so frames must be encoded in order. The models must change exactly as a decoder's do,
 * or everything after the first difference is unreadable.
 */
#include "QuantumWriter.h"

#include "ArchiveFixtures.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

namespace zel::test {

namespace {

constexpr uint32_t frameSize = 32768;

// Each base is the previous one plus 2 to the power of its extra bits: slot 5 starts at 6 with one
// extra bit and covers 6 and 7, so slot 6 starts at 8.
constexpr std::array<uint32_t, 42> positionBase{0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96,
    128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144, 8192, 12288, 16384, 24576,
    32768, 49152, 65536, 98304, 131072, 196608, 262144, 393216, 524288, 786432, 1048576, 1572864};
constexpr std::array<uint8_t, 42> positionExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7,
    7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19};
// These count from length 5. The encoder stops at length 258, which gives 253, so the last entry
// is never chosen.
constexpr std::array<uint8_t, 27> lengthBase{0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 18, 22, 26, 30, 38,
    46, 54, 62, 78, 94, 110, 126, 158, 190, 222, 254};
constexpr std::array<uint8_t, 27> lengthExtra{
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// The adaptive model, as the method defines it (the encoder's own copy).
class Model
{
public:
    Model() = default;
    // Each entry holds a symbol and the sum of the frequencies from it to the end, every frequency
    // starting at 1. The extra last entry stays at 0, so a frequency is always the difference
    // between two neighbours.
    Model(int first, int count)
        : symbols_(size_t(count) + 1)
    {
        for (int index = 0; index <= count; ++index)
            symbols_[size_t(index)] = {uint16_t(first + index), uint16_t(count - index)};
    }
    // Sorting moves symbols around, so they have to be searched for. The symbol must belong to the
    // model: the value returned for an unknown one is no valid index.
    size_t indexOf(int symbol) const
    {
        for (size_t index = 0; index + 1 < symbols_.size(); ++index)
            if (symbols_[index].first == symbol)
                return index;
        return symbols_.size();
    }
    uint32_t cumulative(size_t index) const { return symbols_[index].second; }
    // `found` is one past the symbol's index. Raising every sum before it by 8 adds 8 to that
    // symbol's frequency alone.
    void update(size_t found)
    {
        for (size_t index = 0; index < found; ++index)
            symbols_[index].second = uint16_t(symbols_[index].second + 8);
        if (symbols_[0].second <= 3800)
            return;
        const size_t count = symbols_.size() - 1;
        if (--shiftsLeft_ > 0) {
            // Working from the end compares each halved sum with a neighbour already settled.
            // Forcing it above that neighbour keeps every frequency at least 1, without which a
            // symbol could no longer be coded.
            for (size_t index = count; index-- > 0;) {
                symbols_[index].second = uint16_t(symbols_[index].second >> 1);
                if (symbols_[index].second <= symbols_[index + 1].second)
                    symbols_[index].second = uint16_t(symbols_[index + 1].second + 1);
            }
            return;
        }
        shiftsLeft_ = 50;
        // Sums become halved frequencies, rounded up: 9 turns into 5 and 1 stays 1. Going forward
        // matters, as the next entry must still be a sum when it is read.
        for (size_t index = 0; index < count; ++index)
            symbols_[index].second = uint16_t(
                (unsigned(symbols_[index].second - symbols_[index + 1].second) + 1) >> 1);
        // The order of equal frequencies depends on this exact sequence of swaps, and the decoder
        // must reach the same order; a library sort could arrange ties differently.
        for (size_t first = 0; first + 1 < count; ++first)
            for (size_t other = first + 1; other < count; ++other)
                if (symbols_[first].second < symbols_[other].second)
                    std::swap(symbols_[first], symbols_[other]);
        for (size_t index = count; index-- > 0;)
            symbols_[index].second = uint16_t(symbols_[index].second + symbols_[index + 1].second);
    }

private:
    std::vector<std::pair<uint16_t, uint16_t>> symbols_;
    int shiftsLeft_ = 4;
};

// The arithmetic coder's bits, with raw bits placed where the decoder will read them: after the
// 16 bits of its first load and one bit for every shift it has made.
class FrameWriter
{
public:
    void encode(Model& model, int symbol)
    {
        const size_t found = model.indexOf(symbol) + 1;
        // The full interval has 65536 values, one more than 16 bits can hold, so the width is kept
        // in 32.
        const uint32_t range = uint32_t(uint16_t(high_ - low_)) + 1;
        const uint32_t total = model.cumulative(0);
        // With a fresh seven-symbol model and the full interval, symbol 0 gets 56173 to 65535.
        // Both ends start with the bits 11, so two ones are written.
        const uint16_t high = uint16_t(low_ + model.cumulative(found - 1) * range / total - 1);
        const uint16_t low = uint16_t(low_ + model.cumulative(found) * range / total);
        high_ = high;
        low_ = low;
        model.update(found);
        for (;;) {
            if ((low_ & 0x8000) == (high_ & 0x8000)) {
                emit((high_ >> 15) & 1);
            } else if ((low_ & 0x4000) && !(high_ & 0x4000)) {
                // The ends straddle the middle as 01... and 10..., so the next bit isn't known
                // yet. The second bit is dropped from both and counted, and emit() writes it once
                // the direction is settled.
                ++pending_;
                low_ &= 0x3FFF;
                high_ |= 0x4000;
            } else {
                break;
            }
            low_ = uint16_t(low_ << 1);
            high_ = uint16_t(high_ << 1 | 1);
            ++shifts_;
        }
    }
    void raw(uint32_t value, int count)
    {
        for (int bit = count - 1; bit >= 0; --bit)
            raw_.push_back({16 + shifts_, (value >> bit) & 1});
    }
    ByteBuffer finish()
    {
        // One more bit and at least one opposite bit pick a value inside the final interval: 10...
        // when low starts with 01, otherwise 01....
        ++pending_;
        emit((low_ & 0x4000) ? 1 : 0);

        while (arithmetic_.size() < shifts_ + 16)
            arithmetic_.push_back(0);
        std::vector<int> bits;
        size_t next = 0;
        for (size_t index = 0; index < arithmetic_.size(); ++index) {
            // A raw bit goes in just before the arithmetic bit whose index equals its stamp,
            // because the decoder has consumed exactly that many arithmetic bits when it asks for
            // it.
            while (next < raw_.size() && raw_[next].first == index)
                bits.push_back(raw_[next++].second);
            bits.push_back(arithmetic_[index]);
        }
        for (; next < raw_.size(); ++next)
            bits.push_back(raw_[next].second);
        // Readers of the method look two bits past the last one the decoder needs.
        ByteBuffer bytes((bits.size() + 2 + 7) / 8);
        for (size_t index = 0; index < bits.size(); ++index)
            if (bits[index])
                bytes[index / 8] |= std::byte(0x80 >> (index % 8));
        return bytes;
    }

private:
    void emit(int bit)
    {
        // The postponed bits are the opposite of the one that settles them: with two pending, a 1
        // is written as 1, 0, 0.
        arithmetic_.push_back(bit);
        for (; pending_ > 0; --pending_)
            arithmetic_.push_back(!bit);
    }

    uint16_t low_ = 0;
    uint16_t high_ = 0xFFFF;
    int pending_ = 0;
    size_t shifts_ = 0;
    std::vector<int> arithmetic_;
    std::vector<std::pair<size_t, int>> raw_;
};

int slotOf(uint32_t value)
{
    int slot = 0;
    while (slot + 1 < int(positionBase.size()) && positionBase[size_t(slot + 1)] <= value)
        ++slot;
    return slot;
}

class Encoder
{
public:
    // Slots are two per window bit, so windowBits can be at most 21 for the 42-entry position
    // tables. The short and middle models stop at 24 and 36 slots, however large the window is.
    explicit Encoder(int windowBits)
        : window_(1u << windowBits)
    {
        const int slots = windowBits * 2;
        // Literals are split by their top two bits: byte 200 uses model 3, which holds 192 to 255.
        for (int index = 0; index < 4; ++index)
            literals_[size_t(index)] = Model(index * 64, 64);
        shortPositions_ = Model(0, std::min(slots, 24));
        middlePositions_ = Model(0, std::min(slots, 36));
        longPositions_ = Model(0, slots);
        lengths_ = Model(0, 27);
        selector_ = Model(0, 7);
    }

    ByteBuffer frame(const ByteBuffer& data, size_t start, size_t size)
    {
        FrameWriter out;
        const auto byteAt = [&](size_t index) { return std::to_integer<int>(data[index]); };
        const auto key = [&](size_t index) {
            return byteAt(index) << 16 | byteAt(index + 1) << 8 | byteAt(index + 2);
        };
        const size_t end = start + size;
        for (size_t position = start; position < end;) {
            size_t length = 0;
            uint32_t distance = 0;
            if (position + 3 <= end) {
                // The table outlives the frame, so a match may begin in earlier frames, though it
                // can't run past the end of this one.
                if (auto found = last_.find(key(position)); found != last_.end()) {
                    distance = uint32_t(position - found->second);
                    while (position + length < end && length < 258
                        && data[position + length] == data[position + length - distance])
                        ++length;
                }
            }
            // Without a candidate the distance is 0 and this wraps to a huge offset; `usable` then
            // rejects it by its distance test.
            const uint32_t offset = distance - 1;
            const int slot = slotOf(offset);
            // Short matches are limited in reach by their models: length 3 needs an offset below
            // 4096 and length 4 one below 262144. Anything farther is coded as a literal.
            const bool usable = distance >= 1 && distance <= window_
                && ((length >= 5) || (length == 4 && slot < 36) || (length == 3 && slot < 24));
            if (!usable) {
                const int value = byteAt(position);
                out.encode(selector_, value / 64);
                out.encode(literals_[size_t(value / 64)], value);
                remember(data, position, end, key);
                ++position;
                continue;
            }
            if (length == 3) {
                out.encode(selector_, 4);
                out.encode(shortPositions_, slot);
            } else if (length == 4) {
                out.encode(selector_, 5);
                out.encode(middlePositions_, slot);
            } else {
                // Length 20 leaves 15, which falls in slot 10 (base 14), with 1 sent in two raw
                // bits.
                int lengthSlot = 0;
                while (lengthSlot + 1 < 27 && lengthBase[size_t(lengthSlot + 1)] <= length - 5)
                    ++lengthSlot;
                out.encode(selector_, 6);
                out.encode(lengths_, lengthSlot);
                out.raw(uint32_t(length - 5 - lengthBase[size_t(lengthSlot)]),
                    lengthExtra[size_t(lengthSlot)]);
                out.encode(longPositions_, slot);
            }
            out.raw(offset - positionBase[size_t(slot)], positionExtra[size_t(slot)]);
            for (size_t index = 0; index < length; ++index, ++position)
                remember(data, position, end, key);
        }
        return out.finish();
    }

private:
    template <class Key> void remember(const ByteBuffer&, size_t position, size_t end, Key& key)
    {
        // The last two positions of a frame are not recorded, as their three bytes would run past
        // its end.
        if (position + 3 <= end)
            last_[key(position)] = position;
    }

    uint32_t window_;
    std::map<int, size_t> last_;
    std::array<Model, 4> literals_;
    Model shortPositions_;
    Model middlePositions_;
    Model longPositions_;
    Model lengths_;
    Model selector_;
};

} // namespace

ByteBuffer quantumCabinet(const std::string& name, const ByteBuffer& data, int windowBits)
{
    Encoder encoder(windowBits);
    std::vector<CabBlock> blocks;
    for (size_t start = 0; start < data.size(); start += frameSize) {
        const size_t size = std::min<size_t>(frameSize, data.size() - start);
        blocks.push_back({encoder.frame(data, start, size), unsigned(size)});
    }
    // The window bits stored here must be those given to the encoder, since the decoder sizes its
    // window and position models from them.
    return oneFileCab(name, uint32_t(data.size()), 2 | 4 << 4 | unsigned(windowBits) << 8, blocks);
}

} // namespace zel::test
