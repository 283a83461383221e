/*
 * Interleaves one video and one audio elementary stream into a single MPEG-1 system stream. The
 * scans first split both inputs into access units with lengths and time stamps; multiplexMPEG then
 * reads the same bytes again in order and packs them behind pack, system and packet headers. The
 * count of bytes written serves as the clock: with the mux rate it gives the time of each sector.
 * That time drains a model of each decoder buffer, and the room there plus the next deadline
 * decide which stream gets the sector. Video is scanned first, because the audio time stamps start
 * from its earliest picture.
 */
#include "video/zavi/Multiplexer.h"

#include "audio/mpeg/Frame.h"
#include "base/SafeFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>

namespace zel::zavi {

namespace {

// Ticks per second of the MPEG system clock; time stamps, removal times and clock references all
// use this unit.
constexpr int64_t clock = 90000;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

Result<File> openForReading(const std::filesystem::path& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return fail("the stream " + path.filename().string() + " cannot be opened");
    return file;
}

// Reads a file in blocks and hands out its bytes one by one, with their offsets.
class ByteScanner
{
public:
    // Borrows the file, which must outlive the scanner.
    explicit ByteScanner(std::FILE* file)
        : file_(file)
    {
    }
    // -1 at the end.
    int next()
    {
        // At the end of the file both counters are 0, so further calls keep returning -1 and
        // offset() stays at the number of bytes read.
        if (at_ == filled_) {
            offset_ += filled_;
            filled_ = std::fread(block_.data(), 1, block_.size(), file_);
            at_ = 0;
            if (filled_ == 0)
                return -1;
        }
        return block_[at_++];
    }
    // Offset of the next byte.
    uint64_t offset() const { return offset_ + at_; }
    // next() returns -1 for a read error as well as for the end, so ask this once the loop is
    // over.
    bool failed() const { return std::ferror(file_) != 0; }

private:
    std::FILE* file_;
    std::array<uint8_t, 65536> block_{};
    size_t filled_ = 0;
    size_t at_ = 0;
    uint64_t offset_ = 0;
};

// Seconds per picture. The rate code must be 1 to 8: code 0 would divide by zero, and
// scanVideoUnits rejects the others before it calls this.
double periodOf(int pictureRate)
{
    static constexpr std::array<double, 9> rates{
        0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};
    return 1.0 / rates[size_t(pictureRate)];
}

// The decoder's buffer: its size and the bytes in it with the times they leave.
class BufferModel
{
public:
    explicit BufferModel(int size)
        : size_(size)
    {
    }
    void queue(uint64_t bytes, int64_t removal)
    {
        entries_.push_back({bytes, removal});
        held_ += bytes;
    }
    // Stops at the first entry that leaves later, so entries must be queued in order of removal
    // time.
    void removeUntil(int64_t time)
    {
        while (!entries_.empty() && entries_.front().removal <= time) {
            held_ -= entries_.front().bytes;
            entries_.pop_front();
        }
    }
    // Clamped at 0, since the unsigned subtraction would otherwise wrap to a huge amount of room.
    uint64_t free() const { return held_ >= uint64_t(size_) ? 0 : uint64_t(size_) - held_; }

private:
    struct Entry
    {
        uint64_t bytes;
        int64_t removal;
    };
    int size_;
    std::deque<Entry> entries_;
    uint64_t held_ = 0;
};

// Writes 33 bits as groups of 3, 15 and 15, each closed by a marker bit of 1, with the prefix in
// the top four bits. With prefix 2, the value 90000 becomes 21 00 05 BF 21 in hex.
void putTimeStamp(ByteBuffer& out, int prefix, int64_t value)
{
    // Keeps the low 33 bits, so stamps wrap after about 26.5 hours.
    const uint64_t v = uint64_t(value) & ((uint64_t{1} << 33) - 1);
    out.push_back(std::byte(prefix << 4 | int((v >> 29) & 0x0E) | 1));
    out.push_back(std::byte((v >> 22) & 0xFF));
    out.push_back(std::byte(((v >> 14) & 0xFE) | 1));
    out.push_back(std::byte((v >> 7) & 0xFF));
    out.push_back(std::byte(((v << 1) & 0xFE) | 1));
}

void putBytes(ByteBuffer& out, std::initializer_list<int> bytes)
{
    for (const int byte : bytes)
        out.push_back(std::byte(byte));
}

// Takes 12 bytes: the start code, the clock reference laid out like a time stamp with prefix 2,
// and the 22-bit mux rate between two marker bits. A rate of 3528 becomes 80 1B 91 in hex.
void putPackHeader(ByteBuffer& out, int64_t scr, int muxRate)
{
    const uint64_t v = uint64_t(scr) & ((uint64_t{1} << 33) - 1);
    putBytes(out, {0x00, 0x00, 0x01, 0xBA});
    out.push_back(std::byte(0x20 | int((v >> 29) & 0x0E) | 1));
    out.push_back(std::byte((v >> 22) & 0xFF));
    out.push_back(std::byte(((v >> 14) & 0xFE) | 1));
    out.push_back(std::byte((v >> 7) & 0xFF));
    out.push_back(std::byte(((v << 1) & 0xFE) | 1));
    out.push_back(std::byte(0x80 | ((muxRate >> 15) & 0x7F)));
    out.push_back(std::byte((muxRate >> 7) & 0xFF));
    out.push_back(std::byte(((muxRate << 1) & 0xFE) | 1));
}

struct Layout
{
    int sector = 2048;
    int payload = 1997;
    int muxRate = 0;
    int videoBufferKiB = 46;
    bool audio = true;
    bool video = true;
    bool videoCd = false;
};

void putSystemHeader(ByteBuffer& out, const Layout& layout)
{
    // Counts the bytes after the length field: six fixed ones and three for each stream listed.
    const int length = layout.audio && layout.video ? 12 : 9;
    putBytes(out, {0x00, 0x00, 0x01, 0xBB, 0x00, length});
    out.push_back(std::byte(0x80 | ((layout.muxRate >> 15) & 0x7F)));
    out.push_back(std::byte((layout.muxRate >> 7) & 0xFF));
    out.push_back(std::byte(((layout.muxRate << 1) & 0xFE) | 1));
    // audio_bound, fixed_flag 0, CSPS_flag; both locks, marker, video_bound.
    out.push_back(std::byte((layout.audio ? 1 : 0) << 2 | (layout.videoCd ? 1 : 0)));
    out.push_back(std::byte(0xE0 | (layout.video ? 1 : 0)));
    out.push_back(std::byte{0xFF});
    // The audio bound is in units of 128 bytes, so 32 means the 4096 bytes that audioBuffer
    // models. The video bound is in units of 1024 bytes.
    if (layout.audio)
        putBytes(out, {0xC0, 0xC0, 32});
    if (layout.video)
        putBytes(out, {0xE0, 0xE0 | (layout.videoBufferKiB >> 8), layout.videoBufferKiB & 0xFF});
}

// One elementary stream as the sector loop sends it.
struct Sending
{
    const std::vector<AccessUnit>* units = nullptr;
    std::FILE* file = nullptr;
    size_t unit = 0;
    uint64_t left = 0; // bytes of the current unit not yet sent
    int64_t delay = 0; // the start-up delay added to every time stamp
    bool isVideo = false;

    bool any() const { return unit < units->size(); }
    // Valid only while any() is true, and so are dts() and pts().
    const AccessUnit& current() const { return (*units)[unit]; }
    int64_t dts() const { return (isVideo ? current().dts : current().pts) + delay; }
    int64_t pts() const { return current().pts + delay; }
    // Must run before the first send, because left starts at 0 and sendData compares it with the
    // unit's length.
    void begin()
    {
        unit = 0;
        left = units->empty() ? 0 : units->front().length;
    }
    void advance()
    {
        ++unit;
        left = any() ? current().length : 0;
    }
};

} // namespace

// Finds the pictures by their start codes and derives the time stamps from picture counts. The
// units follow one another from byte 0 without gaps, which sendData relies on when it reads the
// file straight through.
Result<VideoStreamInfo> scanVideoUnits(const std::filesystem::path& video)
{
    auto file = openForReading(video);
    if (!file)
        return fail(file.error());
    ByteScanner in(file->get());
    VideoStreamInfo info;
    std::array<int, 12> header{};
    for (int& byte : header)
        byte = in.next();
    if (header[0] != 0 || header[1] != 0 || header[2] != 1 || header[3] != 0xB3)
        return fail("the video stream does not begin with a sequence header");
    // Width and height are 12 bits each and share the middle byte: 16 01 20 in hex gives 352 by
    // 288.
    info.horizontalSize = header[4] << 4 | header[5] >> 4;
    info.verticalSize = (header[5] & 0x0F) << 8 | header[6];
    info.pictureRate = header[7] & 0x0F;
    // An 18-bit value in units of 400 bits, or 50 bytes, per second.
    info.bitRate = header[8] << 10 | header[9] << 2 | header[10] >> 6;
    if (!(header[10] & 0x20))
        return fail("the video stream's sequence header has a marker bit of 0");
    info.vbvBufferSize = (header[10] & 0x1F) << 5 | header[11] >> 3;
    if (info.pictureRate < 1 || info.pictureRate > 8)
        return fail("the video stream has no picture rate");
    const double period = periodOf(info.pictureRate) * clock;

    uint64_t unitStart = 0;
    bool open = false;
    AccessUnit unit;
    int inGop = 0;
    // Holds the last four bytes seen; a start code is 00 00 01 followed by the code byte.
    uint32_t window = 0x00B3u; // the sequence header's code has been read
    while (true) {
        const int byte = in.next();
        if (byte < 0)
            break;
        window = window << 8 | uint32_t(byte);
        if ((window & 0xFFFFFF00u) != 0x00000100u)
            continue;
        const int code = byte;
        // The scanner already stands behind the code's four bytes.
        const uint64_t codeStart = in.offset() - 4;
        if (code == 0x00) {
            // A picture's length is known only when the next one begins. The first unit keeps its
            // start at 0 and so takes in the sequence header.
            if (open) {
                unit.length = codeStart - unitStart;
                info.units.push_back(unit);
                unitStart = codeStart;
            }
            const int first = in.next();
            const int second = in.next();
            if (second < 0)
                break;
            window = 0xFFFFFF00u; // the picture header's bytes cannot begin a start code here
            const int temporalReference = first << 2 | second >> 6;
            unit = AccessUnit{};
            unit.type = (second >> 3) & 7;
            const int count = int(info.units.size());
            // Decoding follows the order in the file, one period per picture.
            unit.dts = int64_t(count * period);
            // count - inGop is the index of the group's first picture, and the extra period leaves
            // time for reordering. At 25 pictures a second, a group stored as I0 P3 B1 B2 gets
            // decoding times 0, 3600, 7200, 10800 and presentation times 3600, 14400, 7200, 10800:
            // the two are equal for B pictures.
            unit.pts = int64_t((temporalReference + count - inGop + 1) * period);
            ++inGop;
            open = true;
        } else if (code == 0xB8) {
            inGop = 0;
        } else if (code == 0xB7 && open) {
            // The sequence end code belongs to the picture before it, so the length runs to just
            // behind the code.
            unit.length = in.offset() - unitStart;
            info.units.push_back(unit);
            open = false;
            unitStart = in.offset();
        }
    }
    if (in.failed())
        return fail("the video stream cannot be read");
    info.bytes = in.offset();
    if (open) {
        unit.length = info.bytes - unitStart;
        info.units.push_back(unit);
    }
    info.pictures = int(info.units.size());
    if (info.pictures == 0)
        return fail("the video stream holds no picture");
    const double seconds = info.pictures * periodOf(info.pictureRate);
    // Rounds the average rate up to a multiple of 25 units of 50 bytes per second: 144000 bytes
    // per second gives 116 steps of 1250, hence 2900.
    info.computedBitRate = 25 * int(std::ceil(double(info.bytes) / seconds / 1250));
    return info;
}

// Reads only the four header bytes of each frame and seeks over the rest. firstPts is the
// presentation time of the first frame.
Result<AudioStreamInfo> scanAudioUnits(const std::filesystem::path& audio, int64_t firstPts)
{
    auto file = openForReading(audio);
    if (!file)
        return fail(file.error());
    std::FILE* stream = file->get();
    AudioStreamInfo info;
    uint64_t offset = 0;
    while (true) {
        uint8_t bytes[4];
        if (std::fread(bytes, 1, 4, stream) != 4)
            break;
        const uint32_t word = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16
            | uint32_t(bytes[2]) << 8 | bytes[3];
        const auto header = mpeg::parseHeader(word);
        if (!header || header->lowRates || header->layer == 3) {
            // Without a first frame this is an error; after at least one good frame, other data
            // just ends the stream.
            if (info.units.empty())
                return fail("the audio stream does not begin with a frame header");
            break;
        }
        if (info.units.empty()) {
            info.layer = header->layer;
            info.bitRate = header->bitrate() / 1000;
            info.samplingRate = header->samplingRate();
        }
        const uint64_t length = uint64_t(header->frameBytes());
        AccessUnit unit;
        unit.length = length;
        // Computed from the frame count instead of adding up rounded durations, so rounding errors
        // do not build up.
        const double seconds
            = double(info.units.size()) * header->samplesPerFrame() / info.samplingRate;
        unit.pts = int64_t(seconds * clock) + firstPts;
        unit.dts = unit.pts;
        info.units.push_back(unit);
        offset += length;
        // Seeking past the end succeeds, and the next read then comes up short. That is why offset
        // can exceed the file size below.
        if (std::fseek(stream, long(offset), SEEK_SET) != 0)
            break;
    }
    if (std::ferror(stream))
        return fail("the audio stream cannot be read");
    // The last frame may be cut short by the end of the file.
    if (std::fseek(stream, 0, SEEK_END) == 0) {
        const uint64_t size = uint64_t(std::ftell(stream));
        while (!info.units.empty() && offset > size) {
            // Three frames of 417 bytes in a file of 1000 reach offset 1251, so 251 bytes are
            // missing and the last frame shrinks to 166.
            const uint64_t missing = offset - size;
            if (missing < info.units.back().length) {
                info.units.back().length -= missing;
                offset = size;
            } else {
                offset -= info.units.back().length;
                info.units.pop_back();
            }
        }
        info.bytes = size;
    }
    return info;
}

Status multiplexMPEG(const std::filesystem::path& video, const std::filesystem::path& audio,
    const std::filesystem::path& target, bool videoCd)
{
    auto videoInfo = scanVideoUnits(video);
    if (!videoInfo)
        return fail(videoInfo.error());
    // With reordering, the first picture in the file need not be the first one shown. The scan
    // guarantees at least one unit.
    int64_t firstPts = videoInfo->units.front().pts;
    for (const AccessUnit& unit : videoInfo->units)
        firstPts = std::min(firstPts, unit.pts);
    auto audioInfo = scanAudioUnits(audio, firstPts);
    if (!audioInfo)
        return fail(audioInfo.error());
    // The scans closed their own handles; these start at byte 0 for sending.
    auto videoFile = openForReading(video);
    auto audioFile = openForReading(audio);
    if (!videoFile)
        return fail(videoFile.error());
    if (!audioFile)
        return fail(audioFile.error());

    Layout layout;
    layout.videoCd = videoCd;
    layout.sector = videoCd ? 2324 : 2048;
    // The 51 bytes are 12 of pack header, 18 of system header with both streams, and 21 of packet
    // header.
    layout.payload = layout.sector - 51;
    layout.videoBufferKiB = videoCd ? 40 : 46;
    const int64_t sector = layout.sector;
    const int64_t payload = layout.payload;
    // Audio counts 128 bytes per second for each kilobit, slightly above the exact 125.
    const double dataRate = 50.0 * std::max(videoInfo->bitRate, videoInfo->computedBitRate)
        + 128.0 * audioInfo->bitRate;
    // In units of 50 bytes per second, with the headers' share included. Video at 2875 units and
    // audio at 224 need 172422 bytes per second, which grows to 176826 with 2048-byte sectors and
    // gives 3537.
    layout.muxRate = videoCd
        ? 3528
        : int(std::ceil(std::ceil(dataRate * double(sector) / double(payload)) * 0.02));
    const int64_t byteRate = 50 * int64_t(layout.muxRate);
    auto ticks = [&](double bytes) { return int64_t(bytes * clock / double(byteRate)); };

    auto unitsOf = [&](const std::vector<AccessUnit>& units) {
        return units.empty() ? 0 : (int64_t(units.front().length) + payload - 1) / payload;
    };
    // Time to send the first unit of each stream plus eight more sectors. Added to all stamps, it
    // lets data arrive before it is due.
    const int64_t delay
        = ticks(double((unitsOf(audioInfo->units) + unitsOf(videoInfo->units) + 8) * sector));

    Sending videoOut{&videoInfo->units, videoFile->get(), 0, 0, delay, true};
    Sending audioOut{&audioInfo->units, audioFile->get(), 0, 0, delay, false};
    videoOut.begin();
    audioOut.begin();
    BufferModel videoBuffer(layout.videoBufferKiB * 1024);
    BufferModel audioBuffer(4096);

    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    int64_t written = 0;
    ByteBuffer packet;
    std::vector<uint8_t> data(static_cast<size_t>(payload));

    // Appends one packet to the headers already in packet and books its bytes in the buffer model.
    // The stream must have a unit left, which the loop checks through any().
    auto sendData = [&](Sending& out, BufferModel& buffer, int streamId) -> Status {
        // Time stamps: of the unit that begins here, or of the next when this one ends inside.
        std::optional<Sending> stamped;
        // Must be settled before the loop below advances out.
        if (out.left == out.current().length) {
            stamped = out;
        } else if (int64_t(out.left) < payload && out.unit + 1 < out.units->size()) {
            stamped = out;
            stamped->advance();
        }
        const size_t got = std::fread(data.data(), 1, size_t(payload), out.file);
        if (std::ferror(out.file))
            return fail("a stream cannot be read");
        uint64_t rest = got;
        // A packet can span units with different removal times. With 500 bytes left and a payload
        // of 1997, 500 are booked for this unit and 1497 for the next.
        while (rest > 0 && out.any()) {
            const uint64_t take = std::min(rest, out.left);
            buffer.queue(take, out.dts());
            out.left -= take;
            rest -= take;
            if (out.left == 0)
                out.advance();
        }
        if (got < size_t(payload) && out.any())
            return fail("a stream is shorter than its frames");
        // Only video pictures other than type 3, the B pictures, are shown later than they are
        // decoded and need both stamps.
        const bool both = stamped && stamped->isVideo && stamped->current().type != 3;
        putBytes(packet, {0x00, 0x00, 0x01, streamId});
        const int length = int(got) + 15;
        putBytes(packet, {length >> 8, length & 0xFF, 0xFF, 0xFF, 0xFF});
        // Stuffing and stamps together fill 10 bytes in each case: 9 + 1, 5 + 5 or 0 + 10. So the
        // header size, and the 15 in length, stay constant.
        const int stuffing = !stamped ? 9 : both ? 0 : 5;
        for (int index = 0; index < stuffing; ++index)
            packet.push_back(std::byte{0xFF});
        if (out.isVideo)
            putBytes(packet, {0x60 | (layout.videoBufferKiB >> 8), layout.videoBufferKiB & 0xFF});
        else
            putBytes(packet, {0x40, 32});
        if (!stamped)
            packet.push_back(std::byte{0x0F});
        else if (both) {
            putTimeStamp(packet, 3, stamped->pts());
            putTimeStamp(packet, 1, stamped->dts());
        } else {
            putTimeStamp(packet, 2, stamped->pts());
        }
        for (size_t index = 0; index < got; ++index)
            packet.push_back(std::byte(data[index]));
        return {};
    };

    while (videoOut.any() || audioOut.any()) {
        packet.clear();
        // The clock reference ends nine bytes into the pack, after the start code and its own five
        // bytes.
        const int64_t scr = ticks(double(written + 9));
        putPackHeader(packet, scr, layout.muxRate);
        putSystemHeader(packet, layout);
        // When the current unit would be complete if this sector went to the other stream. With
        // 3000 bytes left, 2048-byte sectors and a payload of 1997, that is one foreign sector,
        // one full sector and 51 + 1003 bytes, or 5150 bytes from now.
        auto nextTime = [&](const Sending& out) {
            const int64_t left = int64_t(out.left);
            return ticks(
                double(written + (left / payload + 2) * sector + left % payload - payload));
        };
        // Drain first, so that the room is measured at this sector's own time.
        videoBuffer.removeUntil(scr);
        audioBuffer.removeUntil(scr);
        const bool videoRoom = videoBuffer.free() >= uint64_t(payload) && videoOut.any();
        const bool audioRoom = audioBuffer.free() >= uint64_t(payload) && audioOut.any();
        const bool audioCanWait = !audioOut.any() || audioOut.pts() >= nextTime(audioOut);
        const bool videoCanWait = !videoOut.any() || videoOut.dts() >= nextTime(videoOut);
        Status sent;
        // Video goes first while audio can still meet its deadline. If neither can wait, audio
        // wins when its buffer has room.
        if (videoRoom && audioCanWait)
            sent = sendData(videoOut, videoBuffer, 0xE0);
        else if (audioRoom && videoCanWait)
            sent = sendData(audioOut, audioBuffer, 0xC0);
        else if (audioRoom)
            sent = sendData(audioOut, audioBuffer, 0xC0);
        else if (videoRoom)
            sent = sendData(videoOut, videoBuffer, 0xE0);
        else {
            // Neither stream can be sent, so a padding packet fills a whole sector. It moves the
            // clock forward until a buffer drains.
            putBytes(packet, {0x00, 0x00, 0x01, 0xBE});
            const int length = int(payload) + 15;
            putBytes(packet, {length >> 8, length & 0xFF});
            for (int index = 0; index < 14; ++index)
                packet.push_back(std::byte{0xFF});
            packet.push_back(std::byte{0x0F});
            for (int64_t index = 0; index < payload; ++index)
                packet.push_back(std::byte{0xFF});
        }
        if (!sent)
            return sent;
        if (auto put = file->write(asBytes(packet)); !put)
            return put;
        written += int64_t(packet.size());
    }
    packet.clear();
    putBytes(packet, {0x00, 0x00, 0x01, 0xB9});
    if (auto put = file->write(asBytes(packet)); !put)
        return put;
    // Reached only after the end code is written; the error paths return without committing.
    return file->commit(AtomicFile::Durability::Unsynced);
}

} // namespace zel::zavi
