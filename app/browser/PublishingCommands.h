// The main window's publishing commands of pictures: the slide show, the HTA slide page and the
// web album.
#pragma once

#include <filesystem>

namespace zel::core {
struct Settings;
}

namespace zel::browser {

class MainWindow;

void connectPublishingCommands(
    MainWindow& window, core::Settings& settings, const std::filesystem::path& workFolder);

// Opens the slide-show editor on a ".dia" file, whatever the category.
void openSlideShowFile(
    MainWindow& window, core::Settings& settings, const std::filesystem::path& file);

} // namespace zel::browser
