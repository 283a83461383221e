// The web-effects dialog of the viewer: the effect, its pictures (a file, or the viewer's picture
// saved as GIF), the zoom factor, the page's path and its line ends.
#pragma once

#include "publish/webeffects/WebEffectPages.h"
#include "widgets/FormDialog.h"

#include <QImage>

#include <filesystem>
#include <string>

namespace zel::publish {

// What the dialog edits; the effect chosen is kept for the next opening.
struct WebEffectChoices
{
    int effect = 0; // WebEffect
    int useCurrent = 1;
    std::string first;
    std::string over;
    int factor = 2;
    std::string page;
    int lineEnd = 0; // LineEnd
    int openAfter = 0;
};

class WebEffectsDialog : public widgets::FormDialog
{
    Q_OBJECT

public:
    // `current` is the viewer's picture and `currentFile` its file (may be empty); `gifFolder`
    // receives the GIF made of it.
    WebEffectsDialog(WebEffectChoices& choices, const QImage& current,
        const std::filesystem::path& currentFile, const std::filesystem::path& gifFolder,
        QWidget* parent);

    // The page written by the last OK.
    const std::filesystem::path& written() const { return written_; }

    void accept() override;

private:
    WebEffectChoices& choices_;
    QImage current_;
    std::filesystem::path currentFile_;
    std::filesystem::path gifFolder_;
    std::filesystem::path written_;
};

// Writes `picture` as a GIF named after `file` into `folder`, under a free name.
Result<std::filesystem::path> saveAsGif(
    const QImage& picture, const std::filesystem::path& file, const std::filesystem::path& folder);

void openWebEffects(const QImage& current, const std::filesystem::path& currentFile,
    const std::filesystem::path& gifFolder, QWidget* parent);

} // namespace zel::publish
