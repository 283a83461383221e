// Catalogues: named lists of files from any folders, one profile file "NAME.cat" each in the
// user's documents folder, section "FILES", keys "0" to "499". A removed entry becomes a single
// blank and a new one takes the lowest free key, so entries never move.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::browser {

inline constexpr int catalogueCapacity = 500;

// The folder that holds the catalogues: the desktop's documents folder.
std::filesystem::path cataloguesFolder();
std::filesystem::path catalogueFile(const std::filesystem::path& folder, const std::string& name);
// The catalogues' names, sorted.
std::vector<std::string> listCatalogues(const std::filesystem::path& folder);

// The files of a catalogue in key order, free keys skipped.
std::vector<std::filesystem::path> readCatalogue(const std::filesystem::path& catalogue);
// Whether the catalogue lists this very file.
bool catalogueHolds(const std::filesystem::path& catalogue, const std::filesystem::path& file);
// Puts the file at the lowest free key; a full catalogue refuses it.
Status addToCatalogue(const std::filesystem::path& catalogue, const std::filesystem::path& file);
Status removeFromCatalogue(
    const std::filesystem::path& catalogue, const std::filesystem::path& file);

// A new, empty catalogue; an existing one is never emptied.
Status createCatalogue(const std::filesystem::path& folder, const std::string& name);
Status renameCatalogue(
    const std::filesystem::path& folder, const std::string& from, const std::string& to);
Status deleteCatalogue(const std::filesystem::path& folder, const std::string& name);

} // namespace zel::browser
