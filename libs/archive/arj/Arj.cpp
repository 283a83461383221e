#include "archive/arj/Arj.h"

#include "archive/shared/ArchiveInput.h"
#include "archive/shared/Checksum.h"
#include "archive/shared/LzHuffman.h"
#include "base/ByteReader.h"

#include <algorithm>
#include <optional>

namespace zel::archive {

namespace {

constexpr size_t largestBasicHeader = 2600;
// A self-extracting archive's program is at most this long.
constexpr uint64_t searchLimit = 500000;

enum class FileType
{
    Binary = 0,
    Text = 1,
    Comment = 2,
    Folder = 3,
    VolumeLabel = 4
};

constexpr int encryptedFlag = 0x01;

struct ArjEntry
{
    int flags = 0;
    int method = 0;
    FileType type = FileType::Binary;
    uint32_t dosTime = 0;
    uint32_t packedSize = 0;
    uint32_t originalSize = 0;
    uint32_t crc = 0;
    std::string name;
};

bool basicHeaderAt(Bytes data, size_t offset)
{
    ByteReader in(data.subspan(offset));
    if (in.u8() != 0x60 || in.u8() != 0xEA)
        return false;
    const uint16_t size = in.u16le();
    if (size == 0 || size > largestBasicHeader)
        return false;
    const Bytes body = in.bytes(size);
    const uint32_t stored = in.u32le();
    return in.ok() && crc32(body) == stored;
}

// The offset of the main header: the first place whose header reads with a good CRC.
Result<uint64_t> findMainHeader(ArchiveFile& file)
{
    const size_t wanted
        = size_t(std::min<uint64_t>(file.size(), searchLimit + 6 + largestBasicHeader));
    auto head = file.readExactly(wanted);
    if (!head)
        return fail(head.error());
    const size_t last = std::min<size_t>(searchLimit, head->size() >= 2 ? head->size() - 2 : 0);
    for (size_t offset = 0; offset < last; ++offset)
        if (std::to_integer<int>((*head)[offset]) == 0x60 && basicHeaderAt(*head, offset))
            return uint64_t(offset);
    return fail("not an ARJ archive");
}

// The next header; nothing at the archive's end mark.
Result<std::optional<ArjEntry>> readHeader(ArchiveFile& file)
{
    auto leading = file.readExactly(4);
    if (!leading)
        return fail(leading.error());
    ByteReader in(*leading);
    if (in.u8() != 0x60 || in.u8() != 0xEA)
        return fail("a damaged header");
    const uint16_t size = in.u16le();
    if (size == 0)
        return std::optional<ArjEntry>();
    if (size > largestBasicHeader || size < 30)
        return fail("a damaged header");
    auto body = file.readExactly(size + 4u);
    if (!body)
        return fail(body.error());
    const Bytes basic = Bytes(*body).first(size);
    if (crc32(basic) != ByteReader(Bytes(*body).last(4)).u32le())
        return fail("a header whose CRC differs");
    // Extended headers: a size, its bytes and their CRC, until a size of 0.
    for (;;) {
        auto extendedSize = file.readExactly(2);
        if (!extendedSize)
            return fail(extendedSize.error());
        const uint16_t length = ByteReader(*extendedSize).u16le();
        if (length == 0)
            break;
        if (auto skipped = file.seek(file.position() + length + 4u); !skipped)
            return fail(skipped.error());
    }
    ByteReader fields(basic);
    ArjEntry entry;
    const size_t firstSize = fields.u8();
    fields.skip(3); // versions and host
    entry.flags = fields.u8();
    entry.method = fields.u8();
    entry.type = FileType(fields.u8());
    fields.skip(1);
    entry.dosTime = fields.u32le();
    entry.packedSize = fields.u32le();
    entry.originalSize = fields.u32le();
    entry.crc = fields.u32le();
    if (firstSize > basic.size())
        return fail("a damaged header");
    ByteReader names(basic.subspan(firstSize));
    const Bytes rest = names.rest();
    const auto end = std::find(rest.begin(), rest.end(), std::byte{0});
    entry.name = std::string(asText(rest.first(size_t(end - rest.begin()))));
    return std::optional<ArjEntry>(std::move(entry));
}

Status decodeEntry(PackedInput& packed, const ArjEntry& entry, OutputFile& output, uint32_t& crc)
{
    std::optional<LzHuffmanDecoder> decoder;
    if (entry.method >= 1 && entry.method <= 3)
        decoder.emplace(packed, LzMethod::Huffman, arjShape);
    else if (entry.method == 4)
        decoder.emplace(packed, LzMethod::Fast, arjShape);
    ByteBuffer block(65536);
    uint64_t left = entry.originalSize;
    crc = 0xFFFFFFFFu;
    while (left > 0) {
        const std::span<std::byte> piece
            = std::span(block).first(size_t(std::min<uint64_t>(left, block.size())));
        if (decoder) {
            if (auto decoded = decoder->decode(piece); !decoded)
                return decoded;
        } else if (packed.read(piece) != piece.size()) {
            return fail("the stored data ends early");
        }
        crc = updateCrc32(crc, piece);
        // 7-bit text keeps only the low seven bits of each byte; the CRC counts them whole.
        if (entry.type == FileType::Text)
            for (std::byte& byte : piece)
                byte &= std::byte{0x7F};
        if (auto written = output.write(piece); !written)
            return written;
        left -= piece.size();
    }
    crc = ~crc;
    return ok();
}

// One entry; a failure here is the entry's problem, and the walk goes on.
Status extractEntry(ArchiveFile& file, const ArjEntry& entry, const std::string& name,
    const fs::path& folder, Extraction& extraction)
{
    if (entry.type == FileType::Folder) {
        auto made = prepareFolder(folder, name);
        return made ? ok() : fail(made.error());
    }
    if (entry.type != FileType::Binary && entry.type != FileType::Text)
        return ok();
    if (entry.flags & encryptedFlag)
        return fail("the entry is encrypted");
    if (entry.method < 0 || entry.method > 4)
        return fail("the method " + std::to_string(entry.method) + " is not supported");
    auto target = prepareOutput(folder, name, Folders::Keep);
    if (!target)
        return fail(target.error());
    auto output = OutputFile::create(*target);
    if (!output)
        return fail(output.error());
    PackedInput packed(file, entry.packedSize);
    uint32_t crc = 0;
    if (auto decoded = decodeEntry(packed, entry, *output, crc); !decoded)
        return decoded;
    if (auto committed = output->commit(); !committed)
        return committed;
    setDosTime(*target, entry.dosTime);
    extraction.files.push_back(*target);
    if (crc != entry.crc)
        return fail("the data's CRC differs (the file is kept)");
    return ok();
}

} // namespace

Result<Extraction> unARJ_extract(const fs::path& archive, const fs::path& destination)
{
    auto folder = makeExtractionFolder(archive, destination);
    if (!folder)
        return fail(folder.error());
    auto file = ArchiveFile::open(archive);
    if (!file)
        return fail(file.error());
    const std::string where = archive.filename().string();
    auto start = findMainHeader(*file);
    if (!start)
        return failIn(where, start.error());
    if (auto moved = file->seek(*start); !moved)
        return fail(moved.error());
    if (auto main = readHeader(*file); !main)
        return failIn(where, main.error());
    Extraction extraction;
    extraction.folder = *folder;
    for (;;) {
        auto header = readHeader(*file);
        if (!header)
            return failIn(where, header.error());
        if (!header->has_value())
            break;
        const ArjEntry& entry = **header;
        const uint64_t dataStart = file->position();
        if (dataStart + entry.packedSize > file->size())
            return failIn(where, Error{"the archive ends early"});
        const std::string name = decodeEntryName(entry.name);
        if (auto done = extractEntry(*file, entry, name, *folder, extraction); !done)
            extraction.problems.push_back(name + ": " + done.message());
        if (auto moved = file->seek(dataStart + entry.packedSize); !moved)
            return fail(moved.error());
    }
    return extraction;
}

} // namespace zel::archive
