/*
 * Lets the user choose a web effect and turns the choices into a page through writeWebEffectPage.
 * The constructor binds the form's fields to choices owned by the caller; accept validates the
 * form, stores it into them, fills a request and closes the dialog only once the page is written.
 * When the viewer's picture is used, saveAsGif first makes a file of it, since a request takes its
 * pictures as paths. openWebEffects runs the dialog with choices that last from one opening to the
 * next.
 */
#include "publish/webeffects/WebEffectsDialog.h"
#include "widgets/ErrorText.h"

#include "base/Raster.h"
#include "base/SafeFile.h"
#include "magick/Image.h"
#include "widgets/Help.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <cstring>
#include <system_error>

namespace zel::publish {

namespace {

namespace fs = std::filesystem;

const QString pictureFilter = QStringLiteral(
    "所有网络文件 (*.gif *.jpg *.jpeg *.png);;GIF (.gif) (*.gif *.GIF);;JPEG (.jpg, .jpg) (*.jpg "
    "*.jpeg);;PNG (.png) (*.png)");

} // namespace

Result<fs::path> saveAsGif(const QImage& picture, const fs::path& file, const fs::path& folder)
{
    if (picture.isNull())
        return fail("the viewer shows no picture");
    // This format fixes the order of the four bytes in memory on every platform, so the loop below
    // can copy rows unchanged into an Rgba8 raster.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    auto raster = Raster::create(rgba.width(), rgba.height(), PixelKind::Rgba8);
    if (!raster)
        return fail(raster.error());
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(raster->row(y).data(), rgba.constScanLine(y), raster->rowBytes());
    auto image = magick::Image::fromRaster(*raster);
    if (!image)
        return fail(image.error());
    std::error_code error;
    fs::create_directories(folder, error);
    // photo.jpg gives photo.gif; a picture without a file gives picture.gif.
    const std::string stem = file.empty() ? std::string("picture") : file.stem().string();
    const fs::path wanted = folder / (stem + ".gif");
    // Never over the viewer's own file or any other that is there.
    const fs::path target = fs::exists(wanted) ? freeName(wanted) : wanted;
    magick::WriteOptions options;
    options.coder = "GIF";
    if (auto written = image->writeFile(target, options); !written)
        return fail(written.error());
    return target;
}

// choices is held by reference and written in accept, so it must outlive the dialog. The QImage is
// held by value and shares its pixels with the viewer's until one of them changes.
WebEffectsDialog::WebEffectsDialog(WebEffectChoices& choices, const QImage& current,
    const fs::path& currentFile, const fs::path& gifFolder, QWidget* parent)
    : FormDialog(QStringLiteral("Web - 滚动翻转"), parent)
    , choices_(choices)
    , current_(current)
    , currentFile_(currentFile)
    , gifFolder_(gifFolder)
{
    auto& form = this->form();
    // The rows must follow the numbers of WebEffect: accept casts the row to it, and the
    // conditions below test for 0 (rollover) and 2 (zoom).
    auto& effect = form.choice(QStringLiteral("效果:"), choices.effect,
        {QStringLiteral("滚动至尾"), QStringLiteral("指针轨迹"), QStringLiteral("缩放")});
    auto& useCurrent = form.check(QStringLiteral("使用当前图像"), choices.useCurrent);
    if (current.isNull())
        useCurrent.inactive();
    form.path(QStringLiteral("作为按钮使用的图片:"), choices.first,
            widgets::Form::PathKind::OpenFile, pictureFilter)
        .browseTitle(QStringLiteral("按钮文件"))
        .disabledBy(useCurrent);
    form.path(QStringLiteral("鼠标滚过按钮时使用的图片:"), choices.over,
            widgets::Form::PathKind::OpenFile, pictureFilter)
        .browseTitle(QStringLiteral("按钮文件"))
        .enabledWhen(effect, [](int row) { return row == 0; });
    form.spin(QStringLiteral("放大倍率:"), choices.factor, {1, 20})
        .enabledWhen(effect, [](int row) { return row == 2; });
    form.path(QStringLiteral("HTML 页面名称与位置:"), choices.page,
            widgets::Form::PathKind::SaveFile, QStringLiteral("HTML (*.html *.htm)"))
        .browseTitle(QStringLiteral("目标文件夹:"))
        .required(QStringLiteral("请输入 HTML 文件名。"));
    form.group(QStringLiteral("文件格式"));
    // Same order as LineEnd, to which accept casts the row.
    form.radios(QString(), choices.lineEnd,
        {QStringLiteral("Windows"), QStringLiteral("Unix"), QStringLiteral("Mac")});
    form.endGroup();
    form.check(QStringLiteral("创建后加载浏览器"), choices.openAfter);
    QPushButton* help
        = buttons()->addButton(QStringLiteral("帮助(&H)"), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this,
        [this] { widgets::showHelp(this, widgets::help::viewer); });
}

void WebEffectsDialog::accept()
{
    // A refused OK writes nothing: the form's own refusal is shown as every dialog shows it.
    if (!form().validate().isEmpty()) {
        FormDialog::accept();
        return;
    }
    // Must come before the code below, which reads choices_ and not the fields. Each later return
    // leaves the dialog open with the choices already stored.
    form().store();
    WebEffectRequest request;
    request.effect = WebEffect(choices_.effect);
    request.lineEnd = LineEnd(choices_.lineEnd);
    request.factor = choices_.factor;
    request.page = choices_.page;
    request.over = choices_.over;
    // The tick alone is not enough: useCurrent starts as 1, and without a picture in the viewer a
    // file has to be named instead.
    const bool fromViewer = choices_.useCurrent != 0 && !current_.isNull();
    if (!fromViewer && choices_.first.empty()) {
        QMessageBox::warning(
            this, QStringLiteral("Zelmorand"), QStringLiteral("请输入按钮图像名称。"));
        return;
    }
    if (request.effect == WebEffect::Rollover && choices_.over.empty()) {
        QMessageBox::warning(
            this, QStringLiteral("Zelmorand"), QStringLiteral("请输入滚动图像名称。"));
        return;
    }
    if (fromViewer) {
        auto gif = saveAsGif(current_, currentFile_, gifFolder_);
        if (!gif) {
            QMessageBox::critical(this, QStringLiteral("Zelmorand"),
                widgets::failureText(QStringLiteral("无法把图像保存为 GIF。"), gif.error()));
            return;
        }
        request.first = *gif;
        // The size is known here, so a zoom page need not read it. For a chosen file both stay 0,
        // which makes writeWebEffectPage take them from the file.
        request.width = current_.width();
        request.height = current_.height();
    } else {
        request.first = choices_.first;
    }
    auto page = writeWebEffectPage(request);
    if (!page) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(QStringLiteral("无法创建网页。"), page.error()));
        return;
    }
    written_ = *page;
    if (choices_.openAfter != 0)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page->string())));
    // The form has been validated and stored above, so this goes straight to QDialog to close with
    // the accepted result.
    QDialog::accept();
}

void openWebEffects(
    const QImage& current, const fs::path& currentFile, const fs::path& gifFolder, QWidget* parent)
{
    // One set of choices serves every opening until the program ends, while the picture and its
    // paths are passed anew each time. Being static, it also outlives the dialog that refers to
    // it.
    static WebEffectChoices choices;
    WebEffectsDialog dialog(choices, current, currentFile, gifFolder, parent);
    dialog.exec();
}

} // namespace zel::publish
