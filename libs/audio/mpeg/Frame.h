// MPEG audio frames: the 32-bit header, the frame length, the checksum, and the search for frames
// in a file, which passes over ID3 tags, junk and headers that no real frame has.
#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <optional>

namespace zel::mpeg {

enum class Mode
{
    Stereo = 0,
    JointStereo = 1,
    DualChannel = 2,
    SingleChannel = 3
};

struct FrameHeader
{
    bool lowRates = false; // the low sampling rates of the second standard, or lower still
    bool lowestRates = false; // layer III at a quarter of the first standard's rates (8 to 12 kHz)
    int layer = 0; // 1, 2 or 3
    bool hasChecksum = false;
    int bitrateIndex = 0; // 1 to 14, or 0 for a free bit rate
    // A free bit rate: the frame's bytes without its padding, from the distance to the next frame.
    int freeBytes = 0;
    int samplingIndex = 0; // 0 to 2
    bool padding = false;
    Mode mode = Mode::Stereo;
    int modeExtension = 0;

    int bitrate() const; // bits a second
    int samplingRate() const; // samples a second
    int channels() const { return mode == Mode::SingleChannel ? 1 : 2; }
    int frameBytes() const; // the whole frame, header included
    int samplesPerFrame() const;
    // Layer I and II: subbands up to which both channels are coded apart.
    int intensityBound() const;
    // Layer III: bytes of side information.
    int sideInformationBytes() const;
};

// A header word in stream order; nothing for a word that no valid frame begins with (no sync,
// reserved layer, forbidden bit rate, reserved sampling rate). A free bit rate gives a header
// whose length is not known yet (freeBytes 0).
std::optional<FrameHeader> parseHeader(uint32_t word);

// The CRC-16 of the frames (polynomial 0x8005, starting at 0xFFFF).
class Crc16
{
public:
    void add(uint32_t value, int bits);
    uint16_t value() const { return value_; }

private:
    uint16_t value_ = 0xFFFF;
};

struct Frame
{
    FrameHeader header;
    Bytes bytes; // the whole frame
};

// Walks the frames of a file. The first frame fixes the version, the sampling rate and whether the
// bit rate is free; later frames must agree, and a header that does not is passed over. The channel
// mode may change from frame to frame.
class FrameScanner
{
public:
    explicit FrameScanner(Bytes file);
    std::optional<Frame> next();
    int framesFound() const { return found_; }
    // Bytes passed over between one frame and the next: a stream whose frames do not follow one
    // another is damaged.
    size_t bytesBetweenFrames() const { return between_; }
    // True when the frames run on into one that the end of the file cuts short.
    bool endsInsideAFrame() const { return cut_; }
    // True when the first frame stands at the start of the file, after its ID3 tags.
    bool startsWithAFrame() const { return startsWithFrame_; }

private:
    bool agreesWithFirst(const FrameHeader& header) const;
    bool followedByFrame(size_t at, const FrameHeader& header) const;
    int freeBytesAt(size_t at, const FrameHeader& header) const;

    Bytes file_;
    size_t position_ = 0;
    size_t start_ = 0; // behind the ID3 tags that open the file
    std::optional<FrameHeader> first_;
    int freeBytes_ = 0; // of a stream at a free bit rate, once found
    size_t between_ = 0;
    size_t skipped_ = 0; // since the last frame
    bool cut_ = false;
    bool startsWithFrame_ = false;
    int found_ = 0;
};

} // namespace zel::mpeg
