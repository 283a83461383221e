// Helpers of the archive tests: what a judge extracts, and the files of a folder.
#pragma once

#include "base/Bytes.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zel::test {

// Every regular file below `folder`, by its path relative to it.
std::map<std::string, ByteBuffer> filesBelow(const std::filesystem::path& folder);

// What a judge program extracts from `archive`: "bsdtar" or "7zz".
std::map<std::string, ByteBuffer> judgeExtracts(
    const std::string& program, const std::filesystem::path& archive);

// Packs `names` (relative to `folder`) into `cabinet` with gcab, MSZIP-compressed or stored.
void gcabPack(const std::filesystem::path& cabinet, const std::filesystem::path& folder,
    const std::vector<std::string>& names, bool compressed);

// The names of all entries of a folder tree, files and folders, and links.
std::vector<std::string> everythingBelow(const std::filesystem::path& folder);

} // namespace zel::test
