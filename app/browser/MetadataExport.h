// The metadata export: the EXIF tags or the IPTC fields of every JPEG file of a folder (and its
// subfolders, when asked) as text reports, one a picture or one for all.
#pragma once

#include "base/Result.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace zel::browser {

enum class MetadataKind
{
    Exif = 1,
    Iptc = 2,
};

struct MetadataExportRequest
{
    MetadataKind kind = MetadataKind::Exif;
    std::filesystem::path folder;
    bool subfolders = false;
    bool singleReport = false;
    QString singleName; // the single report's name, without ".txt"
    std::filesystem::path reportFolder;
};

struct MetadataExportOutcome
{
    int pictures = 0; // JPEG files found
    std::vector<std::filesystem::path> reports; // written
    QStringList failures;
};

// The JPEG files (".jpg", any case) of a folder in name order, then those of its subfolders
// when asked; folder links are not followed.
std::vector<std::filesystem::path> jpegFilesOf(const std::filesystem::path& folder, bool below);

// One picture's block of a report; empty when the picture has nothing of the kind.
std::string metadataBlock(MetadataKind kind, const std::filesystem::path& picture);

// Writes the reports; `step(index, picture)` is told before each picture and stops the export
// when it returns false. Two pictures of one name get reports of different names.
MetadataExportOutcome exportMetadata(const MetadataExportRequest& request,
    const std::function<bool(int, const std::filesystem::path&)>& step = {});

class MetadataExportDialog : public QDialog
{
    Q_OBJECT

public:
    MetadataExportDialog(MetadataKind kind, std::filesystem::path folder,
        std::filesystem::path reportFolder, QWidget* parent = nullptr);
    const MetadataExportOutcome& outcome() const { return outcome_; }

private:
    MetadataKind kind_;
    std::filesystem::path folder_;
    QCheckBox* subfolders_;
    QRadioButton* perPicture_;
    QRadioButton* single_;
    QLineEdit* singleName_;
    QLineEdit* reportFolder_;
    MetadataExportOutcome outcome_;
    void run();
};

} // namespace zel::browser
