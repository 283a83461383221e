// The screen capture: its settings dialog (" Zelmorand - 截图") and the command that waits for the
// hot key, captures and puts the picture in the viewer, on the clipboard or into a file.
#pragma once

#include "core/settings/CaptureOptions.h"
#include "widgets/FormDialog.h"

#include <QImage>

#include <filesystem>
#include <functional>

class QComboBox;

namespace zel::publish {

// The file types of a picture saved to disk, by the stored index.
struct CaptureFormat
{
    const char* label;
    const char* extension;
    const char* coder; // empty: our own PDF writer
};
const std::vector<CaptureFormat>& captureFormats();

class CaptureSettingsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    CaptureSettingsDialog(core::CaptureOptions& options, QWidget* parent);
    // The window chosen by its title when OK was pressed, 0 for none.
    unsigned long chosenWindow() const { return chosen_; }

protected:
    void stored() override;

private:
    core::CaptureOptions& options_;
    QComboBox* windows_ = nullptr;
    unsigned long chosen_ = 0;
    void fillWindows();
};

// Writes a captured picture as the options say into their folder; the file written.
Result<std::filesystem::path> saveCapture(
    const QImage& picture, const core::CaptureOptions& options);

// Shows the dialog; on OK keeps the choices through `save`, waits for the hot key (the window
// `owner` out of the way), captures and delivers the picture. `openInViewer` opens a file or
// "CLIPBOARD|title" in the viewer.
void runCapture(QWidget* owner, core::CaptureOptions& options,
    const std::function<Status(const core::CaptureOptions&)>& save,
    std::function<void(const std::filesystem::path&)> openInViewer);

} // namespace zel::publish
