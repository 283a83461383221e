// The user's own folders as the desktop names them: pictures, music and videos from
// $XDG_CONFIG_HOME/user-dirs.dirs, the home folder's "Pictures", "Music" and "Videos" otherwise.
#pragma once

#include <filesystem>

namespace zel::core {

enum class UserFolder
{
    Pictures,
    Music,
    Videos
};

std::filesystem::path homeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::filesystem::path configurationHome();
std::filesystem::path userFolder(UserFolder folder);

// A folder to write into: one of the user's own folders above, as the settings name them by
// default, is made when it is missing; any other folder is given back as it is, made or not.
std::filesystem::path preparedFolder(const std::filesystem::path& folder);

// Where a file chooser opens: the folder when it is there, else the home folder.
std::filesystem::path chooserStart(const std::filesystem::path& folder);

} // namespace zel::core
