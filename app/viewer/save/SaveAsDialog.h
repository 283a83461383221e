// "另存为...": a name, a folder and one of the formats that this build writes. It asks before it
// replaces a file, writes beside the target and reports a failed write, staying open for another
// try.
#pragma once

#include <QDialog>
#include <QImage>

#include <filesystem>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zel::viewer {

class SaveAsDialog : public QDialog
{
    Q_OBJECT
public:
    SaveAsDialog(
        const QImage& picture, const QString& name, const QString& folder, QWidget* parent);

    void accept() override;
    // What was written, after OK.
    const std::filesystem::path& written() const { return written_; }
    const std::string& writtenCoder() const { return coder_; }
    bool rememberFolder() const;
    QString folder() const;

    // The row chosen at the last save of this run.
    static int lastRow;

private:
    const QImage& picture_;
    QLineEdit* name_;
    QLineEdit* folder_;
    QComboBox* format_;
    QCheckBox* remember_;
    std::filesystem::path written_;
    std::string coder_;
};

} // namespace zel::viewer
