// "另存为...": a name, a folder and one of the formats that this build writes. It asks before it
// replaces a file, writes beside the target and reports a failed write, staying open for another
// try.
#pragma once

#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"
#include "viewer/document/Document.h"

#include <QDialog>
#include <QImage>

#include <filesystem>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zel::viewer {

class SaveAsDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens the options dialog of a format; true after OK.
    using OpenOptions = std::function<bool(core::OptionsDialog which, QWidget* parent)>;

    SaveAsDialog(
        const QImage& picture, const QString& name, const QString& folder, QWidget* parent);

    // Writes with the options in `settings`; with `open` the options button opens the options of
    // the chosen format, those that a conversion to it uses.
    void useSettings(const core::Settings& settings, OpenOptions open);
    // The metadata of the picture's file, written with it where the format keeps it.
    void useMetadata(Metadata metadata) { metadata_ = std::move(metadata); }

    void accept() override;
    // What was written, after OK.
    const std::filesystem::path& written() const { return written_; }
    const std::string& writtenCoder() const { return coder_; }
    bool rememberFolder() const;
    QString folder() const;

    // The row chosen at the last save of this run.
    static int lastRow;

private:
    void updateOptionsButton();

    const QImage& picture_;
    QLineEdit* name_;
    QLineEdit* folder_;
    QComboBox* format_;
    QCheckBox* remember_;
    QPushButton* options_;
    const core::Settings* settings_ = nullptr;
    OpenOptions openOptions_;
    Metadata metadata_;
    std::filesystem::path written_;
    std::string coder_;
};

} // namespace zel::viewer
