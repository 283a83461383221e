#include "publish/share/CaptureDialog.h"
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"
#include "desktop/Capture.h"
#include "documents/pdf/PdfWriter.h"
#include "publish/share/QtPictures.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace zel::publish {

namespace {

const QString caption = QStringLiteral("Zelmorand");

} // namespace

const std::vector<CaptureFormat>& captureFormats()
{
    static const std::vector<CaptureFormat> formats{
        {"BMP Windows Bitmap", ".bmp", "BMP3"},
        {"GIF Compuserve", ".gif", "GIF"},
        {"JP2 JPEG-2000", ".jp2", "JP2"},
        {"JPG Joint Photographic Experts Group", ".jpg", "JPEG"},
        {"PDF Portable Network Graphic", ".pdf", ""},
        {"PNG Portable Network Graphic", ".png", "PNG"},
        {"TGA Targa", ".tga", "TGA"},
        {"TIF Tagged Image File Format", ".tif", "TIFF"},
    };
    return formats;
}

CaptureSettingsDialog::CaptureSettingsDialog(core::CaptureOptions& options, QWidget* parent)
    : FormDialog(QStringLiteral(" Zelmorand - 截图"), parent)
    , options_(options)
{
    widgets::Form& form = this->form();
    form.group(QStringLiteral("截取"));
    auto& kind = form.radios(QString(), options.type_capture,
        {QStringLiteral("全屏幕"), QStringLiteral("活动窗口"), QStringLiteral("此窗口:")});
    auto* row = new QWidget(form.page());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    windows_ = new QComboBox(row);
    windows_->setMinimumWidth(280);
    auto* refresh = new QPushButton(QStringLiteral("刷新"), row);
    line->addWidget(windows_, 1);
    line->addWidget(refresh);
    form.widget(row);
    connect(refresh, &QPushButton::clicked, this, [this] { fillWindows(); });
    fillWindows();
    form.check(QStringLiteral("Client area only"), options.client);
    form.check(QStringLiteral("包含指针"), options.include_cursor);
    QStringList keys;
    for (int index = 0; index < 36; ++index)
        keys << desktop::hotKeyName(index);
    form.choice(QStringLiteral("键盘:"), options.declenchement, keys);
    form.group(QStringLiteral("保存"));
    auto& target = form.radios(QString(), options.type_save,
        {QStringLiteral("至 Zelmorand (为捕获新打开一个窗口)"), QStringLiteral("至剪贴板"),
            QStringLiteral("至磁盘")});
    auto toDisk = [](int row) { return row == 2; };
    form.path(QStringLiteral("临时文件夹:"), options.target_folder, widgets::Form::PathKind::Folder)
        .browseTitle(QStringLiteral("临时文件夹:"))
        .enabledWhen(target, toDisk)
        .required(QStringLiteral("请选择目标文件夹。"));
    QStringList formats;
    for (const CaptureFormat& format : captureFormats())
        formats << QString::fromUtf8(format.label);
    form.choice(QStringLiteral("格式:"), options.format, formats).enabledWhen(target, toDisk);
    form.endGroup();
    // The window list counts only while "此窗口:" is chosen.
    auto follow = [this, &kind] { windows_->setEnabled(kind.current() == 2); };
    for (QObject* button : kind.editor()->children())
        if (auto* radio = qobject_cast<QAbstractButton*>(button))
            connect(radio, &QAbstractButton::toggled, this, follow);
    QTimer::singleShot(0, this, follow);
}

void CaptureSettingsDialog::fillWindows()
{
    windows_->clear();
    const auto found = desktop::captureWindows();
    std::vector<desktop::CaptureWindow> sorted(found.begin(), found.end());
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return a.title.localeAwareCompare(b.title) < 0; });
    for (const auto& window : sorted)
        windows_->addItem(window.title, QVariant::fromValue<qulonglong>(window.id));
    windows_->setCurrentIndex(windows_->count() > 0 ? 0 : -1);
}

void CaptureSettingsDialog::stored()
{
    chosen_ = options_.type_capture == 2 && windows_->currentIndex() >= 0
        ? static_cast<unsigned long>(windows_->currentData().toULongLong())
        : 0;
}

Result<std::filesystem::path> saveCapture(
    const QImage& picture, const core::CaptureOptions& options)
{
    const CaptureFormat& format
        = captureFormats()[size_t(std::clamp(options.format, 0, int(captureFormats().size()) - 1))];
    const std::filesystem::path target = freeName(
        std::filesystem::path(options.target_folder) / (std::string("capture") + format.extension));
    auto image = toMagick(picture);
    if (!image)
        return fail(image.error());
    if (std::string_view(format.coder).empty()) {
        auto pdf = pdf::writePdf(*image, {.density = 96});
        if (!pdf)
            return fail(pdf.error());
        if (auto written = writeFileAtomically(target, asBytes(*pdf)); !written)
            return fail(written.error());
        return target;
    }
    if (auto written = image->writeFile(target, {.coder = format.coder, .depth = 8}); !written)
        return fail(written.error());
    return target;
}

void runCapture(QWidget* owner, core::CaptureOptions& options,
    const std::function<Status(const core::CaptureOptions&)>& save,
    std::function<void(const std::filesystem::path&)> openInViewer)
{
    CaptureSettingsDialog dialog(options, owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choices stay in force for this run even when they cannot be written.
    if (Status saved = save ? save(options) : ok(); !saved)
        QMessageBox::critical(owner, caption,
            widgets::failureText(QStringLiteral("无法保存截图设置。"), saved.error()));
    desktop::CaptureRequest request;
    request.kind = desktop::CaptureKind(std::clamp(options.type_capture, 0, 2));
    request.window = dialog.chosenWindow();
    request.clientOnly = options.client != 0;
    request.pointer = options.include_cursor != 0;
    const core::CaptureOptions chosen = options;
    auto* hotKey = new desktop::HotKey(owner);
    auto deliver = [owner, request, chosen, openInViewer, hotKey] {
        hotKey->deleteLater();
        auto picture = desktop::capture(request);
        if (owner)
            owner->showNormal();
        if (!picture) {
            QMessageBox::critical(owner, caption,
                widgets::failureText(QStringLiteral("无法截取屏幕。"), picture.error()));
            return;
        }
        if (chosen.type_save == 1) {
            QApplication::clipboard()->setImage(*picture);
            return;
        }
        if (chosen.type_save == 0) {
            QApplication::clipboard()->setImage(*picture);
            if (openInViewer)
                openInViewer("CLIPBOARD|" + std::string("截图"));
            return;
        }
        auto saved = saveCapture(*picture, chosen);
        if (!saved)
            QMessageBox::critical(owner, caption,
                widgets::failureText(QStringLiteral("无法保存截图。"), saved.error()));
    };
    QObject::connect(hotKey, &desktop::HotKey::pressed, owner, deliver);
    if (auto waiting = hotKey->start(options.declenchement); !waiting) {
        QMessageBox::warning(owner, caption,
            widgets::failureText(QStringLiteral("无法使用截图热键, 立即截图。"), waiting.error()));
        deliver();
        return;
    }
    if (owner)
        owner->showMinimized();
}

} // namespace zel::publish
