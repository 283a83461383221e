/*
 * Gathers the options of a web album in a three-page sheet and, once it is accepted, builds the
 * album. The fields are bound to the caller's HtmlOptions; two radio choices that the options do
 * not hold are derived from them at the start and folded back in stored(). createHtmlAlbum then
 * reads the same options, writes the album list to a file and has the pages built from it. The
 * second step needs the list, so a failure or a stop in the first ends the work.
 */
#include "publish/album/WebAlbumSheet.h"
#include "widgets/ErrorText.h"

#include "publish/album/AlbumList.h"
#include "publish/share/LongWork.h"
#include "widgets/Help.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

namespace zel::publish {

namespace {

const QString caption = QStringLiteral("Zelmorand");

// What the layouts draw: the slide show and the strip (4 and 5) have fixed colours and neither
// title nor captions, only the gallery and the thumbnail list (0 and 2) show thumbnails, and the
// strip has no background picture.
bool drawsTitleAndColours(int layout)
{
    return layout <= 3;
}

bool drawsThumbnails(int layout)
{
    return layout == 0 || layout == 2;
}

bool drawsTexture(int layout)
{
    return layout != 5;
}

} // namespace

// The sheet keeps a reference to the options, so they must outlive it. Both radio rows are worked
// out before the fields are built: a texture path gives row 1, and so does a caption flag that is
// not zero. With only add_comments at 1, captions_ starts at 1.
WebAlbumSheet::WebAlbumSheet(core::HtmlOptions& options, QWidget* parent)
    : FormSheet(QStringLiteral("HTML 相册"), parent)
    , options_(options)
    , background_(options.texture_path.empty() ? 0 : 1)
    , captions_(options.add_name == 0 && options.add_data == 0 && options.add_comments == 0 ? 0 : 1)
{
    widgets::Form& project = page(QStringLiteral("项目"));
    auto& name = project.text(QStringLiteral("相册名称:"), options.album_name, 259);
    // The name names the album's pages inside its folder.
    name.rule([editor = qobject_cast<QLineEdit*>(name.editor())] {
        // A name of blanks counts as empty, and so does an editor that is no line edit, since the
        // cast then gives null. A slash would turn the name into a path with folders.
        if (editor == nullptr || editor->text().trimmed().isEmpty())
            return QStringLiteral("请输入项目名称");
        return editor->text().contains(QLatin1Char('/')) ? QStringLiteral("相册名称不能包含 “/”。")
                                                         : QString();
    });
    name.refusedWith(widgets::RefusalIcon::Error);
    project.path(QStringLiteral("位置:"), options.album_target, widgets::Form::PathKind::Folder)
        .browseTitle(QStringLiteral("HTML 相册文件夹:"))
        .required(QStringLiteral("请输入目标文件夹的名称。"))
        .refusedWith(widgets::RefusalIcon::Error);
    // Kept with the album's settings; no page shows it.
    project.text(QStringLiteral("作者:"), options.author, 79).inactive();
    project.check(QStringLiteral("创建相册后打开"), options.open_after_creation);

    widgets::Form& layout = page(QStringLiteral("页面"));
    layout.group(QStringLiteral("页面类型"));
    // The order of these names fixes the numbers in page_type: the fifth, row 4, is the slide show
    // that drawsTitleAndColours turns down. Moving a name would shift what the enabledWhen calls
    // on pageType answer.
    auto& pageType = layout.choice(QString(), options.page_type,
        {QStringLiteral("缩略图库"), QStringLiteral("标题导航"), QStringLiteral("缩略图导航"),
            QStringLiteral("单一页面"), QStringLiteral("放映幻灯片"), QStringLiteral("水平滚动")});
    layout.group(QStringLiteral("背景"));
    auto& background
        = layout.radios(QString(), background_, {QStringLiteral("颜色:"), QStringLiteral("纹理:")})
              .enabledWhen(pageType, drawsTexture);
    layout.colour(QStringLiteral("颜色:"), options.background_color)
        .enabledWhen(background, [](int row) { return row == 0; })
        .enabledWhen(pageType, drawsTitleAndColours);
    layout
        .path(QStringLiteral("纹理:"), options.texture_path, widgets::Form::PathKind::OpenFile,
            QStringLiteral("全部(gif、jpeg、png) (*.gif *.jpg *.jpe *.jpeg);;图像交换格式 (*.gif) "
                           "(*.gif);;图像文件交换格式 (*.jpg) (*.jpg *.jpe *.jpeg);;PNG (*.png) "
                           "(*.png)"))
        .browseTitle(QStringLiteral("添加文件"))
        .enabledWhen(background, [](int row) { return row == 1; });
    layout.endGroup();
    layout.text(QStringLiteral("标题:"), options.title, 79)
        .enabledWhen(pageType, drawsTitleAndColours);
    layout.colour(QStringLiteral("颜色:"), options.title_color)
        .enabledWhen(pageType, drawsTitleAndColours);

    widgets::Form& images = page(QStringLiteral("图像"));
    images.group(QStringLiteral("缩略图大小"));
    images
        .choice(QString(), options.thumbnail_type,
            {QStringLiteral("小型  (100)"), QStringLiteral("普通  (170)"),
                QStringLiteral("大型  (200)"), QStringLiteral("XXL   (300)")})
        .enabledWhen(pageType, drawsThumbnails);
    images.group(QStringLiteral("图像详细资料页"));
    auto& withCaptions
        = images
              .radios(QString(), captions_,
                  {QStringLiteral("仅图像 (读取速速较快)"), QStringLiteral("包含如下内容:")})
              .enabledWhen(pageType, drawsTitleAndColours);
    const auto whenCaptions = [](int row) { return row == 1; };
    // Each layout shows the names and the data that it shows, whatever these two say.
    images.check(QStringLiteral("图像名称"), options.add_name).inactive();
    images.check(QStringLiteral("图像数据 (大小、色深)"), options.add_data).inactive();
    images.check(QStringLiteral("图像注释"), options.add_comments)
        .enabledWhen(withCaptions, whenCaptions);
    images.colour(QStringLiteral("文本颜色"), options.text_color)
        .enabledWhen(pageType, drawsTitleAndColours);
    images.check(QStringLiteral("添加阴影"), options.add_shadow)
        .enabledWhen(pageType, drawsTitleAndColours);
    images.endGroup();
    widgets::addHelpButton(*this, widgets::help::publishing);
}

// Brings the options in line with the two radio rows, which have no place of their own there. Row
// 0 wipes the path or the flags that may still be set; otherwise the constructor would pick row 1
// the next time a sheet opens with these options.
void WebAlbumSheet::stored()
{
    if (background_ == 0)
        options_.texture_path.clear();
    if (captions_ == 0) {
        options_.add_name = 0;
        options_.add_data = 0;
        options_.add_comments = 0;
    }
}

int createHtmlAlbum(QWidget* owner, core::HtmlOptions& options,
    const std::vector<std::filesystem::path>& pictures, const WebAlbumPlaces& places)
{
    WebAlbumSheet sheet(options, owner);
    if (sheet.exec() != QDialog::Accepted)
        return 0;
    const auto listPath = places.listFolder / "zelm.txt";
    // Taken after exec(), so the settings see what stored() has cleared.
    const html::WebAlbumSettings settings = albumSettingsFrom(options);
    // Both results start as failures with an empty text, so an album that was never begun reads as
    // failed without being mistaken for a stop.
    Result<AlbumListOutcome> listed = fail("");
    Result<html::AlbumOutcome> album = fail("");
    (void)runLongWork(owner, QStringLiteral("正在创建相册..."), [&](WorkProgress& progress) {
        // Reading the pictures is the first half of the work, copying them the second.
        listed = writeAlbumList(pictures, listPath, [&](int done, int count) {
            // Both steps share one scale of twice the count. With 10 pictures, done 4 shows as 4
            // of 20 here and as 14 of 20 while the pages are built, if that step counts 10 as
            // well.
            progress.step(done, 2 * count, {});
            return !progress.stopped();
        });
        if (listed)
            album = html::createAlbum(
                settings, listPath, places.installDir, [&](int done, int count) {
                    progress.step(count + done, 2 * count, {});
                    return !progress.stopped();
                });
        // The work reports success whatever happened: the outcome is read from listed and album,
        // which the lambda fills by reference.
        return ok();
    });
    // A stop is told from a real failure by the error text alone, so this word has to match the
    // one that the two steps fail with.
    const bool stopped
        = (!listed && listed.message() == "stopped") || (!album && album.message() == "stopped");
    if (stopped)
        return 0;
    // When the list failed, its error is the one to show, as album still holds only the empty
    // text.
    if (!listed || !album) {
        QMessageBox::critical(owner, caption,
            widgets::failureText(
                QStringLiteral("相册未能创建。"), listed ? album.error() : listed.error()));
        return 0;
    }
    if (!listed->leftOut.empty() || !album->leftOut.empty()) {
        QString lines;
        // A reason of several lines is folded into one, so that each picture keeps a line of its
        // own.
        for (const auto& [picture, reason] : listed->leftOut)
            lines += QString::fromStdString(picture.filename().string()) + QStringLiteral(": ")
                + widgets::reasonText(reason).replace(QLatin1Char('\n'), QLatin1Char(' '))
                + QLatin1Char('\n');
        // The pages name the pictures that they could not copy themselves.
        for (const std::string& line : album->leftOut)
            lines += QString::fromStdString(line) + QLatin1Char('\n');
        QMessageBox::information(
            owner, caption, QStringLiteral("以下图像未能放入相册:\n%1").arg(lines));
    }
    if (options.open_after_creation != 0)
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(album->mainPage.string())));
    return 1;
}

} // namespace zel::publish
