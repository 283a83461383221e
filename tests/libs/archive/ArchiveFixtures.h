// Small archives written by the tests, for names and damage that no judge can be asked to make:
// each entry is stored as it is.
#pragma once

#include "base/Bytes.h"

#include <string>
#include <vector>

namespace zel::test {

struct StoredEntry
{
    std::string name;
    std::string data;
    bool badCrc = false; // the stored CRC is off by one
    int method = 0; // ARJ's method number, or LHA's "-lhN-" digit
    int fileType = 0; // ARJ: 1 is 7-bit text
    int host = 0; // ARJ: the system that made it (2 is Unix, whose time is seconds since 1970)
    uint32_t time = 0x21000000; // ARJ: the time field (this one: 1996-08-01 as an MS-DOS date)
    int flags = 0; // ARJ: 0x04 goes on in the next volume, 0x08 began in an earlier one
    uint32_t piecePosition = 0; // ARJ: where a continuing piece begins in the whole file
};

// A file of a cabinet's folder, and a data block: the coded bytes and how many they unpack to.
struct CabFile
{
    std::string name;
    uint32_t size = 0;
};
struct CabBlock
{
    ByteBuffer packed;
    unsigned size = 0;
};

// A cabinet of one folder, coded as `compression` (the folder's type word), that holds `files` one
// after the other in `blocks`: what the tests' own encoders and the stored fixtures write.
ByteBuffer oneFolderCab(
    const std::vector<CabFile>& files, unsigned compression, const std::vector<CabBlock>& blocks);

ByteBuffer storedLha(const std::vector<StoredEntry>& entries);
ByteBuffer storedArj(const std::vector<StoredEntry>& entries);
ByteBuffer storedCab(const std::vector<StoredEntry>& entries);
ByteBuffer storedAce(const std::vector<StoredEntry>& entries);
// Two ACE volumes: `split` cut in the middle across them, then `after` in the second.
std::vector<ByteBuffer> storedAceVolumes(const StoredEntry& split, const StoredEntry& after);

// A set of three stored cabinets "<stem>1.cab" to "<stem>3.cab" (next names written as given by
// `nextNames`): `first` lies in the first cabinet, `spanning` starts there and runs through the
// other two, and `later` (when named) starts in the third; with `splitBlocks` a data block is cut
// at each cabinet boundary.
std::vector<ByteBuffer> storedCabSet(const StoredEntry& first, const StoredEntry& spanning,
    const std::vector<std::string>& nextNames, bool splitBlocks = true,
    const StoredEntry& later = {});

} // namespace zel::test
