/*
 * Walks an LHA archive from header to header and writes the wanted entries to a folder.
 * readHeader() leaves the file at the entry's packed data, writeEntry() unpacks from there, and
 * extractLzh() then seeks to the data's end, however much was read. Both parts share the one file
 * position, so that order matters. A damaged header or a truncated archive ends the whole
 * extraction with an error, while an entry that cannot be written becomes a line in the problems
 * and the walk goes on.
 */
#include "archive/lha/Lha.h"

#include "archive/shared/ArchiveInput.h"
#include "archive/shared/Checksum.h"
#include "archive/shared/KnownImageName.h"
#include "archive/shared/LzHuffman.h"
#include "base/ByteReader.h"
#include "base/Text.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace zel::archive {

namespace {

struct LhaEntry
{
    std::string method; // "-lh5-" and the like
    // Once readHeader() returns, this counts only the entry's data, without any extended headers.
    uint64_t packedSize = 0;
    uint64_t originalSize = 0;
    // The CRC-16 of the unpacked data, compared in writeEntry() after the last piece.
    uint16_t crc = 0;
    std::string name;
    uint32_t dosTime = 0;
    // A negative value means that the header gave no Unix time, and dosTime is used instead.
    int64_t unixTime = -1;
};

std::string byteText(Bytes bytes)
{
    return std::string(asText(bytes));
}

// Folder names of the extended headers use 0xFF between levels.
std::string withSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), char(0xFF), '/');
    return text;
}

// A name stored as UTF-16LE (extended headers 0x44 and 0x45), as UTF-8; 0xFFFF parts folders.
std::string utf16Text(Bytes bytes)
{
    std::string text;
    ByteReader in(bytes);
    // Takes whole units only, so an odd last byte is ignored.
    while (in.remaining() >= 2) {
        uint32_t code = in.u16le();
        if (code == 0xFFFF) {
            text += '/';
            continue;
        }
        // A high surrogate is joined with the next unit only if that is a low one; otherwise the
        // next unit stays unread and is handled by itself. D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600.
        if (code >= 0xD800 && code < 0xDC00 && in.remaining() >= 2) {
            const uint32_t low = ByteReader(in.rest().first(2)).u16le();
            if (low >= 0xDC00 && low < 0xE000) {
                in.skip(2);
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        appendUtf8(text, code);
    }
    return text;
}

// Extended headers (levels 1 and 2): each is its type, its data and the size of the next one.
Status readExtendedHeaders(
    ArchiveFile& file, uint16_t nextSize, LhaEntry& entry, uint64_t& totalSize, ByteBuffer* whole)
{
    // Names are collected here and joined after the loop, because the headers may come in any
    // order.
    std::string folder;
    std::string wideName;
    std::string wideFolder;
    while (nextSize != 0) {
        // The size includes the type byte and the two bytes of the next size, so 3 is the smallest
        // that can be taken apart. A size of 8 leaves 5 bytes of data.
        if (nextSize < 3)
            return fail("a damaged extended header");
        auto extension = file.readExactly(nextSize);
        if (!extension)
            return fail(extension.error());
        if (whole)
            append(*whole, *extension);
        // Adds to what the caller put in: level 1 starts at 0 to count the extended headers alone,
        // level 2 at 26 to count the whole header.
        totalSize += nextSize;
        const Bytes data = Bytes(*extension).subspan(1, nextSize - 3u);
        switch (std::to_integer<int>((*extension)[0])) {
        case 0x01:
            entry.name = byteText(data);
            break;
        case 0x02:
            folder = withSlashes(byteText(data));
            break;
        case 0x44:
            wideName = utf16Text(data);
            break;
        case 0x45:
            wideFolder = utf16Text(data);
            break;
        case 0x54:
            if (data.size() >= 4)
                entry.unixTime = ByteReader(data).u32le();
            break;
        default:
            break;
        }
        // The last two bytes give the size of the following header, and 0 ends the chain.
        nextSize = ByteReader(Bytes(*extension).last(2)).u16le();
    }
    // The names in UTF-16 are the true ones; the others may be stand-ins such as "______.txt".
    if (!wideName.empty())
        entry.name = wideName;
    if (!wideFolder.empty())
        folder = wideFolder;
    if (!folder.empty())
        entry.name = folder + (folder.back() == '/' ? "" : "/") + entry.name;
    return ok();
}

// The next header, or nothing at the end of the archive.
Result<std::optional<LhaEntry>> readHeader(ArchiveFile& file)
{
    const uint64_t start = file.position();
    if (start >= file.size())
        return std::optional<LhaEntry>();
    // An archive may end in a single zero byte, so fewer than 22 bytes are accepted here. The zero
    // is tested first, and only then does a short read count as damage.
    auto leading = file.readExactly(std::min<uint64_t>(22, file.size() - start));
    if (!leading)
        return fail(leading.error());
    if (std::to_integer<int>((*leading)[0]) == 0)
        return std::optional<LhaEntry>();
    if (leading->size() < 22)
        return fail("a damaged header");
    ByteReader in(*leading);
    LhaEntry entry;
    // These two bytes have this meaning in levels 0 and 1 only; level 2 reads them again as one
    // 16-bit size. The level itself is at offset 20 in each of the three.
    const int headerSize = in.u8();
    const int checksum = in.u8();
    entry.method = in.text(5);
    entry.packedSize = in.u32le();
    entry.originalSize = in.u32le();
    entry.dosTime = in.u32le();
    in.skip(1); // attributes
    const int level = in.u8();
    if (level == 0 || level == 1) {
        // The basic header: its size byte counts the bytes behind the checksum.
        if (headerSize < 22)
            return fail("a damaged header");
        // The size byte leaves out itself and the checksum, so the header is headerSize + 2 bytes
        // long, of which 22 are already read. A size of 30 leaves 10 to read; the check above
        // keeps the subtraction from wrapping.
        auto rest = file.readExactly(size_t(headerSize) + 2 - 22);
        if (!rest)
            return fail(rest.error());
        ByteBuffer basic = *leading;
        append(basic, *rest);
        // The sum starts behind the size and checksum bytes, and its low 8 bits must match.
        unsigned sum = 0;
        for (size_t index = 2; index < basic.size(); ++index)
            sum += std::to_integer<unsigned>(basic[index]);
        if ((sum & 0xFF) != unsigned(checksum))
            return fail("a header whose checksum differs");
        // Offset 21 holds the name's length, followed by the name and the CRC of the data.
        ByteReader body(Bytes(basic).subspan(21));
        const size_t nameLength = body.u8();
        entry.name = body.text(nameLength);
        entry.crc = body.u16le();
        if (!body.ok())
            return fail("a damaged header");
        if (level == 1) {
            body.skip(1); // the system that made it
            const uint16_t nextSize = body.u16le();
            if (!body.ok())
                return fail("a damaged header");
            uint64_t extendedSize = 0;
            if (auto extended = readExtendedHeaders(file, nextSize, entry, extendedSize, nullptr);
                !extended)
                return fail(extended.error());
            // Level 1 counts the extended headers in the packed size.
            if (extendedSize > entry.packedSize)
                return fail("a damaged header");
            // With a packed size of 1000 and 40 bytes of extended headers, 960 bytes of data
            // remain. The check before it prevents a wrap to a huge size.
            entry.packedSize -= extendedSize;
        }
        return std::optional<LhaEntry>(std::move(entry));
    }
    if (level == 2) {
        ByteReader total(*leading);
        const uint16_t totalSize = total.u16le();
        // The fixed part of a level 2 header is 26 bytes, four more than were read for every
        // level.
        auto rest = file.readExactly(26 - 22);
        if (!rest)
            return fail(rest.error());
        ByteBuffer whole = *leading;
        append(whole, *rest);
        ByteReader body(Bytes(whole).subspan(21));
        entry.crc = body.u16le();
        body.skip(1);
        const uint16_t nextSize = body.u16le();
        // Level 2 keeps a Unix time at offset 15, where the other levels have the DOS time. It is
        // set before the extended headers are read, so that a header of type 0x54 can replace it.
        entry.unixTime = ByteReader(Bytes(whole).subspan(15)).u32le();
        uint64_t readSize = 26;
        if (auto extended = readExtendedHeaders(file, nextSize, entry, readSize, &whole); !extended)
            return fail(extended.error());
        if (readSize > totalSize)
            return fail("a damaged header");
        // Whatever the total size counts beyond the chain is read as well, so that the file ends
        // up at the entry's data and the CRC covers the full header.
        if (auto padding = file.readExactly(totalSize - readSize); padding)
            append(whole, *padding);
        else
            return fail(padding.error());
        // The header's own CRC-16 (extended header 0), counted with its field zeroed.
        for (size_t at = 26; at + 3 <= whole.size();) {
            // `at` points to a header's type byte, and its size lies in the two bytes before it.
            // The first size is at offset 24, the end of the fixed part.
            const uint16_t size = ByteReader(Bytes(whole).subspan(at - 2, 2)).u16le();
            if (size < 3 || at + size > whole.size())
                break;
            if (std::to_integer<int>(whole[at]) == 0x00 && size >= 5) {
                // The stored value must be taken out before its field is zeroed, as the CRC was
                // computed over zeros there.
                const uint16_t stored = ByteReader(Bytes(whole).subspan(at + 1, 2)).u16le();
                whole[at + 1] = whole[at + 2] = std::byte{0};
                if (updateCrc16(0, whole) != stored)
                    return fail("a header whose checksum differs");
                break;
            }
            at += size;
        }
        return std::optional<LhaEntry>(std::move(entry));
    }
    return fail("header level " + std::to_string(level) + " is not read");
}

// Unpacks one entry in pieces and keeps a running CRC over the unpacked bytes. commit() is reached
// only after the full original size was written and the CRC matched; every failure returns before
// it.
Status writeEntry(ArchiveFile& file, const LhaEntry& entry, const fs::path& target)
{
    const bool compressed = entry.method == "-lh5-";
    auto output = OutputFile::create(target);
    if (!output)
        return fail(output.error());
    PackedInput packed(file, entry.packedSize);
    std::optional<LzHuffmanDecoder> decoder;
    // One decoder serves all pieces of the entry, since its state has to carry over from one piece
    // to the next. Stored entries are read directly and need none.
    if (compressed)
        decoder.emplace(packed, LzMethod::Huffman, lh5Shape);
    ByteBuffer block(65536);
    uint64_t left = entry.originalSize;
    uint16_t crc = 0;
    while (left > 0) {
        // An entry of 150000 bytes is written as 65536, 65536 and 18928, so memory use does not
        // grow with the entry's size.
        const std::span<std::byte> piece
            = std::span(block).first(size_t(std::min<uint64_t>(left, block.size())));
        if (compressed) {
            if (auto decoded = decoder->decode(piece); !decoded)
                return decoded;
        } else if (packed.read(piece) != piece.size()) {
            return fail("the stored data ends early");
        }
        crc = updateCrc16(crc, piece);
        if (auto written = output->write(piece); !written)
            return written;
        left -= piece.size();
    }
    if (crc != entry.crc)
        return fail("the data's CRC differs");
    return output->commit();
}

} // namespace

Result<Extraction> extractLzh(const fs::path& archive, const fs::path& folder,
    const std::function<bool(const std::string&)>& wanted)
{
    auto file = ArchiveFile::open(archive);
    if (!file)
        return fail(file.error());
    Extraction extraction;
    extraction.folder = folder;
    for (;;) {
        auto header = readHeader(*file);
        if (!header)
            return failIn(archive.filename().string(), header.error());
        if (!header->has_value())
            break;
        const LhaEntry& entry = **header;
        const uint64_t dataStart = file->position();
        // Both sizes come from the archive, so the end of the data is compared with the real file
        // size before anything is written.
        if (dataStart + entry.packedSize > file->size())
            return failIn(archive.filename().string(), Error{"the archive ends early"});
        const std::string name = decodeEntryName(entry.name);
        const bool folderEntry = entry.method == "-lhd-";
        const bool supported = entry.method == "-lh0-" || entry.method == "-lh5-";
        // Folder entries carry no file to write, and `wanted` is not asked about them.
        if (!folderEntry && wanted(name)) {
            if (!supported) {
                extraction.problems.push_back(
                    name + ": the method " + entry.method + " is not supported");
            } else if (auto target = prepareOutput(folder, name, Folders::Drop); !target) {
                extraction.problems.push_back(name + ": " + target.message());
            } else if (auto written = writeEntry(*file, entry, *target); !written) {
                extraction.problems.push_back(name + ": " + written.message());
            } else {
                if (entry.unixTime >= 0)
                    setUnixTime(*target, entry.unixTime);
                else
                    setDosTime(*target, entry.dosTime);
                extraction.files.push_back(*target);
            }
        }
        // Seeks from the remembered start, not from the current position: PackedInput reads ahead
        // in blocks, and skipped or failed entries leave their data partly or wholly unread.
        if (auto moved = file->seek(dataStart + entry.packedSize); !moved)
            return fail(moved.error());
    }
    return extraction;
}

Result<Extraction> unLZH_extract(const fs::path& archive, const fs::path& destination)
{
    auto folder = makeExtractionFolder(archive, destination);
    if (!folder)
        return fail(folder.error());
    // Names choose the candidates first; dropUnconfirmedPictures() then goes over the result once
    // the files are written.
    auto extraction = extractLzh(archive, *folder,
        [](const std::string& name) { return isKnownImageName(name) != NameVerdict::NotKnown; });
    if (extraction)
        dropUnconfirmedPictures(*extraction);
    return extraction;
}

} // namespace zel::archive
