#include "publish/pdf/PdfAlbumSheet.h"
#include "widgets/ErrorText.h"

#include "publish/pdf/PdfAlbum.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace zel::publish {

namespace {

const std::vector<widgets::Coded> fontSizes{
    {"8", 8}, {"10", 10}, {"12", 12}, {"14", 14}, {"20", 20}, {"24", 24}};

} // namespace

PdfAlbumSheet::PdfAlbumSheet(core::AlbumPdfOptions& options, QWidget* parent)
    : FormSheet(QStringLiteral("PDF 相册"), parent)
    , options_(options)
    , hasTitle_(!options.title.empty())
{
    widgets::Form& album = page(QStringLiteral("相册"));
    album.text(QStringLiteral("相册名称:"), name_, 255)
        .required(QStringLiteral("请输入相册名称。"))
        .refusedWith(widgets::RefusalIcon::Error);
    album.path(QStringLiteral("目标文件夹:"), options.album_target, widgets::Form::PathKind::Folder)
        .browseTitle(QStringLiteral("目标文件夹:"))
        .required(QStringLiteral("请输入目标文件夹的名称。"))
        .refusedWith(widgets::RefusalIcon::Error);
    // Kept with the album's settings; the document does not name it.
    album.text(QStringLiteral("作者:"), options.author, 511).inactive();

    widgets::Form& pictures = page(QStringLiteral("图像"));
    auto& captions = pictures.radios(QString(), options.display_enhancements,
        {QStringLiteral("仅图像"), QStringLiteral("图像以及其……")});
    auto withCaptions = [](int row) { return row == 1; };
    pictures.check(QStringLiteral("名称"), options.display_name)
        .enabledWhen(captions, withCaptions);
    pictures.check(QStringLiteral("大小"), options.display_size)
        .enabledWhen(captions, withCaptions);
    pictures.check(QStringLiteral("KB"), options.display_kb).enabledWhen(captions, withCaptions);
    pictures.check(QStringLiteral("日期"), options.display_date)
        .enabledWhen(captions, withCaptions)
        .inactive();
    pictures.check(QStringLiteral("图像周围环绕边框"), options.frame);
    pictures.check(QStringLiteral("压缩 (JPEG)"), options.compress_JPEG).inactive();
    pictures.check(QStringLiteral("页面上居中图像"), options.center_image);

    widgets::Form& paper = page(QStringLiteral("页面"));
    paper.choice(QStringLiteral("页面:"), options.page,
        {QStringLiteral("A4 (595 x 842)"), QStringLiteral("A5 (421 x 595)"),
            QStringLiteral("信纸 (612 x 792)")});
    paper.radios(QString(), options.orientation, {QStringLiteral("肖像"), QStringLiteral("风景")});

    widgets::Form& other = page(QStringLiteral("其他"));
    auto& comment = other.check(QStringLiteral("添加注释"), options.add_a_comment);
    auto& fromFile
        = other.check(QStringLiteral("来自文件:"), options.comment_from_file).enabledBy(comment);
    other.lines(QStringLiteral("注释:"), options.comment, 511)
        .enabledBy(comment)
        .disabledBy(fromFile)
        .required(QStringLiteral("请输入注释。"))
        .refusedWith(widgets::RefusalIcon::Error);
    other
        .path(QStringLiteral("注释文件:"), options.comment_file, widgets::Form::PathKind::OpenFile,
            QStringLiteral("文本文件 (.txt) (*.txt)"))
        .browseTitle(QStringLiteral("注释文件"))
        .enabledBy(fromFile)
        .required(QStringLiteral("请输入要用作注释的文件名。"))
        .refusedWith(widgets::RefusalIcon::Error);
    other.codes(QStringLiteral("注释字号:"), options.comment_font_size, fontSizes, 2)
        .enabledBy(comment);
    auto& title = other.check(QStringLiteral("在首页添加标题"), hasTitle_);
    other.text(QStringLiteral("标题:"), options.title, 127)
        .enabledBy(title)
        .required(QStringLiteral("请输入标题。"))
        .refusedWith(widgets::RefusalIcon::Error);
    other.check(QStringLiteral("概要"), options.outline).enabledBy(title);
    other
        .choice(QStringLiteral("标题字体:"), options.title_font_type,
            {QStringLiteral("Courier"), QStringLiteral("Courier Bold"),
                QStringLiteral("Courier Oblique"), QStringLiteral("Courier BoldOblique"),
                QStringLiteral("Helvetica"), QStringLiteral("Helvetica Bold"),
                QStringLiteral("Helvetica Oblique"), QStringLiteral("Helvetica BoldOblique"),
                QStringLiteral("Times Roman"), QStringLiteral("Times Bold"),
                QStringLiteral("Times Italic"), QStringLiteral("Times BoldItalic"),
                QStringLiteral("ZapfDingbats")})
        .enabledBy(title);
    other.codes(QStringLiteral("标题字号:"), options.title_font_size, fontSizes, 3)
        .enabledBy(title);
    other.check(QStringLiteral("创建相册后打开"), options.launch);
    widgets::addHelpButton(*this, widgets::help::publishing);
}

void PdfAlbumSheet::stored()
{
    if (!hasTitle_)
        options_.title.clear();
    if (options_.comment_font_size == 0)
        options_.comment_font_size = 12;
    if (options_.title_font_size == 0)
        options_.title_font_size = 14;
}

bool createPdfAlbum(QWidget* owner, core::AlbumPdfOptions& options,
    const std::vector<std::filesystem::path>& files, const std::filesystem::path& workFolder)
{
    PdfAlbumSheet sheet(options, owner);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    const std::string name = sheet.albumName();
    Result<AlbumOutcome> made = fail("");
    const core::AlbumPdfOptions copy = options;
    const Status run = runLongWork(
        owner, QStringLiteral("正在创建 PDF 相册..."), [&](WorkProgress& progress) -> Status {
            made = makePdfAlbum(copy, name, files, workFolder, progress);
            return made ? ok() : Status(fail(made.error()));
        });
    if (!run) {
        QMessageBox::critical(owner, QStringLiteral("Zelmorand"),
            widgets::failureText(QStringLiteral("无法创建相册。"), run.error()));
        return false;
    }
    QString done
        = QStringLiteral("相册 %1 已创建。").arg(QString::fromStdString(made->pdf.string()));
    if (!made->unreadable.empty()) {
        done += QStringLiteral("\n\n无法读取的图像 (页面留空):");
        for (const auto& file : made->unreadable)
            done += "\n" + QString::fromStdString(file.string());
    }
    QMessageBox::information(owner, QStringLiteral("Zelmorand"), done);
    if (options.launch)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(made->pdf.string())));
    return true;
}

} // namespace zel::publish
