/*
 * Builds the tabbed settings sheets of the main window, the viewer and the audio tools, and
 * carries their results into the settings and the desktop. Most rows are tied directly to fields
 * of core::Settings. What has no single field of its own, such as the background kind, the
 * context-menu tick, the password or the encoder, lives in a sheet member that is worked out when
 * the sheet is built and turned back into settings by stored(). The two format lists are matched
 * to the catalogue by row position, so their order must never change. Desktop entries are touched
 * only from stored().
 */
#include "options/preferences/PreferenceSheets.h"
#include "widgets/Help.h"

#include "core/formats/Catalogue.h"
#include "options/audio/AudioOptionsDialogs.h"
#include "options/preferences/FtpPassword.h"
#include "options/preferences/ShellEntries.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTabWidget>

namespace zel::options {

using widgets::Form;
using widgets::RefusalIcon;

namespace {

// Two semicolons separate the filters of a Qt file dialog, so the user picks one of three kinds.
// The display page and the browsing page share this text.
QString textures()
{
    return QObject::tr("GIF (*.gif);;JPEG (*.jpg);;PNG (*.png)");
}

// The kinds of list background as the browsing page offers them; they are not stored as such. Mind
// the order: here 1 is the texture and 2 the colour, while view_texture on the display page has 1
// for the colour and 2 for the texture.
enum Background
{
    NoBackground,
    Texture,
    Colour
};

// Shared by the main and the viewer sheet. The rows hold on to fields of s, so s must live as long
// as the form.
void displayPage(Form& page, core::Settings& s)
{
    page.group(QObject::tr("显示窗口"));
    auto& kind = page.codeRadios({}, s.main.view_texture,
        {{QObject::tr("无背景"), 0}, {QObject::tr("背景色:"), 1}, {QObject::tr("纹理:"), 2}}, 0);
    // Both the colour and its grid lines hang on code 1; the texture file hangs on code 2, and
    // with code 0 all three are greyed.
    const auto colour = [](int chosen) { return chosen == 1; };
    page.colour(QObject::tr("背景色:"), s.main.view_brush).enabledWhen(kind, colour);
    page.check(QObject::tr("网格线"), s.main.view_brush_hatch).enabledWhen(kind, colour);
    page.path(QObject::tr("纹理:"), s.main.view_texture_file, Form::PathKind::OpenFile, textures())
        .enabledWhen(kind, [](int chosen) { return chosen == 2; });
    page.group(QObject::tr("缩放"));
    page.spin(QObject::tr("大小:"), s.zoom.width, {0, 10000});
    page.spin(QObject::tr("因数:"), s.zoom.factor, {0, 100});
    page.check(QObject::tr("圆边"), s.zoom.rounded);
    page.check(QObject::tr("绘制边框"), s.zoom.border);
    page.choice({}, s.zoom.fast, {QObject::tr("快速放大"), QObject::tr("高质量慢速放大")});
    page.group(QObject::tr("杂项"));
    auto& grid = page.check(QObject::tr("添加栅格(&G)"), s.main.add_a_grid);
    page.spin(QObject::tr("栅格宽度:"), s.main.grid_width, {0, 1000}).enabledBy(grid);
}

void ftpPage(Form& page, core::Settings& s, std::string& password)
{
    // Must come before the password row, which shows what the string holds when it is built. The
    // lookup goes by the user and server as stored now, not as edited later in the form.
    password = ftpPassword(s.ftp).toStdString();
    page.group(QObject::tr("FTP"));
    page.text(QObject::tr("FTP 服务器主机名:"), s.ftp.server, 511);
    page.spin(QObject::tr("端口:"), s.ftp.port, {0, 65535});
    page.text(QObject::tr("用户名:"), s.ftp.user, 79);
    auto& secret = page.text(QObject::tr("密码:"), password, 79);
    // The cast relies on a text row being edited in a QLineEdit; the echo mode hides the password
    // on screen only, and the string itself stays plain.
    static_cast<QLineEdit*>(secret.editor())->setEchoMode(QLineEdit::Password);
    page.text(QObject::tr("帐户:"), s.ftp.account, 79);
    // Decided once, while the page is being built: the notice does not follow later edits.
    if (ftpPasswordInTheClear(s.ftp))
        page.note(inTheClearNotice());
}

// The "other" page: reading and writing switches and the program's places in the desktop.
void otherPage(Form& page, core::Settings& s, int& contextMenu)
{
    auto& main = s.main;
    // The tick starts from what is registered in the desktop, not from add_to_explorer, so an
    // entry that was removed by other means shows as unticked.
    contextMenu = hasContextMenuEntry(userShellFolders()) ? 1 : 0;
    page.group(QObject::tr("读取"));
    page.check(QObject::tr("显示 EXIF 信息图标"), main.show_exif);
    page.check(QObject::tr("显示 IPTC 信息图标"), main.show_iptc);
    page.check(QObject::tr("基于 EXIF 方位旋转图像"), main.exif_rotate);
    page.check(QObject::tr("扫描压缩文件 (zip、lha、arj……)"), main.scan_zip);
    page.group(QObject::tr("写入"));
    page.check(QObject::tr("保持源文件日期/时间属性"), main.keepDateTime);
    page.check(QObject::tr("转换后禁用源文件"), main.deleteafterconversion);
    page.check(QObject::tr("目标文件已存在时询问处理方式"), main.askIfExists);
    page.codeRadios(QObject::tr("释放多帧文件使用的文件名格式:"), main.target_form,
        {{QObject::tr("myfile_001.xxx、myfile_002.xxx……"), 0},
            {QObject::tr("myfile1.xxx、myfile2.xxx……"), 1}},
        1);
    page.group(QObject::tr("杂项"));
    // Tied to the sheet's own member rather than to a setting, because stored() has to register or
    // remove the entry and not just note the wish.
    page.check(QObject::tr("将 Zelmorand 添加到浏览器右键菜单"), contextMenu);
    page.check(QObject::tr("将 Zelmorand 添加到“程序”菜单"), main.isInProgramsMenu);
    page.check(QObject::tr("将 Zelmorand 添加到“开始”菜单"), main.isInStartMenu);
    page.check(QObject::tr("在桌面上显示 Zelmorand 图标"), main.isOnDesktop);
    page.check(QObject::tr("转换完成后声音提示"), main.bip);
    page.check(QObject::tr("显示工具提示"), main.tooltips);
    page.check(QObject::tr("缩略图列表上显示工具提示"), main.tooltipsOnList1);
    page.check(QObject::tr("记住前一次的位置"), main.remember_last_position);
}

// The MIME type that the desktop gives files of this extension, or "".
std::string mimeTypeOf(std::string_view extension)
{
    // Kept between calls, as this runs once for each catalogue row.
    static const QMimeDatabase database;
    // The database matches whole file names, so the extension is put behind a made-up one: "png"
    // is asked as "x.png" and gives "image/png". MatchExtension goes by the name alone, so no such
    // file has to exist. The default type, which stands for an unknown file, becomes "".
    const QMimeType type = database.mimeTypeForFile(
        QStringLiteral("x.") + QString::fromUtf8(extension.data(), qsizetype(extension.size())),
        QMimeDatabase::MatchExtension);
    return type.isDefault() ? std::string() : type.name().toStdString();
}

} // namespace

// Brings the launchers and the context menu into line with the switches, adding or removing as
// each one says. A failed step does not stop the later ones.
Status applyShellEntries(const core::MainSettings& main, bool contextMenu)
{
    const ShellFolders places = userShellFolders();
    Status outcome = ok();
    // Remembers the first failure only. The step has already run when it gets here, so if the
    // first and third fail, all three were tried and the first error is returned.
    auto keep = [&outcome](Status step) {
        if (!step && outcome)
            outcome = step;
    };
    // Only the value 1 counts as ticked; anything else asks for the launcher to be taken away.
    keep(setLauncher(places.desktop, places, main.isOnDesktop == 1));
    // The start menu and the programs menu are the one applications menu here.
    keep(setLauncher(
        places.applications, places, main.isInStartMenu == 1 || main.isInProgramsMenu == 1));
    keep(setContextMenuEntry(places, contextMenu));
    return outcome;
}

// Sets up the associations tab with an empty list and its buttons. The local page hides the method
// of that name, hence this->page().
void MainSettingsSheet::buildAssociationsPage()
{
    auto& page = this->page(tr("注册表"));
    page.note(tr("请查验要关联到 Zelmorand 的文件类型。\n这些文件将会在接受到打开命令，譬如在资源管"
                 "理器中双击它时自动由 Zelmorand 打开。"));
    associations_ = new QListWidget(page.page());
    associations_->setMinimumHeight(180);
    // Asking the desktop for the type of every format takes long: the rows are filled when the
    // page is first shown, and a sheet closed before that leaves the associations as they are.
    const int index = tabs()->indexOf(page.page());
    // The index is taken once, after the page has joined the tabs, so the tabs must not be
    // reordered while the sheet is open.
    connect(tabs(), &QTabWidget::currentChanged, this, [this, index](int current) {
        if (current == index)
            fillAssociations();
    });
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(tr("全选(&A)"), page.page());
    auto* none = new QPushButton(tr("不选(&N)"), page.page());
    // Skips greyed rows: they have no type to associate and must stay unticked. The slots below
    // take a copy of this lambda, since the local one is gone once the function returns.
    const auto checkAll = [this](Qt::CheckState state) {
        for (int row = 0; row < associations_->count(); ++row)
            if (associations_->item(row)->flags() & Qt::ItemIsEnabled)
                associations_->item(row)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
    buttons->addStretch(1);
    buttons->addWidget(all);
    buttons->addWidget(none);
    // The cast relies on the form page being laid out by a box layout; the list then takes the
    // spare height and the buttons go below it.
    auto* column = static_cast<QBoxLayout*>(page.page()->layout());
    column->addWidget(associations_, 1);
    column->addLayout(buttons);
}

void MainSettingsSheet::fillAssociations()
{
    if (associationsFilled_)
        return;
    // Guards two things: coming back to the tab must not append the catalogue a second time, and
    // storeAssociations() acts only once the rows exist.
    associationsFilled_ = true;
    const ShellFolders places = userShellFolders();
    for (const core::CatalogueRow& row : core::formatCatalogue()) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(row.description.data(), qsizetype(row.description.size())),
            associations_);
        // A format that the desktop knows no type of cannot be given to a program.
        const std::string type = mimeTypeOf(row.extension);
        // Without ItemIsEnabled the row is still listed, but the user cannot tick it.
        item->setFlags(
            type.empty() ? Qt::ItemIsUserCheckable : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(
            !type.empty() && isAssociated(places, type) ? Qt::Checked : Qt::Unchecked);
    }
}

// Passes the ticks on to the desktop. If the tab was never shown the list is empty and says
// nothing about the user's wishes, so nothing is sent.
void MainSettingsSheet::storeAssociations()
{
    if (!associationsFilled_)
        return;
    const auto catalogue = core::formatCatalogue();
    std::vector<AssociationRow> rows;
    // Row n of the list is row n of the catalogue, because fillAssociations() added them in that
    // order. Greyed rows go along too, with an empty type and no tick.
    for (int row = 0; row < associations_->count(); ++row)
        rows.push_back({mimeTypeOf(catalogue[size_t(row)].extension),
            associations_->item(row)->checkState() == Qt::Checked});
    // Several associations can be refused at once; only the first reason is shown, in a single
    // box.
    const auto refused = setAssociations(userShellFolders(), rows);
    if (!refused.empty())
        QMessageBox::warning(this, tr("Zelmorand"), QString::fromStdString(refused.front()));
}

// Builds the tabs in the order in which they are shown. The background kind is worked out from two
// settings: main_texture 0 means none; otherwise a file name means the texture, and an empty one
// the colour. So main_texture 1 with no file opens as the colour.
MainSettingsSheet::MainSettingsSheet(core::Settings& s, QWidget* parent)
    : FormSheet(tr("设置"), parent)
    , settings_(s)
    , background_(s.main.main_texture == 0        ? NoBackground
              : !s.main.main_texture_file.empty() ? Texture
                                                  : Colour)
{
    widgets::addHelpButton(*this, widgets::help::mainWindow);
    auto& browse = page(tr("浏览"));
    browse.choice(tr("运行 Zelmorand 时打开的文件大类:"), s.main.launch_liste,
        {tr("音频"), tr("图像"), tr("文本"), tr("视频")});
    browse.check(tr("高亮网页格式 (列表察看)"), s.main.highlightWebFiles);
    browse.choice(
        tr("双击图像文件名时:"), s.main.double_click, {tr("选择该图像"), tr("打开该图像")});
    browse.choice(tr("当在主窗口拖放时:"), s.main.select_on_drag,
        {tr("显示被拖入的文件"), tr("选择被拖入的文件")});
    browse.group(tr("浏览列表背景"));
    auto& background = browse.codeRadios({}, background_,
        {{tr("无"), NoBackground}, {tr("纹理:"), Texture}, {tr("背景色:"), Colour}});
    browse.path(tr("纹理:"), s.main.main_texture_file, Form::PathKind::OpenFile, textures())
        .enabledWhen(background, [](int chosen) { return chosen == Texture; });
    browse.colour(tr("背景色:"), s.main.main_brush).enabledWhen(background, [](int chosen) {
        return chosen == Colour;
    });
    browse.group(tr("浏览视频时:"));
    // Code 1 takes the first frame and code 0 the given percentage, so the number below is open
    // only for code 0.
    auto& first = browse.codeRadios(
        {}, s.main.video_first_frame, {{tr("显示第一帧"), 1}, {tr("在视频文件的"), 0}}, 1);
    browse.spin({}, s.main.video_percent, {0, 100}, tr("% 处获取预览帧"))
        .enabledWhen(first, [](int f) { return f == 0; });
    // Ends the video group, so that the hidden-folders switch stands outside it.
    browse.endGroup();
    browse.check(tr("显示隐藏文件夹"), s.main.browse_include_hidden);

    displayPage(page(tr("查看")), s);

    auto& folders = page(tr("路径"));
    folders.group(tr("默认输入文件夹"));
    // An empty folder is refused with the error icon; the same holds for the audio and video
    // folders below.
    folders.path(tr("图像:"), s.main.pathLaunchImages, Form::PathKind::Folder)
        .required(tr("请指定图像输入路径。"))
        .refusedWith(RefusalIcon::Error);
    folders.path(tr("音频:"), s.main.pathLaunchAudio, Form::PathKind::Folder)
        .required(tr("请指定音频输入路径。"))
        .refusedWith(RefusalIcon::Error);
    folders.path(tr("视频:"), s.main.pathLaunchVideo, Form::PathKind::Folder)
        .required(tr("请指定视频输入路径。"))
        .refusedWith(RefusalIcon::Error);
    folders.check(tr("从默认输入文件夹运行 Zelmorand"), s.main.open_in_previous_folder);
    folders.group(tr("输出: 在目标文件夹中重建源路径"));
    folders.check(tr("图像"), s.main.recreatePathImage);
    folders.check(tr("音频"), s.main.recreatePathAudio);
    folders.check(tr("视频"), s.main.recreatePathVideo);
    folders.group(tr("临时文件夹"));
    // May be left empty, unlike the input folders: stored() then puts in the system's temporary
    // folder.
    folders.path({}, s.main.pathTemp, Form::PathKind::Folder);

    auto& thumbnails = page(tr("缩略图"));
    thumbnails.note(tr("请查验要在 Zelmorand 主窗口中显示为缩略图的文件类型。\n该设置仅为 "
                       "Zelmorand 内部使用，不会修改注册表中的关联。"));
    thumbnailTypes_ = new QListWidget(thumbnails.page());
    thumbnailTypes_->setMinimumHeight(180);
    // Filled at once, unlike the associations, because the ticks come from the settings and the
    // desktop is not asked. stored() reads the rows back by position, so each catalogue row needs
    // exactly one item, in this order.
    for (const core::CatalogueRow& row : core::formatCatalogue()) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(row.description.data(), qsizetype(row.description.size())),
            thumbnailTypes_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(s.display.flag(row.valueName) != 0 ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(tr("全选(&A)"), thumbnails.page());
    auto* none = new QPushButton(tr("不选(&N)"), thumbnails.page());
    // No row is skipped here, as every thumbnail row is enabled.
    const auto checkAll = [this](Qt::CheckState state) {
        for (int row = 0; row < thumbnailTypes_->count(); ++row)
            thumbnailTypes_->item(row)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
    buttons->addWidget(new QLabel(
        tr("(共有 %1 种不同的格式可以被显示)").arg(thumbnailTypes_->count()), thumbnails.page()));
    buttons->addStretch(1);
    buttons->addWidget(all);
    buttons->addWidget(none);
    auto* column = static_cast<QBoxLayout*>(thumbnails.page()->layout());
    column->addWidget(thumbnailTypes_, 1);
    column->addLayout(buttons);
    thumbnails.group(tr("外观"));
    thumbnails.spin(tr("大小:"), s.main.thumbnail_size, {16, 1024});
    thumbnails.colour(tr("文本颜色:"), s.main.main_text_color);
    thumbnails.check(tr("粗体"), s.main.main_text_bold);
    thumbnails.colour(tr("背景梯度 始:"), s.main.thumbnail_from);
    thumbnails.colour(tr("背景梯度 终:"), s.main.thumbnail_to);
    thumbnails.group(tr("杂项"));
    auto& limit = thumbnails.check(
        tr("当文件大于指定数值时不显示缩略图:"), s.main.do_not_display_if_greater_than);
    thumbnails.spin({}, s.main.greater_than, {0, 100000000}, tr(" KB"))
        .enabledBy(limit)
        .required(tr("请输入要显示的最大的大小。"))
        .refusedWith(RefusalIcon::Warning);

    // contextMenu_ and ftpPassword_ are members because the rows go on using them after the
    // constructor has returned.
    otherPage(page(tr("其他")), s, contextMenu_);
    buildAssociationsPage();
    ftpPage(page(tr("FTP")), s, ftpPassword_);
}

// Turns the sheet's own members into settings and desktop entries. It reads fields that the form
// edits, so the form must have written them first.
void MainSettingsSheet::stored()
{
    // A failure is reported, but the rest of the sheet is still stored.
    if (Status placed = applyShellEntries(settings_.main, contextMenu_ != 0); !placed)
        QMessageBox::warning(this, tr("Zelmorand"), tr("无法将 Zelmorand 添加到右键菜单。"));
    settings_.main.add_to_explorer = contextMenu_;
    storeAssociations();
    auto& main = settings_.main;
    // The reverse of the reading in the constructor: no background clears all three fields, so a
    // file name left behind cannot bring the texture back.
    if (background_ == NoBackground) {
        main.main_texture_file.clear();
        main.main_brush = 0;
        main.main_texture = 0;
    } else if (background_ == Colour) {
        main.main_texture = 1;
        // Must be cleared, since main_texture is 1 for both kinds and the constructor would take a
        // remaining file name for the texture.
        main.main_texture_file.clear();
    } else {
        // The colour stays for when the texture is given up.
        main.main_texture = 1;
    }
    if (main.pathTemp.empty())
        main.pathTemp = QDir::tempPath().toStdString();
    // Pairs each tick with its catalogue row by position and stores 1 or 0 under that row's
    // valueName.
    const auto rows = core::formatCatalogue();
    for (int row = 0; row < thumbnailTypes_->count(); ++row)
        settings_.display.set(rows[size_t(row)].valueName,
            thumbnailTypes_->item(row)->checkState() == Qt::Checked ? 1 : 0);
    // Filed under the user and server as just edited: a changed server name keeps the password for
    // the new account. Depending on the keyring, the call also clears or fills ftp.password, so
    // s.ftp changes here.
    keepFtpPassword(settings_.ftp, QString::fromStdString(ftpPassword_));
}

// The viewer's smaller sheet, made of the same page builders as the main one. It has no format
// lists and no list background, so its stored() has only the shell entries and the password to
// deal with.
ViewerSettingsSheet::ViewerSettingsSheet(core::Settings& s, QWidget* parent)
    : FormSheet(tr("设置"), parent)
    , settings_(s)
{
    widgets::addHelpButton(*this, widgets::help::viewer);
    displayPage(page(tr("显示")), s);
    otherPage(page(tr("其他")), s, contextMenu_);
    ftpPage(page(tr("FTP")), s, ftpPassword_);
}

void ViewerSettingsSheet::stored()
{
    if (Status placed = applyShellEntries(settings_.main, contextMenu_ != 0); !placed)
        QMessageBox::warning(this, tr("Zelmorand"), tr("无法将 Zelmorand 添加到右键菜单。"));
    settings_.main.add_to_explorer = contextMenu_;
    keepFtpPassword(settings_.ftp, QString::fromStdString(ftpPassword_));
}

// Folds two switches into one choice: 1 for LAME, 2 for BladeEnc, 0 for the internal converter. If
// both switches are set, LAME wins, as it is tested first.
AudioSettingsSheet::AudioSettingsSheet(core::Settings& s, QWidget* parent)
    : FormSheet(tr("音频设置"), parent)
    , settings_(s)
    , encoder_(s.main.plug_use_lame   ? 1
              : s.main.plug_use_blade ? 2
                                      : 0)
{
    widgets::addHelpButton(*this, widgets::help::options);
    auto& audio = page(tr("音频"));
    audio.group(tr("WAV 转换为 MP3"));
    auto& encoder = audio.codeRadios({}, encoder_,
        {{tr("使用 Zelmorand 内部转换"), 0}, {tr("使用 LAME (Lame Ain't an MP3 Encoder)"), 1},
            {tr("使用 BladeEnc"), 2}});
    const auto lame = [](int chosen) { return chosen == 1; };
    const auto blade = [](int chosen) { return chosen == 2; };
    audio.path(tr("LAME 路径:"), s.lame.path, Form::PathKind::OpenFile, tr("Lame (*)"))
        .enabledWhen(encoder, lame)
        .required(tr("请指定 LAME 路径。"));
    audio.path(tr("BladeEnc 路径:"), s.blade.path, Form::PathKind::OpenFile, tr("BladeEnc (*)"))
        .enabledWhen(encoder, blade)
        .required(tr("请指定 BladeEnc 路径。"));
    auto* line = new QHBoxLayout;
    auto* setLame = new QPushButton(tr("设置 LAME"), audio.page());
    auto* setBlade = new QPushButton(tr("设置 BladeEnc"), audio.page());
    line->addWidget(setLame);
    line->addWidget(setBlade);
    line->addStretch(1);
    static_cast<QBoxLayout*>(audio.page()->layout())->addLayout(line);
    // The dialog is given the settings' own LAME options, not a copy, and exec() keeps it alive
    // until the user closes it. The BladeEnc button works likewise.
    connect(setLame, &QPushButton::clicked, this,
        [this, setLame] { LameOptionsDialog(settings_.lame, setLame).exec(); });
    connect(setBlade, &QPushButton::clicked, this,
        [this, setBlade] { BladeOptionsDialog(settings_.blade, setBlade).exec(); });
    // The two settings buttons follow their encoder's choice.
    auto* buttons = static_cast<QWidget*>(encoder.editor());
    // Captures encoder by reference, which refers to the form's row and not to a local object, so
    // it holds as long as the form does.
    const auto follow = [buttons, setLame, setBlade, &encoder] {
        setLame->setEnabled(encoder.current() == 1);
        setBlade->setEnabled(encoder.current() == 2);
    };
    // Changing the choice toggles two radios, one off and one on, so follow can run twice; it asks
    // for the current code each time, and the last run settles the buttons.
    for (auto* radio : buttons->findChildren<QAbstractButton*>())
        connect(radio, &QAbstractButton::toggled, this, follow);
}

// Splits the choice again, so at most one switch is 1: code 2 gives 0 and 1, and code 0 gives 0
// and 0.
void AudioSettingsSheet::stored()
{
    settings_.main.plug_use_lame = encoder_ == 1 ? 1 : 0;
    settings_.main.plug_use_blade = encoder_ == 2 ? 1 : 0;
}

} // namespace zel::options
