// LZX: an LZ77 window of 2^15 to 2^21 bytes with three recent offsets, verbatim, aligned-offset
// and uncompressed blocks, and the translation of x86 CALL targets. Each data block of a folder is
// one frame of at most 32768 bytes; the bits of a frame come in 16-bit little-endian words, the
// highest bit first.
#include "archive/cab/Codec.h"

#include "base/Huffman.h"

#include <array>
#include <cstring>
#include <vector>

namespace zel::archive::cab {

namespace {

// Decodes the frames of one folder in order, one frame for each call of decode. Bits pass through
// WordBits into block headers, tree lengths and matches; the bytes land in a circular window, from
// which the finished frame is copied out. Blocks and frames end independently of each other, so
// the open block, its trees and the recent offsets stay in the codec between calls. A failure
// leaves that state part way, so decoding cannot resume after one.
constexpr int mainBase = 256;
constexpr int lengthSymbols = 249;
constexpr int alignedSymbols = 8;
constexpr int preSymbols = 20;
constexpr int minimumMatch = 2;
constexpr uint32_t translationFrames = 32768;

enum class BlockType
{
    None = 0,
    Verbatim = 1,
    Aligned = 2,
    Uncompressed = 3
};

struct Slots
{
    std::array<uint32_t, 51> base{};
    std::array<uint8_t, 51> extra{};
    int count = 0;
};

// Each base is the sum of the ranges before it, so the slots leave no gaps: slot 4 starts at 4
// with one extra bit, slot 5 at 6, slot 6 at 8 with two bits. Stopping at the first base that
// reaches the window size gives 30 slots for 2^15 bytes and 50 for 2^21; the count also sizes the
// main tree.
Slots positionSlots(uint32_t windowSize)
{
    Slots slots;
    uint32_t base = 0;
    for (int slot = 0; slot < 51; ++slot) {
        const int extra = slot < 4 ? 0 : std::min(17, slot / 2 - 1);
        slots.base[size_t(slot)] = base;
        slots.extra[size_t(slot)] = uint8_t(extra);
        if (base >= windowSize)
            break;
        slots.count = slot + 1;
        base += 1u << extra;
    }
    return slots;
}

// The bits of one frame: 16-bit little-endian words, highest bit first; zeros past the end.
class WordBits
{
public:
    WordBits(Bytes data, size_t start)
        : data_(data)
        , position_(start)
    {
    }
    uint32_t peek(int count)
    {
        fill(count);
        // Bits already taken stay in buffer_ above the unread ones, and the mask removes them.
        return uint32_t(buffer_ >> (available_ - count)) & ((1u << count) - 1);
    }
    void skip(int count)
    {
        fill(count);
        available_ -= count;
    }
    // Drops bits that a peek of at least as many has made available.
    void drop(int count) { available_ -= count; }
    uint32_t bits(int count)
    {
        if (count == 0)
            return 0;
        const uint32_t value = peek(count);
        available_ -= count;
        return value;
    }
    // Padding lies behind the real words, so some of it was taken once fewer bits remain than were
    // padded. One padding word with 16 bits left is mere lookahead; with 15 left it is an overrun.
    bool overrun() const { return padding_ * 16 > available_; }
    // The byte position of the word that follows the current one; at a word boundary a whole
    // word of padding is stepped over.
    size_t nextWordBoundary() const
    {
        // position_ is ahead by the unread bits, which are taken off here. In a reader started at
        // byte 0, 28 bits taken give 28 / 16 + 1 = 2 words, so byte 4.
        const size_t consumed = position_ * 8 - size_t(available_);
        return (consumed / 16 + 1) * 2;
    }

private:
    void fill(int count)
    {
        if (available_ >= count)
            return;
        // Two words at once keep at least 32 bits ready.
        while (available_ <= 32) {
            uint32_t word = 0;
            if (position_ + 1 < data_.size())
                word = std::to_integer<uint32_t>(data_[position_])
                    | std::to_integer<uint32_t>(data_[position_ + 1]) << 8;
            else
                ++padding_;
            position_ += 2;
            buffer_ = (buffer_ << 16) | word;
            available_ += 16;
        }
    }

    Bytes data_;
    size_t position_;
    uint64_t buffer_ = 0;
    int available_ = 0;
    int padding_ = 0;
};

class Lzx final : public BlockCodec
{
public:
    explicit Lzx(int windowBits)
        : windowSize_(1u << windowBits)
        , slots_(positionSlots(windowSize_))
        , window_(windowSize_, 0)
        , mainLengths_(size_t(mainBase + 8 * slots_.count), 0)
        , lengthLengths_(lengthSymbols, 0)
    {
    }

    Status decode(Bytes input, std::span<std::byte> output) override;

private:
    Status readBlockHeader(WordBits& bits);
    Status readLengths(WordBits& bits, std::vector<uint8_t>& lengths, size_t first, size_t end);
    Status decodeCompressed(WordBits& bits, uint32_t frameEnd);
    void translate(std::span<std::byte> frame);
    int symbol(WordBits& bits, const HuffmanTable& table)
    {
        const HuffmanTable::Match match = table.lookup(bits.peek(table.maxLength()));
        bits.drop(match.length);
        return match.symbol;
    }

    // Initializers run in the order of declaration: slots_ and window_ need windowSize_, and
    // mainLengths_ needs slots_, so these members must keep their order.
    uint32_t windowSize_;
    Slots slots_;
    std::vector<uint8_t> window_;
    uint32_t position_ = 0; // in the window, counted without wrapping
    std::array<uint32_t, 3> recent_{1, 1, 1};
    BlockType type_ = BlockType::None;
    uint32_t blockLeft_ = 0;
    bool padDue_ = false;
    bool headerDue_ = true;
    uint32_t translationSize_ = 0;
    uint32_t outputPosition_ = 0;
    uint32_t frames_ = 0;
    // The lengths outlive their block, because the next compressed block sends its own as
    // differences from them.
    std::vector<uint8_t> mainLengths_;
    std::vector<uint8_t> lengthLengths_;
    std::array<uint8_t, alignedSymbols> alignedLengths_{};
    HuffmanTable main_;
    HuffmanTable lengths_;
    HuffmanTable aligned_;
    bool raw_ = false;
};

// Updates the lengths from `first` up to `end` in place. Each call reads its own pre-tree, and no
// run may pass `end`, so the two parts of the main tree are coded apart.
Status Lzx::readLengths(WordBits& bits, std::vector<uint8_t>& lengths, size_t first, size_t end)
{
    std::array<uint8_t, preSymbols> preLengths{};
    for (uint8_t& length : preLengths)
        length = uint8_t(bits.bits(4));
    auto pre = HuffmanTable::fromLengths(preLengths, BitOrder::MostSignificantFirst, 8);
    if (!pre)
        return fail("a damaged LZX pre-tree");
    for (size_t index = first; index < end;) {
        const int value = symbol(bits, *pre);
        if (value < 0)
            return fail("a damaged LZX tree");
        if (value <= 16) {
            // Subtracting modulo 17 keeps a length within 0 to 16: old 8 and value 1 give 24 % 17
            // = 7, old 3 and value 5 give 15.
            lengths[index] = uint8_t((lengths[index] + 17 - value) % 17);
            ++index;
        } else if (value == 17 || value == 18) {
            size_t zeros = value == 17 ? 4 + bits.bits(4) : 20 + bits.bits(5);
            if (index + zeros > end)
                return fail("a damaged LZX tree");
            while (zeros-- > 0)
                lengths[index++] = 0;
        } else {
            size_t same = 4 + bits.bits(1);
            const int next = symbol(bits, *pre);
            if (next < 0 || next > 16 || index + same > end)
                return fail("a damaged LZX tree");
            // The whole run gets one length, derived from the old length of its first entry alone,
            // so it is worked out before the loop overwrites that entry.
            const uint8_t length = uint8_t((lengths[index] + 17 - next) % 17);
            while (same-- > 0)
                lengths[index++] = length;
        }
    }
    return ok();
}

Status Lzx::readBlockHeader(WordBits& bits)
{
    type_ = BlockType(bits.bits(3));
    // The size has 24 bits, the upper 16 first: 0x0080 and then 0x00 make 32768.
    blockLeft_ = bits.bits(16) << 8;
    blockLeft_ |= bits.bits(8);
    switch (type_) {
    case BlockType::Aligned:
        for (uint8_t& length : alignedLengths_)
            length = uint8_t(bits.bits(3));
        if (auto table = HuffmanTable::fromLengths(alignedLengths_); table)
            aligned_ = std::move(*table);
        else
            return fail("a damaged LZX aligned tree");
        [[fallthrough]];
    case BlockType::Verbatim: {
        if (auto read = readLengths(bits, mainLengths_, 0, mainBase); !read)
            return read;
        if (auto read = readLengths(bits, mainLengths_, mainBase, mainLengths_.size()); !read)
            return read;
        auto main = HuffmanTable::fromLengths(mainLengths_, BitOrder::MostSignificantFirst, 10);
        if (!main)
            return fail("a damaged LZX main tree");
        main_ = std::move(*main);
        if (auto read = readLengths(bits, lengthLengths_, 0, lengthSymbols); !read)
            return read;
        auto length = HuffmanTable::fromLengths(lengthLengths_, BitOrder::MostSignificantFirst, 8);
        if (!length)
            return fail("a damaged LZX length tree");
        lengths_ = std::move(*length);
        return ok();
    }
    case BlockType::Uncompressed:
        raw_ = true;
        return ok();
    default:
        return fail("an LZX block of an unknown type");
    }
}

// Runs until the frame is full or the block is used up. A match is held to the bytes left in its
// block but not to the frame, so position_ may end beyond frameEnd; decode rejects that
// afterwards.
Status Lzx::decodeCompressed(WordBits& bits, uint32_t frameEnd)
{
    const uint32_t mask = windowSize_ - 1;
    const bool aligned = type_ == BlockType::Aligned;
    while (position_ < frameEnd && blockLeft_ > 0) {
        const int value = symbol(bits, main_);
        if (value < 0)
            return fail("a damaged LZX stream");
        if (value < mainBase) {
            window_[position_++ & mask] = uint8_t(value);
            --blockLeft_;
            continue;
        }
        // The symbol packs slot and length. Symbol 300 is 44 above the base: header 4 and slot 5,
        // so a length of 6 and, from base 6 with one extra bit, an offset of 4 or 5.
        const int header = (value - mainBase) & 7;
        const size_t slot = size_t(value - mainBase) >> 3;
        uint32_t length = uint32_t(header) + minimumMatch;
        if (header == 7) {
            const int extra = symbol(bits, lengths_);
            if (extra < 0)
                return fail("a damaged LZX stream");
            length += uint32_t(extra);
        }
        uint32_t offset = 0;
        if (slot == 0) {
            offset = recent_[0];
        } else if (slot < 3) {
            offset = recent_[slot];
            // The chosen offset changes places with the newest; the remaining one keeps its place,
            // unlike the shift for a new offset below.
            recent_[slot] = recent_[0];
            recent_[0] = offset;
        } else {
            const int extra = slots_.extra[slot];
            offset = slots_.base[slot] - 2;
            // The low three bits come from the aligned tree, only those above them are read
            // plainly. In slot 8, with base 16 and three extra bits, a low symbol of 5 gives 14 +
            // 5 = 19.
            if (aligned && extra >= 3) {
                offset += bits.bits(extra - 3) << 3;
                const int low = symbol(bits, aligned_);
                if (low < 0)
                    return fail("a damaged LZX stream");
                offset += uint32_t(low);
            } else {
                offset += bits.bits(extra);
            }
            recent_[2] = recent_[1];
            recent_[1] = recent_[0];
            recent_[0] = offset;
        }
        // A zero offset can only stem from the values that an uncompressed block loads into
        // recent_. The other tests keep the source within bytes already written and still in the
        // window, and the match within its block.
        if (offset == 0 || offset > position_ || offset > windowSize_ || length > blockLeft_)
            return fail("a damaged LZX stream");
        const uint32_t to = position_ & mask;
        const uint32_t from = (position_ - offset) & mask;
        if (to + length <= windowSize_ && from + length <= windowSize_) {
            // Byte by byte: a copy may overlap the bytes it makes.
            uint8_t* out = window_.data() + to;
            const uint8_t* in = window_.data() + from;
            for (uint32_t index = 0; index < length; ++index)
                out[index] = in[index];
            position_ += length;
        } else {
            for (uint32_t index = 0; index < length; ++index, ++position_)
                window_[position_ & mask] = window_[(position_ - offset) & mask];
        }
        blockLeft_ -= length;
    }
    if (bits.overrun())
        return fail("the LZX stream ends early");
    return ok();
}

void Lzx::translate(std::span<std::byte> frame)
{
    const size_t size = frame.size();
    if (size <= 10)
        return;
    // A CALL's target is only looked for where all four bytes lie before the frame's last six.
    for (size_t at = 0; at < size - 10;) {
        if (frame[at] != std::byte{0xE8}) {
            ++at;
            continue;
        }
        const int32_t here = int32_t(outputPosition_ + at);
        uint32_t raw = 0;
        std::memcpy(&raw, frame.data() + at + 1, 4);
        const int32_t value = int32_t(raw);
        // With `here` at 1000 and a translation size of 100000, a stored 5000 becomes 4000 and a
        // stored -200 becomes 99800. Values outside this range stay as they are.
        if (value >= -here && value < int32_t(translationSize_)) {
            const int32_t changed = value >= 0 ? value - here : value + int32_t(translationSize_);
            raw = uint32_t(changed);
            std::memcpy(frame.data() + at + 1, &raw, 4);
        }
        // The operand is stepped over even when unchanged, so an 0xE8 inside it does not count as
        // another CALL.
        at += 5;
    }
}

Status Lzx::decode(Bytes input, std::span<std::byte> output)
{
    if (output.size() > largestBlock)
        return fail("an LZX frame larger than 32768 bytes");
    WordBits bits(input, 0);
    size_t rawAt = 0;
    bool inBits = true;
    // Sent once, ahead of the folder's first block: one bit and, if it is set, the translation
    // size with its high half first.
    if (headerDue_) {
        if (bits.bits(1) == 1) {
            translationSize_ = bits.bits(16) << 16;
            translationSize_ |= bits.bits(16);
        }
        headerDue_ = false;
    }
    const uint32_t frameStart = position_;
    const uint32_t frameEnd = position_ + uint32_t(output.size());
    while (position_ < frameEnd) {
        if (blockLeft_ == 0) {
            // An odd-sized uncompressed block is followed by one byte of padding, which may
            // open this frame's input when the block ended with the previous frame.
            if (!inBits) {
                bits = WordBits(input, rawAt + (padDue_ ? 1 : 0));
                inBits = true;
            } else if (padDue_) {
                bits = WordBits(input, 1);
            }
            padDue_ = false;
            raw_ = false;
            if (auto header = readBlockHeader(bits); !header)
                return header;
            if (raw_) {
                // The offsets and raw bytes are read directly from the input, so the bit reader is
                // abandoned here and made anew at the next block header.
                rawAt = bits.nextWordBoundary();
                if (rawAt + 12 > input.size())
                    return fail("an LZX uncompressed block ends early");
                for (uint32_t& offset : recent_) {
                    std::memcpy(&offset, input.data() + rawAt, 4);
                    rawAt += 4;
                }
                inBits = false;
                padDue_ = (blockLeft_ & 1) != 0;
            }
            // Each pass of the loop has to produce bytes; empty blocks would let it read header
            // after header without progress.
            if (blockLeft_ == 0)
                return fail("an empty LZX block");
        }
        if (raw_) {
            if (inBits) {
                // An uncompressed block carried over from the previous frame starts this input.
                rawAt = 0;
                inBits = false;
            }
            const uint32_t count = std::min(blockLeft_, frameEnd - position_);
            if (rawAt + count > input.size())
                return fail("an LZX uncompressed block ends early");
            const uint32_t mask = windowSize_ - 1;
            for (uint32_t index = 0; index < count; ++index)
                window_[position_++ & mask] = std::to_integer<uint8_t>(input[rawAt++]);
            blockLeft_ -= count;
        } else if (auto decoded = decodeCompressed(bits, frameEnd); !decoded) {
            return decoded;
        }
    }
    // The padding byte is part of this input, so the next frame starts at its own byte 0.
    // Otherwise padDue_ stays set and the next frame's bits start at byte 1.
    if (raw_ && blockLeft_ == 0 && padDue_ && rawAt < input.size())
        padDue_ = false;
    if (position_ != frameEnd)
        return fail("an LZX match runs past its frame");
    const uint32_t mask = windowSize_ - 1;
    if ((frameStart & mask) + output.size() <= windowSize_) {
        std::memcpy(output.data(), window_.data() + (frameStart & mask), output.size());
    } else {
        for (size_t index = 0; index < output.size(); ++index)
            output[index] = std::byte(window_[(frameStart + index) & mask]);
    }
    // Only the output is translated, because later matches must copy the untranslated bytes that
    // the window keeps.
    if (translationSize_ != 0 && frames_ < translationFrames)
        translate(output);
    outputPosition_ += uint32_t(output.size());
    ++frames_;
    return ok();
}

} // namespace

Result<std::unique_ptr<BlockCodec>> makeLzx(int windowBits)
{
    // The lower bound makes the window at least as large as a frame, so a finished frame is still
    // whole in it when decode copies it out.
    if (windowBits < 15 || windowBits > 21)
        return fail("an LZX window of 2^" + std::to_string(windowBits) + " bytes");
    return std::unique_ptr<BlockCodec>(std::make_unique<Lzx>(windowBits));
}

} // namespace zel::archive::cab
