#include "media/AsfFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zel::media::module {

namespace {

using Guid = std::array<uint8_t, 16>;

constexpr Guid headerObject = {
    0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid filePropertiesObject = {
    0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid dataObject = {
    0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

// `count` bytes from `offset`, fewer at the end of the file; the reading place is kept.
std::vector<uint8_t> bytesAt(AVIOContext* bytes, int64_t offset, int count)
{
    std::vector<uint8_t> out(static_cast<size_t>(count));
    const int64_t was = avio_tell(bytes);
    int read = 0;
    if (avio_seek(bytes, offset, SEEK_SET) >= 0)
        read = std::max(avio_read(bytes, out.data(), count), 0);
    avio_seek(bytes, was, SEEK_SET);
    out.resize(size_t(read));
    return out;
}

uint64_t littleEndian(const std::vector<uint8_t>& bytes, size_t at, int size)
{
    uint64_t value = 0;
    for (int index = size - 1; index >= 0; --index)
        value = value << 8 | bytes[at + size_t(index)];
    return value;
}

bool isGuid(const std::vector<uint8_t>& bytes, size_t at, const Guid& guid)
{
    return at + 16 <= bytes.size()
        && std::equal(guid.begin(), guid.end(), bytes.begin() + long(at));
}

// The header's objects, which follow its 30 bytes, each a GUID and its size; the file
// properties object, or an empty block.
std::vector<uint8_t> fileProperties(AVIOContext* bytes)
{
    std::vector<uint8_t> head = bytesAt(bytes, 0, 4096);
    if (head.size() < 30 || !isGuid(head, 0, headerObject))
        return {};
    for (size_t at = 30; at + 24 <= head.size();) {
        if (isGuid(head, at, filePropertiesObject))
            return at + 104 <= head.size()
                ? std::vector<uint8_t>(head.begin() + long(at), head.begin() + long(at) + 104)
                : std::vector<uint8_t>{};
        const uint64_t size = littleEndian(head, at + 16, 8);
        if (size < 24)
            return {};
        at += size_t(std::min<uint64_t>(size, head.size()));
    }
    return {};
}

// The size of a field whose length type is `type`: none, a byte, a word or a double word.
constexpr size_t fieldSize(unsigned type)
{
    return type == 3 ? 4 : type;
}

// Whether `packet` begins as a data packet: error correction of the one standard kind, if any,
// then the payload parsing information, whose stream numbers are bytes, and a packet length
// and padding that fit the fixed size.
bool beginsAsPacket(const std::vector<uint8_t>& packet, uint32_t packetSize)
{
    size_t at = 0;
    if (packet[0] & 0x80) {
        if ((packet[0] & 0x60) != 0)
            return false;
        at = 1 + (packet[0] & 0x0F);
    }
    if (at + 2 > packet.size())
        return false;
    const unsigned lengthTypes = packet[at];
    const unsigned properties = packet[at + 1];
    if ((lengthTypes & 0x80) != 0 || properties >> 6 != 1)
        return false;
    at += 2;
    const size_t lengthSize = fieldSize(lengthTypes >> 5 & 3);
    const size_t sequenceSize = fieldSize(lengthTypes >> 1 & 3);
    const size_t paddingSize = fieldSize(lengthTypes >> 3 & 3);
    if (at + lengthSize + sequenceSize + paddingSize > packet.size())
        return false;
    const uint64_t length
        = lengthSize > 0 ? littleEndian(packet, at, int(lengthSize)) : uint64_t(packetSize);
    at += lengthSize + sequenceSize;
    const uint64_t padding = paddingSize > 0 ? littleEndian(packet, at, int(paddingSize)) : 0;
    return length > 0 && length <= packetSize && padding < length;
}

} // namespace

uint64_t statedAsfBytes(AVIOContext* bytes)
{
    const std::vector<uint8_t> properties = fileProperties(bytes);
    return properties.empty() ? 0 : littleEndian(properties, 40, 8);
}

int64_t damagedAsfPacket(AVIOContext* bytes)
{
    const std::vector<uint8_t> properties = fileProperties(bytes);
    if (properties.empty())
        return -1;
    const uint32_t packetSize = uint32_t(littleEndian(properties, 92, 4));
    if (packetSize < 32 || packetSize != littleEndian(properties, 96, 4))
        return -1;
    // The data object follows the header object, whose size is its eighth byte on.
    const std::vector<uint8_t> head = bytesAt(bytes, 0, 24);
    if (head.size() < 24)
        return -1;
    const int64_t data = int64_t(littleEndian(head, 16, 8));
    const std::vector<uint8_t> dataHead = bytesAt(bytes, data, 50);
    if (dataHead.size() < 50 || !isGuid(dataHead, 0, dataObject))
        return -1;
    const int64_t size = avio_size(bytes);
    const uint64_t stated = littleEndian(dataHead, 40, 8);
    // A broadcast file (flag bit 0) and some writers state no count: the packets then run to
    // the end of the data object, or of the file.
    const uint64_t dataBytes = littleEndian(dataHead, 16, 8);
    uint64_t count = (littleEndian(properties, 88, 4) & 1) == 0 ? stated : 0;
    if (count == 0 && dataBytes > 50)
        count = (dataBytes - 50) / packetSize;
    const int64_t first = data + 50;
    for (uint64_t index = 0; index < count; ++index) {
        const int64_t at = first + int64_t(index * packetSize);
        if (size >= 0 && at + int64_t(packetSize) > size)
            break;
        if (!beginsAsPacket(bytesAt(bytes, at, 32), packetSize))
            return at;
    }
    return -1;
}

} // namespace zel::media::module
