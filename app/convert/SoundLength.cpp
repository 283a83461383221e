#include "convert/SoundLength.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace zel::convert {

namespace {

Status cutOff(uint64_t has, uint64_t states)
{
    return fail("the file is cut off: it has " + std::to_string(has) + " of the "
        + std::to_string(states) + " bytes its header states");
}

// The last bytes of a file, at most `count`.
ByteBuffer tailOf(const std::filesystem::path& path, uint64_t size, size_t count)
{
    const uint64_t from = size > count ? size - count : 0;
    ByteBuffer tail(size_t(size - from));
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(from));
    in.read(reinterpret_cast<char*>(tail.data()), std::streamsize(tail.size()));
    if (!in)
        tail.clear();
    return tail;
}

// MIDI: a header chunk and track chunks, each an id and a big-endian length.
Status midiIsWhole(Bytes file)
{
    ByteReader in(file);
    // A few bytes after the last chunk are no chunk.
    while (in.remaining() >= 8) {
        in.skip(4);
        const uint32_t length = in.u32be();
        if (length > in.remaining())
            return cutOff(file.size(), in.position() + length);
        in.skip(length);
    }
    return ok();
}

// Ogg: the last page must be whole and end its stream.
Status oggIsWhole(Bytes tail)
{
    const std::string_view text = asText(tail);
    const size_t page = text.rfind("OggS");
    if (page == std::string_view::npos)
        return ok();
    ByteReader in(tail.subspan(page));
    in.skip(5);
    const uint8_t kind = in.u8();
    in.skip(20);
    const uint8_t segments = in.u8();
    size_t body = 0;
    for (int index = 0; index < segments; ++index)
        body += in.u8();
    if (!in.ok() || body > in.remaining())
        return fail("the file is cut off: its last page is not whole");
    if ((kind & 0x04) == 0)
        return fail("the file is cut off: its last page does not end the stream");
    return ok();
}

// Ogg's page checksum: a CRC of 32 bits, polynomial 0x04C11DB7 taken from the most significant
// bit, starting at zero, over the whole page with its own checksum field as zeros.
uint32_t oggChecksum(Bytes page)
{
    static const auto table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t index = 0; index < 256; ++index) {
            uint32_t value = index << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 0x80000000u ? value << 1 ^ 0x04C11DB7u : value << 1;
            entries[index] = value;
        }
        return entries;
    }();
    uint32_t crc = 0;
    for (size_t at = 0; at < page.size(); ++at) {
        const auto byte = at >= 22 && at < 26 ? 0u : uint32_t(page[at]);
        crc = crc << 8 ^ table[(crc >> 24 ^ byte) & 0xFF];
    }
    return crc;
}

// Whether the rest of the stream holds the capture pattern of a page.
bool holdsAPage(std::istream& in)
{
    std::string window;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        window.append(chunk, size_t(in.gcount()));
        if (window.find("OggS") != std::string::npos)
            return true;
        window.erase(0, window.size() - 3);
    }
    return false;
}

// Ogg: every page follows the one before and carries its own checksum. FFmpeg's reader and the
// sound library drop a page whose checksum fails, with all it held, and go on without a word.
// A cut last page is left to oggIsWhole; bytes after the last page that hold no page pass.
Status oggPagesAreWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    ByteBuffer page(27 + 255 + 255 * 255);
    uint64_t offset = 0;
    while (true) {
        in.read(reinterpret_cast<char*>(page.data()), 27);
        if (in.gcount() < 27)
            return ok();
        if (std::memcmp(page.data(), "OggS", 4) != 0) {
            if (holdsAPage(in))
                return fail("the file is damaged: the bytes at " + std::to_string(offset)
                    + " are not the page that its stream goes on with");
            return ok();
        }
        const size_t segments = size_t(page[26]);
        in.read(reinterpret_cast<char*>(page.data() + 27), std::streamsize(segments));
        size_t body = 0;
        for (size_t index = 0; index < segments; ++index)
            body += size_t(page[27 + index]);
        in.read(reinterpret_cast<char*>(page.data() + 27 + segments), std::streamsize(body));
        if (!in)
            return ok();
        const size_t length = 27 + segments + body;
        ByteReader stated(asBytes(page).subspan(22, 4));
        if (oggChecksum(asBytes(page).first(length)) != stated.u32le())
            return fail("the file is damaged: the checksum of its page at " + std::to_string(offset)
                + " fails");
        offset += length;
    }
}

} // namespace

Status soundIsWhole(const std::filesystem::path& source)
{
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(source, error);
    auto head = readFileHead(source, 12);
    if (error || !head || head->size() < 12)
        return ok();
    const std::string_view text = asText(asBytes(*head));
    ByteReader in(asBytes(*head));
    in.skip(4);
    // A length of 0 or all ones is one that a writer could not know; the pad byte after an odd
    // last chunk is sometimes left out.
    const auto against = [&](uint32_t length) {
        const uint64_t states = uint64_t(length) + 8;
        return length != 0 && length != 0xFFFFFFFF && size + 1 < states ? cutOff(size, states)
                                                                        : ok();
    };
    if (text.starts_with("RIFF"))
        return against(in.u32le());
    if (text.starts_with("FORM"))
        return against(in.u32be());
    if (text.starts_with("MThd") && size <= (uint64_t(16) << 20)) {
        auto file = readFile(source);
        return file ? midiIsWhole(asBytes(*file)) : ok();
    }
    if (text.starts_with("OggS")) {
        if (auto pages = oggPagesAreWhole(source); !pages)
            return pages;
        return oggIsWhole(asBytes(tailOf(source, size, 65536 + 282)));
    }
    return ok();
}

} // namespace zel::convert
