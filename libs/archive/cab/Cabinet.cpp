/*
 * Reads a cabinet's tables into memory and gives the unpacked data of one folder as a continuous
 * stream of bytes. A reader loads one data block at a time, checks it, passes it through the
 * folder's codec and hands out pieces of the decoded block. When the blocks of the last folder run
 * out and the set goes on, it switches to the next cabinet but keeps the codec, so the stream does
 * not break there. Reading goes forward only: skipping decodes and discards, and going back takes
 * a new reader.
 */
#include "archive/cab/Cabinet.h"

#include "archive/cab/Codec.h"
#include "base/ByteReader.h"
#include "base/Text.h"

#include <cstring>
#include <optional>

namespace zel::archive::cab {

namespace {

constexpr uint16_t cabinetVersion = 0x0103;
constexpr uint16_t hasPreviousFlag = 0x0001;
constexpr uint16_t hasNextFlag = 0x0002;
constexpr uint16_t hasReserveFlag = 0x0004;

// A text that ends with a zero byte, at most 255 characters.
Result<std::string> readName(ArchiveFile& file)
{
    std::string name;
    std::byte letter{};
    while (file.read({&letter, 1}) == 1) {
        if (letter == std::byte{0})
            return name;
        // Tested after the zero byte, so 255 letters and their end pass, while a 256th letter
        // fails.
        if (name.size() == 255)
            break;
        name += char(letter);
    }
    return fail("a damaged name in the cabinet");
}

// XORs the data in 32-bit words onto `seed`. Up to three bytes left over form one last word with
// the first of them highest, so 01 02 03 counts as 0x010203. The seed lets the sum of one range go
// on over another.
uint32_t checksum(Bytes data, uint32_t seed)
{
    uint32_t sum = seed;
    size_t index = 0;
    for (; index + 4 <= data.size(); index += 4) {
        uint32_t word = 0;
        std::memcpy(&word, data.data() + index, 4);
        sum ^= word;
    }
    uint32_t rest = 0;
    for (; index < data.size(); ++index)
        rest = rest << 8 | std::to_integer<uint32_t>(data[index]);
    return sum ^ rest;
}

Result<std::unique_ptr<BlockCodec>> makeCodec(uint16_t compression)
{
    // The low four bits choose the method and bits 8 to 12 the window: 0x1503 is method 3 with 21
    // window bits. Stored data gets a null codec, which nextBlock tests for.
    const int windowBits = (compression >> 8) & 0x1F;
    switch (Compression(compression & 0x0F)) {
    case Compression::None:
        return std::unique_ptr<BlockCodec>();
    case Compression::Mszip:
        return makeMszip();
    case Compression::Quantum:
        return makeQuantum(windowBits);
    case Compression::Lzx:
        return makeLzx(windowBits);
    }
    return fail("an unknown compression method " + std::to_string(compression & 0x0F));
}

} // namespace

Result<Cabinet> readCabinet(const fs::path& path)
{
    auto file = ArchiveFile::open(path);
    if (!file)
        return fail(file.error());
    auto header = file->readExactly(36);
    if (!header)
        return fail("not a cabinet");
    ByteReader in(*header);
    if (!in.expect("MSCF"))
        return fail("not a cabinet");
    Cabinet cabinet;
    cabinet.path = path;
    in.seek(16);
    const uint32_t filesAt = in.u32le();
    in.skip(4);
    const uint16_t version = uint16_t(in.u8() | in.u8() << 8);
    const uint16_t folderCount = in.u16le();
    const uint16_t fileCount = in.u16le();
    cabinet.flags = in.u16le();
    cabinet.setId = in.u16le();
    cabinet.index = in.u16le();
    if (version != cabinetVersion)
        return fail("a cabinet of version " + std::to_string(version >> 8) + "."
            + std::to_string(version & 0xFF));
    uint16_t headerReserve = 0;
    if (cabinet.flags & hasReserveFlag) {
        auto sizes = file->readExactly(4);
        if (!sizes)
            return fail("not a cabinet");
        ByteReader reserve(*sizes);
        headerReserve = reserve.u16le();
        // This size and the next are kept because each folder record and each block header is
        // longer by that many bytes; the header's own reserve is just skipped.
        cabinet.folderReserve = reserve.u8();
        cabinet.dataReserve = reserve.u8();
        if (auto skipped = file->seek(file->position() + headerReserve); !skipped)
            return fail(skipped.error());
    }
    if (cabinet.flags & hasPreviousFlag) {
        // Neither text is kept, but both must be read, as the next cabinet's names or the folder
        // table follow them directly.
        for (int text = 0; text < 2; ++text)
            if (auto name = readName(*file); !name)
                return fail(name.error());
    }
    if (cabinet.flags & hasNextFlag) {
        auto name = readName(*file);
        auto disk = readName(*file);
        if (!name || !disk)
            return fail("a damaged name in the cabinet");
        cabinet.nextName = *name;
    }
    for (uint16_t index = 0; index < folderCount; ++index) {
        auto record = file->readExactly(8u + cabinet.folderReserve);
        if (!record)
            return fail("a damaged folder table");
        ByteReader folder(*record);
        CabFolder entry;
        entry.firstBlock = folder.u32le();
        entry.blockCount = folder.u16le();
        entry.compression = folder.u16le();
        cabinet.folders.push_back(entry);
    }
    if (auto moved = file->seek(filesAt); !moved)
        return fail("a damaged file table");
    for (uint16_t index = 0; index < fileCount; ++index) {
        auto record = file->readExactly(16);
        if (!record)
            return fail("a damaged file table");
        ByteReader entry(*record);
        CabFile stored;
        stored.size = entry.u32le();
        stored.offset = entry.u32le();
        stored.folder = entry.u16le();
        stored.date = entry.u16le();
        stored.time = entry.u16le();
        stored.attributes = entry.u16le();
        auto name = readName(*file);
        if (!name)
            return fail(name.error());
        stored.name = *name;
        // Values from continuedFromPrevious up are marks for entries shared with neighbouring
        // cabinets, not indices. Any other value can index `folders` after this test.
        if (stored.folder < continuedFromPrevious && stored.folder >= cabinet.folders.size())
            return fail("an entry of a folder that the cabinet does not hold");
        cabinet.files.push_back(std::move(stored));
    }
    return cabinet;
}

Result<fs::path> findNextCabinet(const Cabinet& current)
{
    const std::string& name = current.nextName;
    // The name comes out of the cabinet, so one that could lead out of the cabinet's folder is
    // refused before a path is built from it.
    if (name.empty() || name == "." || name == ".."
        || name.find_first_of("/\\:") != std::string::npos)
        return fail("the next cabinet's name is not a file name: " + name);
    const fs::path folder
        = current.path.parent_path().empty() ? fs::path(".") : current.path.parent_path();
    if (fs::exists(folder / name))
        return folder / name;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (equalsIgnoringCase(entry.path().filename().string(), name))
            return entry.path();
    return fail("the next cabinet is missing: " + name);
}

struct FolderReader::State
{
    // The reader's own copy, replaced when it crosses into the next cabinet.
    Cabinet cabinet;
    std::optional<ArchiveFile> file;
    size_t folder = 0;
    uint32_t blocksLeft = 0;
    uint16_t compression = 0;
    // Null for stored folders. It outlives a change of cabinet, because later blocks may refer
    // back to data from earlier ones.
    std::unique_ptr<BlockCodec> codec;
    // Packed bytes of the current block, gathered from more than one cabinet when the block is
    // split.
    ByteBuffer input;
    ByteBuffer block; // the decoded block
    size_t used = 0; // of block

    // Moves on to the first folder of the next cabinet, where the current folder continues.
    Status enterNextCabinet()
    {
        auto path = findNextCabinet(cabinet);
        if (!path)
            return fail(path.error());
        auto next = readCabinet(*path);
        if (!next)
            return fail(path->filename().string() + ": " + next.message());
        // The index has to rise by one each time, so a chain of names can't lead back to a cabinet
        // already read.
        if (next->setId != cabinet.setId || next->index != cabinet.index + 1)
            return fail("the next cabinet belongs to another set: " + path->filename().string());
        if (next->folderReserve != cabinet.folderReserve || next->dataReserve != cabinet.dataReserve
            || next->folders.empty())
            return fail(
                "the next cabinet does not continue this one: " + path->filename().string());
        cabinet = std::move(*next);
        folder = 0;
        return openFolder();
    }

    Status openFolder()
    {
        auto opened = ArchiveFile::open(cabinet.path);
        if (!opened)
            return fail(opened.error());
        file.emplace(std::move(*opened));
        const CabFolder& record = cabinet.folders[folder];
        blocksLeft = record.blockCount;
        // firstBlock counts from the start of the cabinet file.
        return file->seek(record.firstBlock);
    }

    // One block's data, its checksum checked; `uncompressed` is 0 when it goes on in the next
    // cabinet.
    Status readBlock(uint16_t& uncompressed)
    {
        if (blocksLeft == 0)
            return fail("the folder ends early");
        --blocksLeft;
        auto header = file->readExactly(8u + cabinet.dataReserve);
        if (!header)
            return fail("a damaged data block");
        ByteReader in(*header);
        const uint32_t stored = in.u32le();
        const uint16_t compressed = in.u16le();
        uncompressed = in.u16le();
        // The limit holds for the parts of a split block together, as `input` still has the
        // earlier ones.
        if (input.size() + compressed > largestBlock + 6144 + 4096)
            return fail("a data block too large");
        auto data = file->readExactly(compressed);
        if (!data)
            return fail("a damaged data block");
        // The stored value covers the data and the header from its sizes on, reserve included; the
        // data's sum is the seed for the header's. With a stored 0 the comparison is left out.
        if (stored != 0 && checksum(Bytes(*header).subspan(4), checksum(*data, 0)) != stored)
            return fail("a data block whose checksum differs");
        append(input, *data);
        return ok();
    }
};

FolderReader::FolderReader(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}

// Defaulted here, where State is complete; unique_ptr needs that to delete it.
FolderReader::FolderReader(FolderReader&&) noexcept = default;
FolderReader::~FolderReader() = default;

// `folder` must be below cabinet.folders.size(). The codec is made before the file is opened, so
// an unknown method fails first.
Result<FolderReader> FolderReader::open(const Cabinet& cabinet, size_t folder)
{
    auto state = std::make_unique<State>();
    state->cabinet = cabinet;
    state->folder = folder;
    state->compression = cabinet.folders[folder].compression;
    auto codec = makeCodec(state->compression);
    if (!codec)
        return fail(codec.error());
    state->codec = std::move(*codec);
    if (auto opened = state->openFolder(); !opened)
        return fail(opened.error());
    return FolderReader(std::move(state));
}

Status FolderReader::nextBlock()
{
    State& state = *state_;
    state.input.clear();
    uint16_t uncompressed = 0;
    for (;;) {
        if (state.blocksLeft == 0) {
            // Only the last folder of a cabinet can go on in the next one; running out of blocks
            // in another is an error.
            if (!state.cabinet.hasNext() || state.folder + 1 != state.cabinet.folders.size())
                return fail("the folder ends early");
            if (auto entered = state.enterNextCabinet(); !entered)
                return entered;
        }
        if (auto read = state.readBlock(uncompressed); !read)
            return read;
        // With 3000 packed bytes and a size of 0 here, and 2000 more in the next cabinet, where
        // the real size stands, the loop runs twice and the codec gets all 5000 bytes at once.
        if (uncompressed != 0)
            break;
        // The block is split: its second part opens the next cabinet's first folder.
        state.blocksLeft = 0;
    }
    if (uncompressed > largestBlock)
        return fail("a data block larger than 32768 bytes");
    state.block.resize(uncompressed);
    state.used = 0;
    if (!state.codec) {
        if (state.input.size() != uncompressed)
            return fail("a stored block of the wrong size");
        state.block = state.input;
        return ok();
    }
    return state.codec->decode(state.input, state.block);
}

Status FolderReader::read(std::span<std::byte> into)
{
    State& state = *state_;
    size_t done = 0;
    while (done < into.size()) {
        // Also true before the first read, when both are 0. A successful nextBlock leaves at least
        // one byte to hand out, so the loop makes progress.
        if (state.used == state.block.size()) {
            if (auto next = nextBlock(); !next)
                return next;
            continue;
        }
        const size_t count = std::min(into.size() - done, state.block.size() - state.used);
        std::memcpy(into.data() + done, state.block.data() + state.used, count);
        state.used += count;
        done += count;
    }
    // Moves only when the whole request was met; extractFolder compares this position with the
    // entries' offsets.
    position_ += into.size();
    return ok();
}

Status FolderReader::skip(uint64_t count)
{
    // Earlier blocks can't be jumped over, as the codec may need their data for the later ones; a
    // count of 0 reads nothing.
    ByteBuffer scrap(largestBlock);
    while (count > 0) {
        const size_t piece = size_t(std::min<uint64_t>(count, scrap.size()));
        if (auto read = this->read(std::span(scrap).first(piece)); !read)
            return read;
        count -= piece;
    }
    return ok();
}

} // namespace zel::archive::cab
