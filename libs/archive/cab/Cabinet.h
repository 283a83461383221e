// Reading cabinet files: the header, folder and file tables of one cabinet, and the uncompressed
// bytes of a folder, block by block, followed into the next cabinets of a set.
#pragma once

#include "archive/shared/ArchiveInput.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zel::archive::cab {

namespace fs = std::filesystem;

enum class Compression
{
    None = 0,
    Mszip = 1,
    Quantum = 2,
    Lzx = 3
};

struct CabFolder
{
    uint32_t firstBlock = 0;
    uint16_t blockCount = 0;
    uint16_t compression = 0; // the method in the low four bits, the window's bits in bits 8 to 12
};

// Folder numbers of entries that run across cabinets.
constexpr uint16_t continuedFromPrevious = 0xFFFD;
constexpr uint16_t continuedToNext = 0xFFFE;
constexpr uint16_t continuedBothWays = 0xFFFF;

struct CabFile
{
    uint32_t size = 0;
    uint32_t offset = 0; // in the folder's uncompressed bytes
    uint16_t folder = 0;
    uint16_t date = 0;
    uint16_t time = 0;
    uint16_t attributes = 0;
    std::string name; // as stored
};

struct Cabinet
{
    fs::path path;
    uint16_t flags = 0;
    uint16_t setId = 0;
    uint16_t index = 0;
    uint8_t folderReserve = 0;
    uint8_t dataReserve = 0;
    std::string nextName;
    std::vector<CabFolder> folders;
    std::vector<CabFile> files;

    bool hasNext() const { return (flags & 0x0002) != 0; }
};

Result<Cabinet> readCabinet(const fs::path& path);

// The next cabinet of a set: its name, a bare file name, is looked for beside `current` without
// regard to case.
Result<fs::path> findNextCabinet(const Cabinet& current);

// The uncompressed bytes of one folder in order.
class FolderReader
{
public:
    static Result<FolderReader> open(const Cabinet& cabinet, size_t folder);
    FolderReader(FolderReader&&) noexcept;
    ~FolderReader();

    // Exactly `into.size()` further bytes of the folder.
    Status read(std::span<std::byte> into);
    Status skip(uint64_t count);
    uint64_t position() const { return position_; }

private:
    struct State;
    explicit FolderReader(std::unique_ptr<State> state);
    Status nextBlock();

    std::unique_ptr<State> state_;
    uint64_t position_ = 0;
};

} // namespace zel::archive::cab
