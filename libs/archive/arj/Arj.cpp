/*
 * Finds the main header of an ARJ archive, which may sit behind a program, then walks the entry
 * headers and writes each entry's data to a file. An entry's packed bytes follow its header, so
 * the walk seeks past them whether or not the entry was extracted. An entry cut across volumes is
 * joined by opening the following volumes in turn, and the walk then continues in the last of
 * them. A failure inside one entry becomes a problem in the result, while a damaged header ends
 * the extraction.
 */
#include "archive/arj/Arj.h"

#include "archive/shared/ArchiveInput.h"
#include "archive/shared/Checksum.h"
#include "archive/shared/LzHuffman.h"
#include "base/ByteReader.h"
#include "base/Text.h"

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
// The entry goes on in the next volume; it began in an earlier one.
constexpr int continuesInNextFlag = 0x04;
constexpr int continuesFromPreviousFlag = 0x08;

// The systems whose ARJ stores the modification time as seconds since 1970 (Unix and NeXT); the
// others store an MS-DOS date and time.
constexpr int unixHost = 2;
constexpr int nextHost = 8;

struct ArjEntry
{
    int host = 0;
    int flags = 0;
    int method = 0;
    FileType type = FileType::Binary;
    uint32_t dosTime = 0;
    uint32_t packedSize = 0;
    uint32_t originalSize = 0;
    // Covers the unpacked bytes that this header describes: for an entry cut across volumes, one
    // piece and not the whole file.
    uint32_t crc = 0;
    // Where in the whole file a piece that continues an entry of an earlier volume begins.
    uint32_t piecePosition = 0;
    // Still undecoded: run passes it through decodeEntryName, while writeLaterPieces compares it
    // as stored.
    std::string name;
};

// Tells whether a whole header starts at `offset`: two marker bytes, a 16-bit size, that many
// bytes and their CRC-32. Data that runs out midway gives false, through in.ok().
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
    // The marker's first byte is compared here so that a reader is built only at likely places.
    // The marker can turn up by chance in program code, which is why the CRC has to match as well.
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
    // The fixed fields take 30 bytes (8 single bytes, four 32-bit values and 6 more), so a shorter
    // header could not fill them.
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
    fields.skip(2); // versions
    entry.host = fields.u8();
    entry.flags = fields.u8();
    entry.method = fields.u8();
    entry.type = FileType(fields.u8());
    fields.skip(1);
    entry.dosTime = fields.u32le();
    entry.packedSize = fields.u32le();
    entry.originalSize = fields.u32le();
    entry.crc = fields.u32le();
    fields.skip(6); // the name's own start, the access mode and the host's data
    // The first part's size tells whether this optional field exists: the 30 fixed bytes plus its
    // 4 make 34. With a smaller size the position stays 0.
    if (firstSize >= 34)
        entry.piecePosition = fields.u32le();
    // Checked before the subspan, which must not start past the end. The name begins there and
    // runs to a zero byte, or to the header's end if there is none.
    if (firstSize > basic.size())
        return fail("a damaged header");
    ByteReader names(basic.subspan(firstSize));
    const Bytes rest = names.rest();
    const auto end = std::find(rest.begin(), rest.end(), std::byte{0});
    entry.name = std::string(asText(rest.first(size_t(end - rest.begin()))));
    return std::optional<ArjEntry>(std::move(entry));
}

// Unpacks exactly entry.originalSize bytes in pieces of up to 65536 and hands back their CRC-32.
// Any method outside 1 to 4 is copied as stored, so writePiece has to turn away unknown methods
// first. For 150000 bytes the pieces are 65536, 65536 and 18928.
Status decodeEntry(PackedInput& packed, const ArjEntry& entry, OutputFile& output, uint32_t& crc)
{
    std::optional<LzHuffmanDecoder> decoder;
    if (entry.method >= 1 && entry.method <= 3)
        decoder.emplace(packed, LzMethod::Huffman, arjShape);
    else if (entry.method == 4)
        decoder.emplace(packed, LzMethod::Fast, arjShape);
    ByteBuffer block(65536);
    uint64_t left = entry.originalSize;
    // The CRC starts with all bits set and is inverted after the last piece; an entry of no bytes
    // therefore gives 0.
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

void setTime(const fs::path& file, const ArjEntry& entry)
{
    if (entry.host == unixHost || entry.host == nextHost)
        setUnixTime(file, entry.dosTime);
    else
        setDosTime(file, entry.dosTime);
}

// The next volume's name: .arj, .a01 ... .a99, .100, .101 ...
fs::path nextVolumeName(const fs::path& current)
{
    const std::string name = current.filename().string();
    if (name.size() < 4 || name[name.size() - 4] != '.')
        return {};
    const std::string last = asciiLower(name.substr(name.size() - 3));
    const auto digit = [](char letter) { return letter >= '0' && letter <= '9'; };
    // `number` is that of the volume to come, not the current one: "arj" gives 1 and so .a01,
    // "a09" gives 9 + 1 = 10 and .a10, "a99" gives 100 and .100.
    int number = 0;
    if (last == "arj")
        number = 1;
    else if (digit(last[1]) && digit(last[2]) && (last[0] == 'a' || digit(last[0])))
        number = (digit(last[0]) ? (last[0] - '0') * 100 : 0) + (last[1] - '0') * 10
            + (last[2] - '0') + 1;
    else
        return {};
    if (number > 999)
        return {};
    // Adding 1000 and dropping the first digit pads to three places: 7 becomes 1007, then "007".
    // Below 100 an "a" replaces the leading zero, giving "a07".
    const std::string digits = std::to_string(1000 + number).substr(1);
    const std::string suffix = number < 100 ? "a" + digits.substr(1) : digits;
    return current.parent_path() / (name.substr(0, name.size() - 3) + suffix);
}

// A name found beside `wanted` without regard to case.
std::optional<fs::path> findIgnoringCase(const fs::path& wanted)
{
    std::error_code error;
    if (wanted.empty())
        return std::nullopt;
    if (fs::exists(wanted, error))
        return wanted;
    const fs::path folder = wanted.parent_path().empty() ? fs::path(".") : wanted.parent_path();
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (equalsIgnoringCase(entry.path().filename().string(), wanted.filename().string()))
            return entry.path();
    return std::nullopt;
}

// Walks the headers of an archive and of the volumes that its entries go on in.
class ArjReader
{
public:
    explicit ArjReader(ArchiveFile file)
        : file_(std::move(file))
    {
    }

    // Each round reads one header, extracts its entry and seeks to the following header. Success
    // comes only at the end mark; data said to reach past the file's end fails the whole run,
    // since no header can follow it.
    Status run(const fs::path& folder, Extraction& extraction)
    {
        if (auto opened = openMainHeader(file_); !opened)
            return opened;
        for (;;) {
            auto header = readHeader(file_);
            if (!header)
                return fail(header.error());
            if (!header->has_value())
                return ok();
            const ArjEntry& entry = **header;
            const uint64_t dataStart = file_.position();
            if (dataStart + entry.packedSize > file_.size())
                return fail("the archive ends early");
            const std::string name = decodeEntryName(entry.name);
            if (auto done = extractEntry(entry, name, folder, extraction); !done)
                extraction.problems.push_back(name + ": " + done.message());
            // extractEntry may have replaced file_, and dataStart counts in the old volume. It is
            // used only when resumeAt_ is empty, which means that file_ is still the same.
            const uint64_t next = resumeAt_.value_or(dataStart + entry.packedSize);
            resumeAt_.reset();
            if (auto moved = file_.seek(next); !moved)
                return moved;
        }
    }

private:
    static Status openMainHeader(ArchiveFile& file)
    {
        auto start = findMainHeader(file);
        if (!start)
            return fail(start.error());
        if (auto moved = file.seek(*start); !moved)
            return moved;
        auto main = readHeader(file);
        return main ? ok() : fail(main.error());
    }

    // One entry; a failure here is the entry's problem, and the walk goes on.
    Status extractEntry(const ArjEntry& entry, const std::string& name, const fs::path& folder,
        Extraction& extraction)
    {
        // writeLaterPieces consumes continuing pieces itself, so one met here belongs to an entry
        // whose start this walk did not see.
        if (entry.flags & continuesFromPreviousFlag)
            return fail("the entry begins in an earlier volume, which was not read; nothing of it "
                        "is kept");
        if (entry.type == FileType::Folder) {
            auto made = prepareFolder(folder, name);
            return made ? ok() : fail(made.error());
        }
        // Comments, volume labels and unknown types produce no file and no problem; run still
        // steps over their data.
        if (entry.type != FileType::Binary && entry.type != FileType::Text)
            return ok();
        auto target = prepareOutput(folder, name, Folders::Keep);
        if (!target)
            return fail(target.error());
        auto output = OutputFile::create(*target);
        if (!output)
            return fail(output.error());
        bool crcDiffers = false;
        if (auto written = writePiece(file_, entry, *output, crcDiffers); !written)
            return written;
        if (entry.flags & continuesInNextFlag)
            if (auto continued = writeLaterPieces(entry, *output, crcDiffers); !continued)
                return continued;
        // Reached after every piece has been written, even when a CRC differs; an error before
        // this point returns without a commit.
        if (auto committed = output->commit(); !committed)
            return committed;
        setTime(*target, entry);
        extraction.files.push_back(*target);
        // By now the file is in extraction.files, and this failure makes run add it to the
        // problems too.
        if (crcDiffers)
            return fail("the data's CRC differs (the file is kept)");
        return ok();
    }

    // The data of one header: the whole entry, or its piece in one volume.
    static Status writePiece(
        ArchiveFile& file, const ArjEntry& piece, OutputFile& output, bool& crcDiffers)
    {
        if (piece.flags & encryptedFlag)
            return fail("the entry is encrypted");
        if (piece.method < 0 || piece.method > 4)
            return fail("the method " + std::to_string(piece.method) + " is not supported");
        PackedInput packed(file, piece.packedSize);
        uint32_t crc = 0;
        if (auto decoded = decodeEntry(packed, piece, output, crc); !decoded)
            return decoded;
        // Only ever turns true: one bad piece marks the entire file, and a good later piece must
        // not clear it.
        crcDiffers = crcDiffers || crc != piece.crc;
        return ok();
    }

    // The pieces in the volumes that follow, each one continuing where the last one ended; the
    // headers then go on in the last of them, behind its piece.
    Status writeLaterPieces(const ArjEntry& first, OutputFile& output, bool& crcDiffers)
    {
        // Counts the original bytes written so far, which the next piece must name as its start.
        // After a first piece of 1000 bytes the second must say 1000; if that one holds 400, a
        // third must say 1400.
        uint64_t written = first.originalSize;
        fs::path path = file_.path();
        bool goesOn = true;
        std::optional<ArchiveFile> volume;
        uint64_t resume = 0;
        while (goesOn) {
            const auto next = findIgnoringCase(nextVolumeName(path));
            if (!next)
                return fail("the entry goes on in the volume "
                    + nextVolumeName(path).filename().string()
                    + ", which is missing; nothing of it is kept");
            path = *next;
            const std::string where = path.filename().string() + ": ";
            auto opened = ArchiveFile::open(path);
            if (!opened)
                return fail(opened.error());
            if (auto main = openMainHeader(*opened); !main)
                return fail(where + main.message());
            auto header = readHeader(*opened);
            if (!header)
                return fail(where + header.message());
            // Flag, name and position all have to agree, which keeps a volume of another archive
            // with a fitting file name from being appended to the output.
            if (!header->has_value() || !((**header).flags & continuesFromPreviousFlag)
                || (**header).name != first.name || (**header).piecePosition != written)
                return fail(where + "the volume does not continue the entry");
            const ArjEntry& piece = **header;
            const uint64_t dataStart = opened->position();
            if (dataStart + piece.packedSize > opened->size())
                return fail(where + "the volume ends early");
            if (auto done = writePiece(*opened, piece, output, crcDiffers); !done)
                return fail(where + done.message());
            written += piece.originalSize;
            goesOn = (piece.flags & continuesInNextFlag) != 0;
            volume = std::move(*opened);
            resume = dataStart + piece.packedSize;
        }
        // The loop has run at least once, so `volume` is set. After a failure further up, file_
        // and resumeAt_ are untouched, and run goes on in the volume where the entry began, behind
        // that entry's data.
        file_ = std::move(*volume);
        resumeAt_ = resume;
        return ok();
    }

    ArchiveFile file_;
    std::optional<uint64_t> resumeAt_;
};

} // namespace

Result<Extraction> unARJ_extract(const fs::path& archive, const fs::path& destination)
{
    auto folder = makeExtractionFolder(archive, destination);
    if (!folder)
        return fail(folder.error());
    auto file = ArchiveFile::open(archive);
    if (!file)
        return fail(file.error());
    Extraction extraction;
    extraction.folder = *folder;
    ArjReader reader(std::move(*file));
    if (auto done = reader.run(*folder, extraction); !done)
        return failIn(archive.filename().string(), done.error());
    return extraction;
}

} // namespace zel::archive
