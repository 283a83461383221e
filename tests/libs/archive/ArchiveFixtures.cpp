/*
 * Builds whole LHA, ARJ, cabinet and ACE archives in memory, field by field, from little-endian
 * numbers and raw text. The functions for stored archives copy each entry's data as it is and
 * derive the sizes, offsets and checksums around it, while `oneFolderCab` takes blocks that its
 * caller has already coded. Headers and tables are composed in buffers of their own before they
 * are appended, because a length, a checksum or the offset of what follows is known only once they
 * are complete. No state is kept between calls.
 */
#include "ArchiveFixtures.h"

#include "archive/shared/Checksum.h"

namespace zel::test {

namespace {

// Keeps the low eight bits and drops the rest, which `u16` relies on when it passes a value
// unmasked, and which cuts a sum down to a checksum byte.
void u8(ByteBuffer& out, unsigned value)
{
    out.push_back(std::byte(value & 0xFF));
}

// Low byte first: 0x2821 is written as 21 28. Bits above the sixteenth are lost.
void u16(ByteBuffer& out, unsigned value)
{
    u8(out, value);
    u8(out, value >> 8);
}

// Low half first, so 0x21000000 is written as 00 00 00 21.
void u32(ByteBuffer& out, uint32_t value)
{
    u16(out, value & 0xFFFF);
    u16(out, value >> 16);
}

// Writes neither a length nor a closing zero; a caller whose format needs one writes it itself.
void text(ByteBuffer& out, const std::string& value)
{
    append(out, asBytes(value));
}

// The 36 bytes that open a cabinet: its size, where its file entries begin, how many there are,
// the flags (1 a previous cabinet, 2 a next one) and the set's number and the cabinet's place in
// it.
void cabinetHeader(ByteBuffer& cabinet, uint32_t size, uint32_t filesAt, unsigned files,
    unsigned flags, unsigned setId, unsigned index)
{
    text(cabinet, "MSCF");
    u32(cabinet, 0);
    u32(cabinet, size);
    u32(cabinet, 0);
    u32(cabinet, filesAt);
    u32(cabinet, 0);
    // The format's version, 1.3, with the minor number before the major one.
    u8(cabinet, 3);
    u8(cabinet, 1);
    // The number of folders, fixed at one, so callers must write exactly one folder record.
    u16(cabinet, 1);
    u16(cabinet, files);
    u16(cabinet, flags);
    u16(cabinet, setId);
    u16(cabinet, index);
}

// A file entry of a cabinet, dated 2000-01-01, with the archive attribute.
void cabinetFile(
    ByteBuffer& files, uint32_t size, uint32_t offset, unsigned folder, const std::string& name)
{
    // `offset` counts from the start of the unpacked folder, not from the start of the cabinet.
    // `folder` is an index, or one of the special values that mark a file continued from or into
    // another cabinet.
    u32(files, size);
    u32(files, offset);
    u16(files, folder);
    // An MS-DOS date holds the years since 1980 from bit 9, the month from bit 5 and the day
    // below: 20 * 512 + 1 * 32 + 1 = 0x2821.
    u16(files, 0x2821);
    u16(files, 0);
    u16(files, 0x20);
    text(files, name);
    u8(files, 0);
}

} // namespace

ByteBuffer oneFolderCab(
    const std::vector<CabFile>& files, unsigned compression, const std::vector<CabBlock>& blocks)
{
    ByteBuffer names;
    // Files lie end to end in the unpacked folder, so each starts at the sum of the sizes before
    // it: sizes 5 and 7 give offsets 0 and 5.
    uint32_t offset = 0;
    for (const CabFile& file : files) {
        cabinetFile(names, file.size, offset, 0, file.name);
        offset += file.size;
    }
    ByteBuffer data;
    for (const CabBlock& block : blocks) {
        // A checksum of zero tells readers that the block carries none.
        u32(data, 0);
        u16(data, unsigned(block.packed.size()));
        u16(data, block.size);
        append(data, block.packed);
    }
    // The file entries follow the 36-byte header and the one folder record of 8 bytes. A single
    // file named "a" takes 16 + 2 bytes, so its data blocks begin at 44 + 18 = 62.
    const uint32_t filesAt = 36 + 8;
    const uint32_t dataAt = filesAt + uint32_t(names.size());
    ByteBuffer cabinet;
    cabinetHeader(
        cabinet, dataAt + uint32_t(data.size()), filesAt, unsigned(files.size()), 0, 0x1234, 0);
    // The folder record: where its first block lies, how many blocks it has and how they are
    // coded. Its 8 bytes are counted in `filesAt`.
    u32(cabinet, dataAt);
    u16(cabinet, unsigned(blocks.size()));
    u16(cabinet, compression);
    append(cabinet, names);
    append(cabinet, data);
    return cabinet;
}

// Level 0 headers, method lh0.
ByteBuffer storedLha(const std::vector<StoredEntry>& entries)
{
    ByteBuffer archive;
    for (const auto& entry : entries) {
        ByteBuffer header;
        // The digit changes the label only; the data is written unchanged whatever `method` says.
        text(header, "-lh" + std::to_string(entry.method) + "-");
        // Packed and unpacked size, equal because nothing is compressed.
        u32(header, uint32_t(entry.data.size()));
        u32(header, uint32_t(entry.data.size()));
        u32(header, 0x21000000); // 1996-08-01
        u8(header, 0x20);
        u8(header, 0);
        // The name's length has one byte, and so has the size of the whole header, which is 22
        // bytes plus the name. A name can therefore have at most 233 bytes.
        u8(header, unsigned(entry.name.size()));
        text(header, entry.name);
        // Adding one makes the checksum wrong for any data: even 0xFFFF becomes 0x10000, of which
        // 0 is written.
        u16(header, archive::updateCrc16(0, asBytes(entry.data)) + (entry.badCrc ? 1 : 0));
        unsigned sum = 0;
        for (const std::byte byte : header)
            sum += std::to_integer<unsigned>(byte);
        // The size and the checksum both leave out these two leading bytes, which is why the
        // header is built apart. For the name "a.txt" the size is 22 + 5 = 27.
        u8(archive, unsigned(header.size()));
        u8(archive, sum);
        append(archive, header);
        text(archive, entry.data);
    }
    // A header size of zero ends the archive.
    u8(archive, 0);
    return archive;
}

namespace {

// Writes one header and the data behind it. `storedArj` uses it for the archive's main header too,
// where the data is empty and `fileType` is 2.
void arjHeader(ByteBuffer& archive, const StoredEntry& entry)
{
    const std::string& data = entry.data;
    ByteBuffer basic;
    const bool piece = (entry.flags & 0x08) != 0;
    // The length of the fixed part, this byte included and the name excluded: 8 single bytes, four
    // 32-bit and three 16-bit fields make 30, and the position of a continuing piece adds 4. A
    // field added here must be counted here.
    u8(basic, piece ? 34 : 30);
    u8(basic, 11);
    u8(basic, 1);
    u8(basic, unsigned(entry.host));
    u8(basic, unsigned(entry.flags));
    u8(basic, unsigned(entry.method));
    u8(basic, unsigned(entry.fileType));
    u8(basic, 0);
    u32(basic, entry.time);
    u32(basic, uint32_t(data.size()));
    u32(basic, uint32_t(data.size()));
    u32(basic, archive::crc32(asBytes(data)) + (entry.badCrc ? 1 : 0));
    u16(basic, 0);
    u16(basic, 0);
    u16(basic, 0);
    if (piece)
        u32(basic, entry.piecePosition);
    text(basic, entry.name);
    u8(basic, 0);
    u8(basic, 0); // comment
    u8(archive, 0x60);
    u8(archive, 0xEA);
    u16(archive, unsigned(basic.size()));
    append(archive, basic);
    // This checksum covers the header as written, wrong data CRC included. An entry with `badCrc`
    // thus has a sound header, and only the check of its data fails.
    u32(archive, archive::crc32(basic));
    // A size of zero says that no extended header follows, so the data starts right here.
    u16(archive, 0);
    text(archive, data);
}

} // namespace

ByteBuffer storedArj(const std::vector<StoredEntry>& entries)
{
    ByteBuffer archive;
    arjHeader(archive, {.name = "fixture.arj", .fileType = 2});
    for (const auto& entry : entries)
        arjHeader(archive, entry);
    // The header mark with a size of zero ends the archive.
    u8(archive, 0x60);
    u8(archive, 0xEA);
    u16(archive, 0);
    return archive;
}

// One stored folder, one data block per entry (each entry below 32 KiB), no checksums.
ByteBuffer storedCab(const std::vector<StoredEntry>& entries)
{
    std::vector<CabFile> files;
    std::vector<CabBlock> blocks;
    for (const auto& entry : entries) {
        files.push_back({entry.name, uint32_t(entry.data.size())});
        // An empty entry gets a file entry but no block. Entries "abc" and "" give two files, both
        // accounted for by a single block of 3 bytes.
        if (!entry.data.empty())
            blocks.push_back({toBuffer(entry.data), unsigned(entry.data.size())});
    }
    return oneFolderCab(files, 0, blocks);
}

namespace {

// The CRC and the size cover `body` alone, not these four bytes. The CRC starts from all ones and
// only its low 16 bits are written.
void aceHeader(ByteBuffer& archive, const ByteBuffer& body)
{
    u16(archive, archive::updateCrc32(0xFFFFFFFFu, body) & 0xFFFF);
    u16(archive, unsigned(body.size()));
    append(archive, body);
}

} // namespace

// The main header that opens each ACE volume: `volume` sets the flag of a multi-volume archive and
// `number` counts from 0.
ByteBuffer aceMainHeader(bool volume, unsigned number)
{
    ByteBuffer archive;
    ByteBuffer main;
    u8(main, 0);
    u16(main, volume ? 0x0800 : 0);
    text(main, "**ACE**");
    u8(main, 10);
    u8(main, 20);
    u8(main, 2);
    u8(main, number);
    u32(main, 0x21000000);
    append(main, ByteBuffer(8));
    u8(main, 0);
    u16(main, 0);
    aceHeader(archive, main);
    return archive;
}

// Appends one file header and the data that this volume holds. `piece` gives the packed size,
// `whole` the unpacked size and the CRC, so that all pieces of a split file state the same total.
// For an unsplit file both are the same string.
void aceFile(ByteBuffer& archive, const std::string& name, unsigned flags, const std::string& piece,
    const std::string& whole)
{
    ByteBuffer file;
    u8(file, 1);
    // The lowest bit says that data follows the header. The caller adds 0x2000 when the file goes
    // on in the next volume and 0x1000 when it began in the previous one.
    u16(file, 0x0001 | flags);
    u32(file, uint32_t(piece.size()));
    u32(file, uint32_t(whole.size()));
    u32(file, 0x21000000);
    u32(file, 0x20);
    u32(file, archive::updateCrc32(0xFFFFFFFFu, asBytes(whole)));
    u8(file, 0);
    u8(file, 0);
    u16(file, 0);
    u16(file, 0);
    u16(file, unsigned(name.size()));
    text(file, name);
    u16(file, 0);
    aceHeader(archive, file);
    text(archive, piece);
}

std::vector<ByteBuffer> storedAceVolumes(const StoredEntry& split, const StoredEntry& after)
{
    // Rounds down, so 7 bytes are cut into 3 and 4.
    const size_t half = split.data.size() / 2;
    ByteBuffer first = aceMainHeader(true, 0);
    aceFile(first, split.name, 0x2000, split.data.substr(0, half), split.data);
    ByteBuffer second = aceMainHeader(true, 1);
    aceFile(second, split.name, 0x1000, split.data.substr(half), split.data);
    aceFile(second, after.name, 0, after.data, after.data);
    return {first, second};
}

// Writes the same bytes as `aceMainHeader(false, 0)` followed by `aceFile` with no extra flags for
// each entry, but spells them out. A change to the layout has to be made in both places.
ByteBuffer storedAce(const std::vector<StoredEntry>& entries)
{
    ByteBuffer archive;
    ByteBuffer main;
    u8(main, 0);
    u16(main, 0);
    text(main, "**ACE**");
    u8(main, 10);
    u8(main, 20);
    u8(main, 2);
    u8(main, 0);
    u32(main, 0x21000000);
    append(main, ByteBuffer(8));
    u8(main, 0); // no authenticity text
    u16(main, 0);
    aceHeader(archive, main);
    for (const auto& entry : entries) {
        ByteBuffer file;
        u8(file, 1);
        u16(file, 0x0001);
        u32(file, uint32_t(entry.data.size()));
        u32(file, uint32_t(entry.data.size()));
        u32(file, 0x21000000);
        u32(file, 0x20);
        u32(file, archive::updateCrc32(0xFFFFFFFFu, asBytes(entry.data)));
        u8(file, 0); // stored
        u8(file, 0);
        u16(file, 0);
        u16(file, 0);
        u16(file, unsigned(entry.name.size()));
        text(file, entry.name);
        u16(file, 0); // no comment
        aceHeader(archive, file);
        text(archive, entry.data);
    }
    return archive;
}

std::vector<ByteBuffer> storedCabSet(const StoredEntry& first, const StoredEntry& spanning,
    const std::vector<std::string>& nextNames, bool splitBlocks, const StoredEntry& later)
{
    const std::string folder = first.data + spanning.data + later.data;
    // Every block of a folder but its last holds 32768 bytes, as readers of the format expect.
    // Each cabinet holds a third of the folder, cut inside a block; or, without `splitBlocks`,
    // one whole block (the last cabinet the rest).
    constexpr size_t blockSize = 32768;
    struct Piece
    {
        std::string data;
        unsigned uncompressed; // 0 when the block goes on in the next cabinet
    };
    std::vector<std::vector<Piece>> cabinets(3);
    // With 105000 bytes and `splitBlocks` the boundaries lie at 35000 and 70000. The block from
    // 32768 to 65536 is cut into 2232 and 30536 bytes, the next one into 4464 and 28304, and the
    // last 6696 bytes go whole into the third cabinet. A block is cut once at most, so the folder
    // must be large enough that none crosses two boundaries.
    const size_t third = splitBlocks ? folder.size() / 3 : blockSize;
    for (size_t start = 0; start < folder.size(); start += blockSize) {
        const size_t end = std::min(folder.size(), start + blockSize);
        const unsigned size = unsigned(end - start);
        const size_t cabinet = std::min<size_t>(2, start / third);
        const size_t boundary = (cabinet + 1) * third;
        // The last cabinet takes whatever is left. A third is rounded down, so three of them can
        // fall short of the folder's end, and that boundary must not cut anything.
        if (cabinet < 2 && end > boundary) {
            cabinets[cabinet].push_back({folder.substr(start, boundary - start), 0});
            // The piece that completes a block carries the unpacked size of the whole block, not
            // of its own bytes.
            cabinets[cabinet + 1].push_back({folder.substr(boundary, end - boundary), size});
        } else {
            cabinets[cabinet].push_back({folder.substr(start, size), size});
        }
    }
    std::vector<ByteBuffer> set;
    for (size_t index = 0; index < 3; ++index) {
        const bool hasPrevious = index > 0;
        const bool hasNext = index < 2;
        ByteBuffer names;
        // The format wants the previous cabinet's name and disk before those of the next. `index`
        // counts from 0, so here it equals the previous cabinet's number: the second one names
        // "set1.cab".
        if (hasPrevious) {
            text(names, "set" + std::to_string(index) + ".cab");
            u8(names, 0);
            text(names, "disk");
            u8(names, 0);
        }
        if (hasNext) {
            // Only the first two cabinets have a successor, so `nextNames` needs two names.
            text(names, nextNames[index]);
            u8(names, 0);
            text(names, "disk");
            u8(names, 0);
        }
        ByteBuffer files;
        const auto entry = [&](const StoredEntry& stored, uint32_t offset, unsigned folderIndex) {
            cabinetFile(files, uint32_t(stored.data.size()), offset, folderIndex, stored.name);
        };
        if (index == 0)
            entry(first, 0, 0);
        // The spanning file is listed in all three cabinets with the same offset and full size.
        // The folder value tells them apart: 0xFFFE goes on in the next cabinet, 0xFFFF comes from
        // the previous and goes on, 0xFFFD ends here.
        entry(spanning, uint32_t(first.data.size()),
            index == 0       ? 0xFFFE
                : index == 1 ? 0xFFFF
                             : 0xFFFD);
        if (index == 2 && !later.name.empty())
            entry(later, uint32_t(first.data.size() + spanning.data.size()), 0);
        // The names of the neighbours stand between the fixed header and the folder record, so
        // they shift everything behind them.
        const uint32_t folderAt = 36 + uint32_t(names.size());
        const uint32_t filesAt = folderAt + 8;
        const uint32_t dataAt = filesAt + uint32_t(files.size());
        ByteBuffer blocks;
        for (const Piece& piece : cabinets[index]) {
            u32(blocks, 0);
            u16(blocks, unsigned(piece.data.size()));
            u16(blocks, piece.uncompressed);
            text(blocks, piece.data);
        }
        ByteBuffer cabinet;
        // The first cabinet lists `first` and `spanning`, the third `spanning` and a named
        // `later`, and the second `spanning` alone. The count must match the entries made above.
        cabinetHeader(cabinet, dataAt + uint32_t(blocks.size()), filesAt,
            index == 0 || (index == 2 && !later.name.empty()) ? 2 : 1,
            (hasPrevious ? 1u : 0u) | (hasNext ? 2u : 0u), 0x5151, unsigned(index));
        append(cabinet, names);
        u32(cabinet, dataAt);
        // A cut block counts once in each of the two cabinets that hold a part of it.
        u16(cabinet, unsigned(cabinets[index].size()));
        u16(cabinet, 0);
        append(cabinet, files);
        append(cabinet, blocks);
        set.push_back(std::move(cabinet));
    }
    return set;
}

} // namespace zel::test
