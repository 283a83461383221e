// The album list that the web album pages are built from: the selection's pictures with their
// dates, sizes and byte counts, in a profile file. Only GIF, JPEG, PNG and BMP files are listed;
// a picture that cannot be read is left out and the later ones keep consecutive numbers.
#pragma once

#include "base/Result.h"
#include "core/settings/HtmlOptions.h"
#include "documents/html/AlbumPages.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zel::publish {

struct AlbumListOutcome
{
    int pictures = 0;
    // Pictures that could not be read, each with the reason.
    std::vector<std::pair<std::filesystem::path, Error>> leftOut;
};

bool isAlbumPicture(const std::filesystem::path& path);

// "month/day/year  hour:minute" of the file's last change, in local time.
std::string albumDate(const std::filesystem::path& path);

// `progress` is told how many rows of how many are read; returning false stops without a list.
Result<AlbumListOutcome> writeAlbumList(const std::vector<std::filesystem::path>& rows,
    const std::filesystem::path& listPath,
    const std::function<bool(int done, int count)>& progress = {});

html::WebAlbumSettings albumSettingsFrom(const core::HtmlOptions& options);

} // namespace zel::publish
