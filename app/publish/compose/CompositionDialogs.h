// The dialogs of the compositions: panorama (" 全景"), morph (" 渐变") and animated logo
// (" 动画 IE Logo"). Each does its work when OK is pressed.
#pragma once

#include "widgets/FormDialog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::publish {

namespace fs = std::filesystem;

// Makes the panorama of `files` into a new JPEG of `workFolder`; its path, or empty when the
// user cancelled or it failed (after saying why).
fs::path runPanoramaDialog(
    QWidget* owner, const std::vector<fs::path>& files, const fs::path& workFolder);

// `chosen` are the entries chosen in the file list; `targetFolder` the image target folder.
void runMorphDialog(
    QWidget* owner, const std::vector<fs::path>& chosen, const fs::path& targetFolder);
void runLogoDialog(
    QWidget* owner, const std::vector<fs::path>& chosen, const fs::path& targetFolder);

class MorphDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    struct Values
    {
        std::string folder;
        std::string name;
        std::string first;
        std::string second;
        int sourceIsSecond = 0; // which of the two pictures the morph starts from
        int between = 10;
        int format = 0;
        bool keepFrames = false;
    };
    MorphDialog(Values& values, const fs::path& framesFolder, QWidget* parent);

protected:
    void stored() override;

private:
    Values& values_;
    fs::path framesFolder_;
};

class LogoDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    struct Values
    {
        std::string folder;
        std::string name;
        std::string first;
        std::string second;
        int swapped = 0;
    };
    LogoDialog(Values& values, QWidget* parent);

protected:
    void stored() override;

private:
    Values& values_;
};

} // namespace zel::publish
