/*
 * Unpacks an ACE archive, header by header, into a folder. unACE_extract makes the folder and
 * opens the archive; AceReader then finds the main header and walks the headers behind it, seeking
 * from the end of one entry's data to the next header. An entry's bytes go from PackedInput,
 * directly or through the LZ77 decoder, into an output file that is committed only when the CRC
 * agrees. When an entry runs on into further volumes, the last of them takes the place of file_
 * and the walk goes on there.
 */
#include "archive/ace/Ace.h"

#include "archive/ace/AceLz77.h"
#include "archive/shared/ArchiveInput.h"
#include "archive/shared/Checksum.h"
#include "base/ByteReader.h"
#include "base/Text.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zel::archive {

namespace {

constexpr size_t searchLimit = 65536;
constexpr std::string_view signature = "**ACE**";

enum class HeaderType
{
    Main = 0,
    File = 1
};

// File header flags.
constexpr uint16_t hasDataFlag = 0x0001;
constexpr uint16_t continuesFromPreviousFlag = 0x1000;
constexpr uint16_t continuesInNextFlag = 0x2000;
constexpr uint16_t encryptedFlag = 0x4000;
// Main header flags.
constexpr uint16_t solidFlag = 0x8000;

constexpr uint32_t folderAttribute = 0x10;

enum class Method
{
    Stored = 0,
    Lz77 = 1
};

struct Header
{
    HeaderType type = HeaderType::Main;
    uint16_t flags = 0;
    uint32_t packedSize = 0;
    uint32_t originalSize = 0;
    uint32_t time = 0;
    uint32_t attributes = 0;
    uint32_t crc = 0;
    int method = 0;
    int dictionaryBits = 0;
    std::string name;
};

// One header: CRC-16 (the low half of the CRC-32 register over the body), size, body.
Result<std::optional<Header>> readHeader(ArchiveFile& file)
{
    // The end of the file is no failure here: the empty optional tells run() that the entries are
    // done.
    if (file.position() >= file.size())
        return std::optional<Header>();
    auto leading = file.readExactly(4);
    if (!leading)
        return fail("a damaged header");
    ByteReader in(*leading);
    const uint16_t stored = in.u16le();
    const uint16_t size = in.u16le();
    auto body = file.readExactly(size);
    // Type and flags alone take three bytes, so a shorter body cannot be a header.
    if (!body || size < 3)
        return fail("a damaged header");
    if (uint16_t(updateCrc32(0xFFFFFFFFu, *body)) != stored)
        return fail("a header whose CRC differs");
    ByteReader fields(*body);
    Header header;
    header.type = HeaderType(fields.u8());
    header.flags = fields.u16le();
    if (header.type != HeaderType::File) {
        // The size lets the callers step over data behind the header; without the flag it stays 0.
        if (header.flags & hasDataFlag)
            header.packedSize = fields.u32le();
        return std::optional<Header>(std::move(header));
    }
    header.packedSize = fields.u32le();
    header.originalSize = fields.u32le();
    header.time = fields.u32le();
    header.attributes = fields.u32le();
    header.crc = fields.u32le();
    header.method = fields.u8();
    fields.skip(1); // quality
    // Only the low four bits count: 5 gives 15 bits, a 32 KiB dictionary.
    header.dictionaryBits = (fields.u16le() & 0x0F) + 10;
    fields.skip(2);
    const uint16_t nameLength = fields.u16le();
    header.name = std::string(asText(fields.bytes(nameLength)));
    if (!fields.ok())
        return fail("a damaged header");
    return std::optional<Header>(std::move(header));
}

// Finds the main header within the first 64 KiB (a self-extracting program may stand before it)
// and leaves the file behind it.
Result<Header> findMainHeader(ArchiveFile& file)
{
    // Seven bytes more than the limit, so that a signature starting exactly at 65536 is still read
    // whole.
    auto head = file.readExactly(size_t(std::min<uint64_t>(file.size(), searchLimit + 7)));
    if (!head)
        return fail(head.error());
    const std::string_view text = asText(*head);
    // The signature follows CRC, size, type and flags, 2 + 2 + 1 + 2 = 7 bytes into the header, so
    // the search begins at 7 and the seek to at - 7 cannot fall below zero. The same text may also
    // occur inside a program that stands in front, so a match whose header fails its checks is
    // passed over and the search goes on one byte later.
    for (size_t at = text.find(signature, 7); at != std::string_view::npos && at <= searchLimit;
         at = text.find(signature, at + 1)) {
        if (auto moved = file.seek(at - 7); !moved)
            return fail(moved.error());
        auto header = readHeader(file);
        if (header && header->has_value() && (*header)->type == HeaderType::Main) {
            if (auto skipped = file.seek(file.position() + (*header)->packedSize); !skipped)
                return fail(skipped.error());
            return std::move(**header);
        }
    }
    return fail("not an ACE archive");
}

// The next volume's name: .ace, .c00, .c01 ... .c99, .100, .101 ...
fs::path nextVolumeName(const fs::path& current)
{
    std::string name = current.filename().string();
    // The empty path given for a name that fits no pattern matches no file in findIgnoringCase, so
    // the volume is then reported as missing.
    if (name.size() < 3)
        return {};
    std::string last = asciiLower(name.substr(name.size() - 3));
    int number = 0;
    // The number is that of the volume to come: .ace gives 0 and so .c00, and .c00 gives 1. In
    // .c99 the letter counts as 0, so 99 + 1 = 100 is written .100. After .999 the number wraps to
    // 0.
    if (last == "ace")
        number = 0;
    else if (std::isdigit(static_cast<unsigned char>(last[1]))
        && std::isdigit(static_cast<unsigned char>(last[2])))
        number = (std::isdigit(static_cast<unsigned char>(last[0])) ? (last[0] - '0') * 100 : 0)
            + (last[1] - '0') * 10 + (last[2] - '0') + 1;
    else
        return {};
    number %= 1000;
    // Adding 1000 and dropping the first digit pads with zeros: 7 becomes 1007, then 007, and the
    // suffix is c07.
    const std::string digits = std::to_string(1000 + number).substr(1);
    const std::string suffix = number < 100 ? "c" + digits.substr(1) : digits;
    return current.parent_path() / (name.substr(0, name.size() - 3) + suffix);
}

// A name found beside `wanted` without regard to case.
std::optional<fs::path> findIgnoringCase(const fs::path& wanted)
{
    std::error_code error;
    if (fs::exists(wanted, error))
        return wanted;
    // A bare file name has an empty parent path, which cannot be listed, so the current folder is
    // named instead.
    const fs::path folder = wanted.parent_path().empty() ? fs::path(".") : wanted.parent_path();
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (equalsIgnoringCase(entry.path().filename().string(), wanted.filename().string()))
            return entry.path();
    return std::nullopt;
}

// Walks one archive across its volumes. path_ names the newest volume opened, and may be ahead of
// file_ while an entry is being unpacked, because each next volume's name is derived from it.
class AceReader
{
public:
    explicit AceReader(ArchiveFile file)
        : file_(std::move(file))
        , path_(file_.path())
    {
    }

    Status run(const fs::path& folder, Extraction& extraction)
    {
        auto main = findMainHeader(file_);
        if (!main)
            return fail(main.error());
        solid_ = (main->flags & solidFlag) != 0;
        bool first = true;
        for (;;) {
            auto header = readHeader(file_);
            if (!header)
                return fail(header.error());
            if (!header->has_value())
                return ok();
            const Header& entry = **header;
            const uint64_t dataStart = file_.position();
            if (dataStart + entry.packedSize > file_.size())
                return fail("the archive ends early");
            if (entry.type == HeaderType::File) {
                if (auto done = extractEntry(entry, folder, first, extraction); !done)
                    return done;
                first = false;
            }
            // After an entry that crossed volumes, dataStart belongs to a volume that file_ no
            // longer holds, so resumeAt_ is used instead, for this one step.
            const uint64_t next = resumeAt_.value_or(dataStart + entry.packedSize);
            resumeAt_.reset();
            if (auto moved = file_.seek(std::min(file_.size(), next)); !moved)
                return moved;
        }
    }

private:
    Status extractEntry(
        const Header& entry, const fs::path& folder, bool first, Extraction& extraction)
    {
        const std::string name = decodeEntryName(entry.name);
        if (entry.flags & continuesFromPreviousFlag)
            return ok(); // the rest of an entry that an earlier volume began
        if (entry.flags & encryptedFlag)
            return fail(name + ": the entry is encrypted");
        if (entry.attributes & folderAttribute) {
            auto made = prepareFolder(folder, name);
            return made ? ok() : fail(made.error());
        }
        // Method and dictionary are checked before prepareOutput, so an entry refused here has no
        // output file created for it.
        if (entry.method != int(Method::Stored) && entry.method != int(Method::Lz77))
            return fail(
                name + ": the method " + std::to_string(entry.method) + " is not supported");
        if (entry.method == int(Method::Lz77)
            && entry.dictionaryBits > ace::Lz77Decoder::largestDictionaryBits)
            return fail(name + ": a dictionary larger than 4 MiB");
        auto target = prepareOutput(folder, name, Folders::Keep);
        if (!target)
            return fail(name + ": " + target.message());
        auto output = OutputFile::create(*target);
        if (!output)
            return fail(output.error());
        PackedInput packed(file_, entry.packedSize);
        uint32_t expectedCrc = entry.crc;
        uint16_t flags = entry.flags;
        std::optional<ArchiveFile> volume;
        std::string volumeError;
        // Joins the pieces of a split entry into one stream, so the reading loop below need not
        // know of volumes. Each continuation's header supplies both the flag that says whether
        // another piece follows and the CRC to expect; the value compared at the end is therefore
        // that of the last header read.
        packed.onEnd([&]() -> bool {
            if (!(flags & continuesInNextFlag))
                return false;
            auto next = openNextVolume(volumeError);
            if (!next)
                return false;
            flags = next->second.flags;
            expectedCrc = next->second.crc;
            // The file is moved out of the local result before packed is pointed at it, since
            // packed goes on reading after this callback has returned. A third volume replaces the
            // second here.
            volume.emplace(std::move(next->first));
            packed.continueWith(*volume, next->second.packedSize);
            return true;
        });
        // The first file entry starts with a new window; later ones in a solid archive keep it. A
        // stored entry leaves the decoder untouched.
        if (entry.method == int(Method::Lz77))
            decoder_.start(packed, solid_ && !first);
        ByteBuffer block(65536);
        uint64_t left = entry.originalSize;
        uint32_t crc = 0xFFFFFFFFu;
        while (left > 0) {
            // An entry of 150000 bytes is written as 65536, 65536 and 18928.
            const std::span<std::byte> piece
                = std::span(block).first(size_t(std::min<uint64_t>(left, block.size())));
            if (entry.method == int(Method::Lz77)) {
                if (auto decoded = decoder_.decode(piece); !decoded)
                    return fail(name + ": " + decoded.message() + volumeError);
            } else if (packed.read(piece) != piece.size()) {
                return fail(name + ": the stored data ends early" + volumeError);
            }
            crc = updateCrc32(crc, piece);
            if (auto written = output->write(piece); !written)
                return written;
            left -= piece.size();
        }
        // The register is compared without a final inversion. An entry of no bytes skips the loop,
        // so its header must hold FFFFFFFF.
        if (crc != expectedCrc)
            return fail(name + ": the data's CRC differs");
        if (auto committed = output->commit(); !committed)
            return committed;
        // Set after the commit, when no more writing can renew the file's time.
        setDosTime(*target, entry.time);
        applyDosAttributes(*target, entry.attributes);
        extraction.files.push_back(*target);
        // The position plus what is left of the piece is where the next header starts. It must be
        // worked out before the volume is moved into file_.
        if (volume) {
            // Headers go on in the last volume, behind the entry's last piece.
            resumeAt_ = volume->position() + packed.unread();
            file_ = std::move(*volume);
            path_ = file_.path();
        }
        return ok();
    }

    // The next volume, positioned behind the header of the entry's continuation.
    std::optional<std::pair<ArchiveFile, Header>> openNextVolume(std::string& error)
    {
        const auto path = findIgnoringCase(nextVolumeName(path_));
        if (!path) {
            error = " (the next volume is missing)";
            return std::nullopt;
        }
        auto file = ArchiveFile::open(*path);
        if (!file) {
            error = " (" + file.message() + ")";
            return std::nullopt;
        }
        path_ = *path;
        if (auto main = findMainHeader(*file); !main) {
            error = " (" + path->filename().string() + ": " + main.message() + ")";
            return std::nullopt;
        }
        auto header = readHeader(*file);
        // A file of the right name is not enough: its first header behind the main one must be
        // marked as a continuation.
        if (!header || !header->has_value() || !((*header)->flags & continuesFromPreviousFlag)) {
            error = " (" + path->filename().string() + " does not continue the entry)";
            return std::nullopt;
        }
        return std::pair{std::move(*file), std::move(**header)};
    }

    ArchiveFile file_;
    fs::path path_;
    bool solid_ = false;
    std::optional<uint64_t> resumeAt_;
    ace::Lz77Decoder decoder_;
};

} // namespace

Result<Extraction> unACE_extract(const fs::path& archive, const fs::path& destination)
{
    // The folder is made before the archive is opened, so it exists even when opening fails.
    auto folder = makeExtractionFolder(archive, destination);
    if (!folder)
        return fail(folder.error());
    auto file = ArchiveFile::open(archive);
    if (!file)
        return fail(file.error());
    Extraction extraction;
    extraction.folder = *folder;
    AceReader reader(std::move(*file));
    if (auto done = reader.run(*folder, extraction); !done)
        return failIn(archive.filename().string(), done.error());
    return extraction;
}

} // namespace zel::archive
