#include "audio/mpeg/Frame.h"

#include "base/ByteReader.h"

#include <array>

namespace zel::mpeg {

namespace {

// Bit rates in kbit/s by [low rates][layer - 1][index].
constexpr std::array<std::array<std::array<int, 15>, 3>, 2> bitrates{{
    {{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    }},
    {{
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    }},
}};

constexpr std::array<std::array<int, 3>, 3> samplingRates{
    {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}}};

// The largest frame of a free bit rate that is looked for.
constexpr size_t largestFreeFrame = 4096;

uint32_t wordAt(Bytes file, size_t at)
{
    ByteReader in(file.subspan(at));
    return in.u32be();
}

// An ID3v2 tag: "ID3", version, flags, and a size of four 7-bit bytes (plus a footer when flagged).
size_t id3Length(Bytes file, size_t at)
{
    ByteReader in(file.subspan(at));
    if (!in.expect("ID3"))
        return 0;
    in.skip(2);
    const uint8_t flags = in.u8();
    uint32_t size = 0;
    for (int index = 0; index < 4; ++index) {
        const uint8_t part = in.u8();
        if (part & 0x80)
            return 0;
        size = size << 7 | part;
    }
    if (!in.ok())
        return 0;
    return 10 + size + ((flags & 0x10) ? 10 : 0);
}

} // namespace

int FrameHeader::bitrate() const
{
    if (bitrateIndex == 0)
        return int(int64_t(freeBytes) * 8 * samplingRate() / samplesPerFrame());
    return bitrates[lowRates][size_t(layer - 1)][size_t(bitrateIndex)] * 1000;
}

int FrameHeader::samplingRate() const
{
    return samplingRates[lowestRates ? 2 : lowRates][size_t(samplingIndex)];
}

int FrameHeader::frameBytes() const
{
    const int slot = layer == 1 ? 4 : 1;
    if (bitrateIndex == 0)
        return freeBytes + (padding ? slot : 0);
    if (layer == 1)
        return (12 * bitrate() / samplingRate() + (padding ? 1 : 0)) * 4;
    // Layer III frames at the low rates carry half the samples; layer II frames do not.
    const int factor = layer == 3 && lowRates ? 72 : 144;
    return factor * bitrate() / samplingRate() + (padding ? 1 : 0);
}

int FrameHeader::samplesPerFrame() const
{
    if (layer == 1)
        return 384;
    return layer == 3 && lowRates ? 576 : 1152;
}

int FrameHeader::intensityBound() const
{
    return mode == Mode::JointStereo ? 4 * modeExtension + 4 : 32;
}

int FrameHeader::sideInformationBytes() const
{
    if (lowRates)
        return channels() == 1 ? 9 : 17;
    return channels() == 1 ? 17 : 32;
}

std::optional<FrameHeader> parseHeader(uint32_t word)
{
    if ((word & 0xFFE00000u) != 0xFFE00000u)
        return std::nullopt;
    // 3 the first standard, 2 the low rates, 0 the lowest rates (layer III only)
    const uint32_t version = (word >> 19) & 3;
    FrameHeader header;
    if (version == 1)
        return std::nullopt;
    header.lowRates = version != 3;
    header.lowestRates = version == 0;
    header.layer = 4 - int((word >> 17) & 3);
    header.hasChecksum = ((word >> 16) & 1) == 0;
    header.bitrateIndex = int((word >> 12) & 15);
    header.samplingIndex = int((word >> 10) & 3);
    header.padding = ((word >> 9) & 1) != 0;
    header.mode = Mode((word >> 6) & 3);
    header.modeExtension = int((word >> 4) & 3);
    if (header.layer == 4 || header.bitrateIndex == 15 || header.samplingIndex == 3
        || (header.lowestRates && header.layer != 3))
        return std::nullopt;
    return header;
}

void Crc16::add(uint32_t value, int bits)
{
    for (int bit = bits - 1; bit >= 0; --bit) {
        const bool dataBit = (value >> bit) & 1;
        const bool topBit = (value_ & 0x8000) != 0;
        value_ = uint16_t(value_ << 1);
        if (dataBit != topBit)
            value_ ^= 0x8005;
    }
}

FrameScanner::FrameScanner(Bytes file)
    : file_(file)
{
    while (position_ < file_.size()) {
        const size_t tag = id3Length(file_, position_);
        if (tag == 0)
            break;
        position_ += tag;
    }
    start_ = position_;
}

bool FrameScanner::agreesWithFirst(const FrameHeader& header) const
{
    return header.lowRates == first_->lowRates && header.lowestRates == first_->lowestRates
        && header.samplingIndex == first_->samplingIndex
        && (header.bitrateIndex == 0) == (first_->bitrateIndex == 0);
}

bool FrameScanner::followedByFrame(size_t at, const FrameHeader& header) const
{
    const size_t next = at + size_t(header.frameBytes());
    if (next + 4 > file_.size())
        return true; // the last frame of the file
    const auto following = parseHeader(wordAt(file_, next));
    return following && following->lowRates == header.lowRates
        && following->lowestRates == header.lowestRates && following->layer == header.layer
        && following->samplingIndex == header.samplingIndex
        && (following->bitrateIndex == 0) == (header.bitrateIndex == 0);
}

// A free bit rate's frame length, as decoders find it: the distance to the next header of the
// same kind, confirmed by a third header as far again behind it (or the end of the file).
int FrameScanner::freeBytesAt(size_t at, const FrameHeader& header) const
{
    const int slot = header.layer == 1 ? 4 : 1;
    const size_t smallest = at + 4 + size_t(header.sideInformationBytes());
    for (size_t next = smallest; next + 4 <= file_.size() && next - at <= largestFreeFrame;
         ++next) {
        const auto candidate = parseHeader(wordAt(file_, next));
        if (!candidate || candidate->bitrateIndex != 0 || candidate->layer != header.layer
            || candidate->lowRates != header.lowRates
            || candidate->lowestRates != header.lowestRates
            || candidate->samplingIndex != header.samplingIndex)
            continue;
        FrameHeader sized = *candidate;
        sized.freeBytes = int(next - at) - (header.padding ? slot : 0);
        if (sized.freeBytes > 0 && followedByFrame(next, sized))
            return sized.freeBytes;
    }
    return 0;
}

std::optional<Frame> FrameScanner::next()
{
    while (position_ + 4 <= file_.size()) {
        const size_t at = position_;
        if (const size_t tag = id3Length(file_, at); tag > 0) {
            position_ += tag;
            continue;
        }
        auto header = parseHeader(wordAt(file_, at));
        if (header && header->bitrateIndex == 0) {
            if (freeBytes_ == 0 && !first_)
                freeBytes_ = freeBytesAt(at, *header);
            header->freeBytes = freeBytes_;
            if (freeBytes_ == 0)
                header.reset();
        }
        // The first frame must be followed by another, so that a false sync in junk is passed over.
        const bool accepted
            = header && (first_ ? agreesWithFirst(*header) : followedByFrame(at, *header));
        if (!accepted) {
            ++position_;
            if (first_)
                ++skipped_;
            continue;
        }
        const bool followsDirectly = skipped_ == 0;
        between_ += skipped_;
        skipped_ = 0;
        const size_t length = size_t(header->frameBytes());
        if (at + length > file_.size()) {
            cut_ = first_ && followsDirectly;
            position_ = file_.size();
            return std::nullopt; // a frame cut short by the end of the file
        }
        if (!first_) {
            first_ = header;
            startsWithFrame_ = at == start_;
        }
        position_ = at + length;
        ++found_;
        return Frame{*header, file_.subspan(at, length)};
    }
    return std::nullopt;
}

} // namespace zel::mpeg
