/*
 * Collects the JPEG files of a folder and writes their EXIF tags or IPTC fields as text reports.
 * The dialog's run() checks the input, fills a request and hands it to exportMetadata(), which
 * lists the pictures, turns each into a text block through metadataBlock() and writes the reports.
 * Progress and cancelling pass through the step callback, so the export itself knows nothing of
 * the dialog. A failed write does not end the export: its reason joins the outcome's failures and
 * the next picture follows.
 */
#include "browser/MetadataExport.h"

#include "base/SafeFile.h"
#include "browser/Iptc.h"
#include "imaging/exif/Exif.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace zel::browser {

namespace fs = std::filesystem;

namespace {

struct ExifKey
{
    uint16_t tag;
    const char* name;
};

// The keys of an EXIF report, in their order, with the tag numbers of TIFF 6.0 and EXIF 2.2.
constexpr ExifKey exifKeys[] = {
    {0x0100, "ImageWidth"},
    {0x0101, "ImageLength"},
    {0x0102, "BitsPerSample"},
    {0x0103, "Compression"},
    {0x0106, "PhotometricInterpretation"},
    {0x010A, "FillOrder"},
    {0x010D, "DocumentName"},
    {0x010E, "ImageDescription"},
    {0x010F, "Make"},
    {0x0110, "Model"},
    {0x0111, "StripOffsets"},
    {0x0112, "Orientation"},
    {0x0115, "SamplesPerPixel"},
    {0x0116, "RowsPerStrip"},
    {0x0117, "StripByteCounts"},
    {0x011A, "XResolution"},
    {0x011B, "YResolution"},
    {0x011C, "PlanarConfiguration"},
    {0x0128, "ResolutionUnit"},
    {0x012D, "TransferFunction"},
    {0x0131, "Software"},
    {0x0132, "DateTime"},
    {0x013B, "Artist"},
    {0x013E, "WhitePoint"},
    {0x013F, "PrimaryChromaticities"},
    {0x0156, "TransferRange"},
    {0x0200, "JPEGProc"},
    {0x0201, "JPEGInterchangeFormat"},
    {0x0202, "JPEGInterchangeFormatLength"},
    {0x0211, "YCbCrCoefficients"},
    {0x0212, "YCbCrSubSampling"},
    {0x0213, "YCbCrPositioning"},
    {0x0214, "ReferenceBlackWhite"},
    {0x828D, "CFARepeatPatternDim"},
    {0x828E, "CFAPattern"},
    {0x828F, "BatteryLevel"},
    {0x8298, "Copyright"},
    {0x829A, "ExposureTime"},
    {0x829D, "FNumber"},
    {0x83BB, "IPTC/NAA"},
    {0x8769, "ExifOffset"},
    {0x8773, "InterColorProfile"},
    {0x8822, "ExposureProgram"},
    {0x8824, "SpectralSensitivity"},
    {0x8825, "GPSInfo"},
    {0x8827, "ISOSpeedRatings"},
    {0x8828, "OECF"},
    {0x9000, "ExifVersion"},
    {0x9003, "DateTimeOriginal"},
    {0x9004, "DateTimeDigitized"},
    {0x9101, "ComponentsConfiguration"},
    {0x9102, "CompressedBitsPerPixel"},
    {0x9201, "ShutterSpeedValue"},
    {0x9203, "BrightnessValue"},
    {0x9204, "ExposureBiasValue"},
    {0x9205, "MaxApertureValue"},
    {0x9206, "SubjectDistance"},
    {0x9207, "MeteringMode"},
    {0x9208, "LightSource"},
    {0x9209, "Flash"},
    {0x920A, "FocalLength"},
    {0x927C, "MakerNote"},
    {0x9286, "UserComment"},
    {0x9290, "SubSecTime"},
    {0x9291, "SubSecTimeOriginal"},
    {0x9292, "SubSecTimeDigitized"},
    {0xA000, "FlashPixVersion"},
    {0xA001, "ColorSpace"},
    {0xA002, "ExifImageWidth"},
    {0xA003, "ExifImageLength"},
    {0xA005, "InteroperabilityOffset"},
    {0xA20B, "FlashEnergy"},
    {0xA20C, "SpatialFrequencyResponse"},
    {0xA20E, "FocalPlaneXResolution"},
    {0xA20F, "FocalPlaneYResolution"},
    {0xA210, "FocalPlaneResolutionUnit"},
    {0xA214, "SubjectLocation"},
    {0xA215, "ExposureIndex"},
    {0xA217, "SensingMethod"},
    {0xA300, "FileSource"},
    {0xA301, "SceneType"},
};

// The leading line breaks set a picture's block off from the one before it in a single report; a
// report of one picture starts with them as well.
std::string header(const fs::path& picture)
{
    return "\r\n\r\nImage: " + picture.string() + "\r\n\r\n";
}

// The key lines of a picture: each key the picture has, from the main picture's IFDs.
std::string exifLines(const fs::path& picture)
{
    // A picture whose EXIF data cannot be read gives the same empty text as one without any listed
    // key, so the reason of the read error does not reach the outcome.
    auto rows = exif::readEXIFRows(picture);
    if (!rows)
        return {};
    std::string lines;
    for (const ExifKey& key : exifKeys) {
        // The thumbnail's IFD can repeat tags of the main picture, such as the resolution, with
        // values of its own, so its rows are passed over, as are rows without an IFD. If a tag
        // still occurs twice, the first row wins.
        const auto found = std::find_if(rows->begin(), rows->end(), [&](const exif::ExifRow& row) {
            return row.tag == key.tag && row.ifd && *row.ifd != exif::ExifIfd::Thumbnail;
        });
        if (found == rows->end())
            continue;
        // A 16-bit tag takes four hex digits and the format adds a space: 0x010F gives "010F ",
        // which fits with room to spare.
        char number[16];
        std::snprintf(number, sizeof number, "%04X ", unsigned(key.tag));
        lines += number + std::string(key.name) + "\t\t" + found->value + "\r\n";
    }
    return lines;
}

// Follows the order of the table readIptc() returns, without a key list of its own. Fields without
// a value are left out, so a picture whose fields are all empty gives an empty text, as does one
// that cannot be read.
std::string iptcLines(const fs::path& picture)
{
    auto table = readIptc(picture);
    if (!table)
        return {};
    QString lines;
    // Name and value go in through one arg() call, which replaces both markers in a single pass; a
    // name that happens to contain "%3" is therefore not filled with the value.
    for (const IptcField& field : *table)
        if (!field.value.isEmpty())
            lines
                += QStringLiteral("%1\t%2\t\t\t%3\r\n").arg(field.id).arg(field.name, field.value);
    return lines.toStdString();
}

} // namespace

// Lists the folder's own pictures first and then each subfolder with its whole tree: z.jpg comes
// before sub/a.jpg, and everything below sub before anything of a later folder.
std::vector<fs::path> jpegFilesOf(const fs::path& folder, bool below)
{
    std::vector<fs::path> pictures;
    std::vector<fs::path> folders;
    std::error_code error;
    // The error-code overloads keep an unreadable folder from throwing. If it cannot be opened the
    // loop does not run; if reading fails midway, the entries found so far are kept.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code kind;
        // Links are dropped before the other tests because is_directory() and is_regular_file()
        // look through them. A link to a parent folder would otherwise send the recursion round in
        // circles. Linked pictures are left out too.
        if (entry->is_symlink(kind))
            continue;
        if (entry->is_directory(kind))
            folders.push_back(entry->path());
        else if (entry->is_regular_file(kind) && lowerExtension(entry->path()) == ".jpg")
            pictures.push_back(entry->path());
    }
    std::sort(pictures.begin(), pictures.end());
    if (below) {
        std::sort(folders.begin(), folders.end());
        // The vector returned by the inner call lives until its loop ends, so the paths can be
        // moved out of it.
        for (const fs::path& inside : folders)
            for (fs::path& picture : jpegFilesOf(inside, true))
                pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::string metadataBlock(MetadataKind kind, const fs::path& picture)
{
    return kind == MetadataKind::Exif ? exifLines(picture) : iptcLines(picture);
}

// The outcome's picture count is what was found, even when step stops the loop early. A stopped
// export keeps the reports already written, and a single report is still written with the blocks
// gathered up to then.
MetadataExportOutcome exportMetadata(
    const MetadataExportRequest& request, const std::function<bool(int, const fs::path&)>& step)
{
    MetadataExportOutcome outcome;
    const std::vector<fs::path> pictures = jpegFilesOf(request.folder, request.subfolders);
    outcome.pictures = int(pictures.size());
    std::string single;
    // The report paths used in this run. Files left by an earlier run are not in it, so they do
    // not by themselves lead to another name.
    std::set<fs::path> named;
    const std::string suffix = request.kind == MetadataKind::Exif ? "_EXIF.txt" : "_IPTC.txt";
    for (size_t index = 0; index < pictures.size(); ++index) {
        const fs::path& picture = pictures[index];
        if (step && !step(int(index), picture))
            break;
        const std::string lines = metadataBlock(request.kind, picture);
        if (request.singleReport) {
            // An EXIF report gives every picture its header; an IPTC one only those with fields.
            if (request.kind == MetadataKind::Exif || !lines.empty())
                single += header(picture) + lines;
            continue;
        }
        if (lines.empty())
            continue;
        // Pictures from subfolders all report into the one report folder, which is how names can
        // meet: a/1.jpg and b/1.jpg both ask for 1_EXIF.txt.
        fs::path report = request.reportFolder / (picture.stem().string() + suffix);
        // Same-named pictures of two folders each keep a report.
        if (named.count(report) != 0)
            report = freeName(report);
        // The name is taken before the write, so it stays reserved even if that write fails.
        named.insert(report);
        if (auto written = writeFileAtomically(report, asBytes(header(picture) + lines)); !written)
            outcome.failures << widgets::reasonText(written.error());
        else
            outcome.reports.push_back(report);
    }
    if (request.singleReport) {
        const fs::path report = request.reportFolder / (request.singleName.toStdString() + ".txt");
        if (auto written = writeFileAtomically(report, asBytes(single)); !written)
            outcome.failures << widgets::reasonText(written.error());
        else
            outcome.reports.push_back(report);
    }
    return outcome;
}

// The searched folder is shown as plain text and stays fixed; the report folder is only a starting
// value that can be typed over or browsed for.
MetadataExportDialog::MetadataExportDialog(
    MetadataKind kind, fs::path folder, fs::path reportFolder, QWidget* parent)
    : QDialog(parent)
    , kind_(kind)
    , folder_(std::move(folder))
{
    setWindowTitle(QStringLiteral("Zelmorand"));
    auto* rows = new QVBoxLayout(this);
    auto* search = new QGroupBox(QStringLiteral("搜索"));
    auto* searchRows = new QVBoxLayout(search);
    auto* at = new QHBoxLayout;
    at->addWidget(new QLabel(QStringLiteral("位于文件夹:")));
    auto* shown = new QLabel(QString::fromStdString(folder_.string()));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    at->addWidget(shown, 1);
    searchRows->addLayout(at);
    subfolders_ = new QCheckBox(QStringLiteral("添加子文件夹"));
    searchRows->addWidget(subfolders_);
    rows->addWidget(search);

    auto* report = new QGroupBox(QStringLiteral("报告"));
    auto* grid = new QGridLayout(report);
    perPicture_ = new QRadioButton(QStringLiteral("使用文本文件/图像"));
    single_ = new QRadioButton(QStringLiteral("为所有 EXIF 信息使用单个文本文件"));
    perPicture_->setChecked(true);
    grid->addWidget(perPicture_, 0, 0, 1, 3);
    grid->addWidget(single_, 1, 0, 1, 3);
    auto* nameLabel = new QLabel(QStringLiteral("文件名:"));
    singleName_ = new QLineEdit;
    auto* dotText = new QLabel(QStringLiteral(".txt"));
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(singleName_, 2, 1);
    grid->addWidget(dotText, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("在此目录中创建文本文件:")), 3, 0, 1, 3);
    reportFolder_ = new QLineEdit(QString::fromStdString(reportFolder.string()));
    auto* browse = new QPushButton(QStringLiteral("..."));
    grid->addWidget(reportFolder_, 4, 0, 1, 2);
    grid->addWidget(browse, 4, 2);
    rows->addWidget(report);
    for (QWidget* part : {static_cast<QWidget*>(nameLabel), static_cast<QWidget*>(singleName_),
             static_cast<QWidget*>(dotText)}) {
        // The per-picture button is checked at the start and toggled() reports only changes, so
        // the name row must be disabled by hand here. From then on it follows the single-report
        // button.
        part->setEnabled(false);
        connect(single_, &QRadioButton::toggled, part, &QWidget::setEnabled);
    }
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, QStringLiteral("请选择目标文件夹:"), reportFolder_->text());
        // A cancelled folder dialog returns an empty string, and the path in the field is kept.
        if (!chosen.isEmpty())
            reportFolder_->setText(chosen);
    });

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    rows->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { run(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Returning without accept() keeps the dialog open, which is done for missing input and for an
// export that wrote nothing but failures.
void MetadataExportDialog::run()
{
    const QString caption = QStringLiteral("Zelmorand");
    if (single_->isChecked() && singleName_->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, caption, QStringLiteral("请输入文本文件名"));
        singleName_->setFocus();
        return;
    }
    if (reportFolder_->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, caption, QStringLiteral("请输入目标文件夹的名称"));
        return;
    }
    MetadataExportRequest request;
    request.kind = kind_;
    request.folder = folder_;
    request.subfolders = subfolders_->isChecked();
    request.singleReport = single_->isChecked();
    request.singleName = singleName_->text().trimmed();
    request.reportFolder = reportFolder_->text().trimmed().toStdString();
    // This listing only sizes the progress bar. exportMetadata() lists the folder again, so both
    // calls must get the same folder and subfolder choice for the bar to fit.
    const int count = int(jpegFilesOf(request.folder, request.subfolders).size());
    if (count == 0)
        QMessageBox::warning(this, caption, QStringLiteral("找不到图像"));
    QProgressDialog progress(QStringLiteral("请稍等..."), QStringLiteral("取消"), 0, count, this);
    progress.setWindowTitle(caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The index is set before its picture is handled, so the bar shows how many are finished.
    // processEvents() lets a click on the cancel button arrive; without it wasCanceled() could
    // stay false throughout the loop.
    outcome_ = exportMetadata(request, [&](int index, const fs::path& picture) {
        progress.setValue(index);
        progress.setLabelText(QString::fromStdString(picture.string()));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    // Reaching the maximum makes the progress dialog reset and hide itself before any message box
    // appears.
    progress.setValue(count);
    // With at least one report written the dialog still closes after the message, and outcome()
    // holds both lists. With none it stays open, so another folder can be chosen.
    if (!outcome_.failures.isEmpty()) {
        QMessageBox::critical(this, caption, outcome_.failures.join(QLatin1Char('\n')));
        if (outcome_.reports.empty())
            return;
    }
    accept();
}

} // namespace zel::browser
