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
};

// A data block of a cabinet: the coded bytes and how many they unpack to.
struct CabBlock
{
    ByteBuffer packed;
    unsigned size = 0;
};

// A cabinet whose one folder, coded as `compression` (the folder's type word), holds one file
// `name` of `size` bytes in `blocks`: what the tests' own encoders write.
ByteBuffer oneFileCab(const std::string& name, uint32_t size, unsigned compression,
    const std::vector<CabBlock>& blocks);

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
