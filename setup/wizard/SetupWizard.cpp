/*
 * Walks the user through six pages and installs between the fifth and the last. The constructor
 * builds all pages at once, and the builders leave their input widgets in members, which folder()
 * and tasks() read back when the summary is filled and when the copying starts. Each page is a
 * WizardPage whose two callbacks carry its logic: `entered` refreshes what it shows, `check`
 * decides whether Next may go on. The check of the summary page runs the installation, which sets
 * installed_; done() looks at that flag before it opens the readme or starts the program from the
 * new folder.
 */
#include "wizard/SetupWizard.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "base/Version.h"
#include "core/settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <fstream>
#include <functional>
#include <system_error>

namespace zel::setup {

namespace {

QString shown(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A page that can refuse Next and that prepares itself each time it is entered.
class WizardPage : public QWizardPage
{
public:
    // Either callback may stay unset: without `check` Next goes on, without `entered` nothing is
    // prepared. What they capture must live as long as the page.
    std::function<bool()> check;
    std::function<void()> entered;

    bool validatePage() override { return check ? check() : true; }
    // QWizard calls this when the page is reached by Next or at the start, not by Back, so on the
    // way back a page stays as the user left it.
    void initializePage() override
    {
        if (entered)
            entered();
    }
};

QLabel* heading(const QString& text, QWidget* parent, int pixels = 0)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (pixels > 0)
        font.setPixelSize(pixels);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The folder proposed: the previous installation's, or the user's own.
QString proposedFolder()
{
    auto profile
        = ProfileFile::load(core::SettingsStore::userFile(), ProfileFile::LineBreaks::Escaped);
    // A settings file that cannot be loaded counts as one without installPath: both give an empty
    // text and so the fallback, e.g. /home/user/.local, whose bin, lib and share take the files.
    const std::string previous = profile
        ? profile->text(core::SettingsStore::sectionOf(core::MainSettings::key), "installPath")
        : std::string();
    if (!previous.empty())
        return QString::fromStdString(previous);
    return QDir::homePath() + QStringLiteral("/.local");
}

QString readNotices(const fs::path& source)
{
    auto bytes = readFile(source / "share" / "zelmorand" / "notices.txt");
    if (!bytes)
        return QObject::tr("(没有找到许可说明。)");
    return QString::fromUtf8(
        reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
}

} // namespace

// Making a real file asks the system itself, which also covers a read-only file system that
// permission bits would not show. With `error` passed in, the file system calls report a failure
// there instead of throwing.
bool folderIsWritable(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return false;
    const fs::path probe = folder / ".zelmorand-write-test";
    {
        std::ofstream file(probe);
        if (!file)
            return false;
    }
    fs::remove(probe, error);
    return true;
}

// The pages follow each other in the order of the Page enum, since QWizard goes to the next higher
// id. All builders must have run before folder() or tasks() is called, because these read widgets
// that are null until then. source_ is set first because agreementPage() reads the notices from
// it.
SetupWizard::SetupWizard(fs::path source, QWidget* parent)
    : QWizard(parent)
    , source_(std::move(source))
{
    setWindowTitle(QStringLiteral("Zelmorand"));
    setWizardStyle(QWizard::ModernStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setOption(QWizard::NoBackButtonOnLastPage);
    setOption(QWizard::NoCancelButtonOnLastPage);
    setButtonText(QWizard::BackButton, tr("< 上一步(&B)"));
    setButtonText(QWizard::NextButton, tr("下一步(&N) >"));
    setButtonText(QWizard::FinishButton, tr("完成"));
    setButtonText(QWizard::CancelButton, tr("取消"));
    setPage(Welcome, welcomePage());
    setPage(Agreement, agreementPage());
    setPage(Folder, folderPage());
    setPage(Tasks, tasksPage());
    setPage(Summary, summaryPage());
    setPage(Finish, finishPage());
    setStartId(Welcome);
    resize(620, 460);
}

QWizardPage* SetupWizard::welcomePage()
{
    auto* page = new WizardPage;
    auto* column = new QVBoxLayout(page);
    column->addWidget(heading(tr("欢迎您选用 Zelmorand!"), page, 16));
    auto* text = new QLabel(
        tr("本程序将在您的计算机上安装 Zelmorand %1。\n\n"
           "建议您在继续之前关闭其他正在运行的 Zelmorand 窗口。")
            .arg(QString::fromUtf8(productVersion.data(), qsizetype(productVersion.size()))),
        page);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch();
    column->addWidget(new QLabel(tr("单击“下一步”继续。"), page));
    return page;
}

QWizardPage* SetupWizard::agreementPage()
{
    auto* page = new WizardPage;
    page->setTitle(tr("许可协议"));
    page->setSubTitle(tr("Zelmorand 使用了以下程序库, 请阅读它们的许可说明。"));
    auto* column = new QVBoxLayout(page);
    auto* notices = new QPlainTextEdit(readNotices(source_), page);
    notices->setReadOnly(true);
    notices->setTabChangesFocus(true);
    notices->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #c0c0c0; }"));
    column->addWidget(notices);
    page->entered = [notices] {
        notices->setFocus();
        notices->moveCursor(QTextCursor::End);
    };
    return page;
}

QWizardPage* SetupWizard::folderPage()
{
    auto* page = new WizardPage;
    page->setTitle(tr("安装文件夹"));
    page->setSubTitle(tr("Zelmorand 的程序将安装在 bin、lib 和 share 子文件夹中。"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(new QLabel(tr("请选择安装文件夹:"), page));
    auto* row = new QHBoxLayout;
    folder_ = new QLineEdit(proposedFolder(), page);
    auto* browse = new QPushButton(tr("浏览..."), page);
    row->addWidget(folder_);
    row->addWidget(browse);
    column->addLayout(row);
    column->addStretch();
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen
            = QFileDialog::getExistingDirectory(this, tr("请选择安装文件夹:"), folder_->text());
        if (!chosen.isEmpty())
            folder_->setText(chosen);
    });
    page->check = [this] {
        const QString text = folder_->text().trimmed();
        if (text.isEmpty() || text.contains(QLatin1Char('\n'))) {
            QApplication::beep();
            QMessageBox::critical(this, QStringLiteral("Zelmorand"), tr("请选择安装文件夹"));
            return false;
        }
        // cleanPath resolves dots and doubled slashes, e.g. /opt/zel/../pics/ becomes /opt/pics.
        const fs::path folder = fs::path(QDir::cleanPath(text).toStdString());
        std::error_code error;
        if (!fs::exists(folder, error)) {
            const auto answer = QMessageBox::question(this, QStringLiteral("Zelmorand"),
                tr("找不到 %1。\n\n您想创建它吗?").arg(shown(folder)),
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                folder_->setFocus();
                return false;
            }
            // A failure here is not looked at on its own: the folder is then missing, and the
            // write test below refuses it with its message. A plain file of that name ends there
            // too, as it exists but is no folder.
            fs::create_directories(folder, error);
        }
        // A folder that exists but cannot be written is no place to install.
        if (!folderIsWritable(folder)) {
            QMessageBox::critical(this, QStringLiteral("Zelmorand"),
                tr("无法在 %1 中写入文件。\n\n请选择另一个文件夹。").arg(shown(folder)));
            folder_->setFocus();
            return false;
        }
        // The cleaned path goes back into the field, because folder() takes the text as it stands,
        // without trimming; the summary, the installation and done() read it from there.
        folder_->setText(shown(folder));
        return true;
    };
    return page;
}

QWizardPage* SetupWizard::tasksPage()
{
    auto* page = new WizardPage;
    page->setTitle(tr("附加任务"));
    page->setSubTitle(tr("请选择安装程序还要做的事情。"));
    auto* column = new QVBoxLayout(page);
    startMenu_ = new QCheckBox(tr("将 Zelmorand 添加到“开始”菜单"), page);
    programs_ = new QCheckBox(tr("将 Zelmorand 添加到“程序”菜单"), page);
    sendTo_ = new QCheckBox(tr("将 Zelmorand 添加到“发送到”菜单"), page);
    desktop_ = new QCheckBox(tr("在桌面上创建快捷方式"), page);
    shellExtension_ = new QCheckBox(
        tr("将 Zelmorand 添加到资源管理器右键菜单\n可通过在浏览器中右键单击图像选择使用 "
           "Zelmorand 打开或转换。"),
        page);
    for (QCheckBox* box : {startMenu_, programs_, sendTo_, desktop_, shellExtension_})
        column->addWidget(box);
    column->addStretch();
    desktop_->setChecked(true);
    page->entered = [this] { startMenu_->setChecked(true); };
    return page;
}

QWizardPage* SetupWizard::summaryPage()
{
    auto* page = new WizardPage;
    page->setTitle(tr("准备安装"));
    page->setSubTitle(tr("单击“下一步”开始安装。"));
    auto* column = new QVBoxLayout(page);
    summary_ = new QPlainTextEdit(page);
    summary_->setReadOnly(true);
    column->addWidget(summary_);
    copying_ = new QLabel(tr("正在复制:"), page);
    file_ = new QLabel(page);
    progress_ = new QProgressBar(page);
    column->addWidget(copying_);
    column->addWidget(file_);
    column->addWidget(progress_);
    for (QWidget* widget : {static_cast<QWidget*>(copying_), static_cast<QWidget*>(file_),
             static_cast<QWidget*>(progress_)})
        widget->hide();
    page->entered = [this] {
        QString text = tr("目标文件夹:\n\t%1\n\n附加任务:").arg(folder_->text());
        const InstallTasks chosen = tasks();
        const std::pair<bool, QString> rows[] = {
            {chosen.startMenu, tr("添加到“开始”菜单")},
            {chosen.programs, tr("添加到“程序”菜单")},
            {chosen.sendTo, tr("添加到“发送到”菜单")},
            {chosen.desktop, tr("在桌面上创建快捷方式")},
            {chosen.shellExtension, tr("将 Zelmorand 添加到右键菜单")},
        };
        for (const auto& [on, line] : rows)
            if (on)
                text += QStringLiteral("\n\t") + line;
        summary_->setPlainText(text);
    };
    // The installation runs inside the check of Next, so the finish page appears only after the
    // copying has ended. The answer is true even when files failed: the user has then seen the
    // report, and finished_ says so too. Once set, installed_ keeps a further call from copying
    // again.
    page->check = [this] {
        if (!installed_)
            runInstallation();
        return true;
    };
    return page;
}

QWizardPage* SetupWizard::finishPage()
{
    auto* page = new WizardPage;
    page->setFinalPage(true);
    auto* column = new QVBoxLayout(page);
    finished_ = new QLabel(tr("Zelmorand 的安装已完成。"), page);
    finished_->setWordWrap(true);
    column->addWidget(finished_);
    runNow_ = new QCheckBox(tr("立即运行 Zelmorand"), page);
    showReadme_ = new QCheckBox(tr("显示自述文件"), page);
    column->addWidget(runNow_);
    column->addWidget(showReadme_);
    column->addStretch();
    page->entered = [this] {
        runNow_->setChecked(true);
        showReadme_->setChecked(true);
    };
    return page;
}

fs::path SetupWizard::folder() const
{
    return fs::path(folder_->text().toStdString());
}

// The values are matched to the fields of InstallTasks by position. All five are bool, so a
// changed order there would still compile and switch on the wrong tasks.
InstallTasks SetupWizard::tasks() const
{
    return {startMenu_->isChecked(), programs_->isChecked(), sendTo_->isChecked(),
        desktop_->isChecked(), shellExtension_->isChecked()};
}

// Runs on the window's own thread and returns only when install() is done. That goes on after a
// failed file, so installed_ becomes true whatever the report says: it tells that the installation
// ran, not that each step succeeded.
void SetupWizard::runInstallation()
{
    copying_->show();
    file_->show();
    progress_->show();
    button(QWizard::BackButton)->setEnabled(false);
    const InstallReport report = install(
        userPlaces(source_, folder()), tasks(), [this](int index, int count, const fs::path& name) {
            // index counts from 1 and comes before the copy, so with 4 files the bar stands at a
            // quarter when the first begins and is full when the last begins.
            progress_->setRange(0, count);
            progress_->setValue(index);
            file_->setText(shown(name));
            // Without this the window would not be repainted during the copying, as the event loop
            // waits until install() returns.
            QApplication::processEvents();
        });
    installed_ = true;
    copying_->hide();
    file_->hide();
    progress_->hide();
    if (!report.problems.empty()) {
        // What failed is said in Chinese; each line after it is the system's own words.
        finished_->setText(tr("Zelmorand 的安装没有完成：有些文件或步骤失败了。"));
        QStringList lines;
        for (const std::string& line : report.problems)
            lines << QString::fromStdString(line);
        QMessageBox::warning(this, QStringLiteral("Zelmorand"),
            tr("Zelmorand 的安装没有完成，以下文件或步骤失败：") + QStringLiteral("\n\n")
                + lines.join(QLatin1Char('\n')));
    }
}

// Cancel, Escape and closing the window come here. Escape in the question counts as its reject
// button, so the wizard stays open; only the leave button goes on to QWizard::reject(), which ends
// in done() with a result other than Accepted.
void SetupWizard::reject()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral(" Zelmorand"),
        tr("Zelmorand 的安装没有完成。\n如果您现在关闭安装程序，Zelmorand 将不会被正确安装。\n\n"
           "您也可以以后再运行本安装程序。\n\n如想继续安装 Zelmorand，请单击“继续安装”；"
           "若想退出，请单击“退出安装”。"),
        QMessageBox::NoButton, this);
    QPushButton* leave = box.addButton(tr("退出安装"), QMessageBox::AcceptRole);
    box.addButton(tr("继续安装"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == leave)
        QWizard::reject();
}

// Opens the readme and starts the program only after Finish and only if the installation ran; a
// cancelled wizard goes straight to QWizard::done(). Both paths come from the target, not from
// source_: with /home/user/.local the program is /home/user/.local/bin/Zelmorand. startDetached
// lets it outlive setup.
void SetupWizard::done(int result)
{
    if (result == QDialog::Accepted && installed_) {
        const fs::path target = folder();
        if (showReadme_->isChecked())
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(shown(target / "share" / "zelmorand" / "whatsnew.txt")));
        if (runNow_->isChecked())
            QProcess::startDetached(shown(target / "bin" / "Zelmorand"), {});
    }
    QWizard::done(result);
}

} // namespace zel::setup
