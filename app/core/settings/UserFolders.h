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

} // namespace zel::core
