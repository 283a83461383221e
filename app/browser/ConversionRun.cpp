/*
 * Runs the blocking conversion on a pool thread while a local event loop keeps the progress window
 * alive. WindowAnswers is the bridge between the two: progress is posted to the window's thread
 * without waiting, while questions are sent as blocking calls that hold the worker until the user
 * has answered. Stopping is cooperative, through a flag that the window sets and the conversion
 * polls. The window and the bridge live on the stack of runConversion(), which returns only after
 * the worker has finished. batchReport() then turns the outcomes into the closing text.
 */
#include "browser/ConversionRun.h"

#include "core/settings/Settings.h"
#include "widgets/ErrorText.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <set>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

const QString caption = QStringLiteral("Zelmorand");

// The batch's progress window: the file bar, the percent bar and the Escape notice.
class ProgressWindow : public QDialog
{
public:
    ProgressWindow(int count, QWidget* owner)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        , count_(count)
    {
        setWindowTitle(QStringLiteral(" Zelmorand"));
        auto* rows = new QVBoxLayout(this);
        wait_ = new QLabel(QStringLiteral("请稍等..."));
        file_ = new QLabel(QStringLiteral("文件 # %1 / %2 已选择").arg(0).arg(count));
        name_ = new QLabel;
        name_->setMinimumWidth(360);
        percentBar_ = new QProgressBar;
        percentBar_->setRange(0, 100);
        fileBar_ = new QProgressBar;
        // A range of 0 to 0 would turn the bar into Qt's endless busy indicator, so an empty batch
        // gets a maximum of 1.
        fileBar_->setRange(0, qMax(1, count));
        rows->addWidget(wait_);
        rows->addWidget(name_);
        rows->addWidget(percentBar_);
        rows->addWidget(file_);
        rows->addWidget(fileBar_);
        rows->addWidget(new QLabel(QStringLiteral("(按“Escape”键中止转换)")));
    }

    void showFile(int number, const QString& name)
    {
        file_->setText(QStringLiteral("文件 # %1 / %2 已选择").arg(number).arg(count_));
        name_->setText(name);
        fileBar_->setValue(number);
        // The percentage belongs to one file; without the reset the bar would keep the last file's
        // value until the next report.
        percentBar_->setValue(0);
    }
    // QProgressBar ignores a value outside its range, so without the bound a report of 130 would
    // leave the bar where it was instead of filling it.
    void showPercent(int value) { percentBar_->setValue(qBound(0, value, 100)); }
    // The status shares the label with the file name and stands there until the next showFile().
    void showStatus(const QString& text) { name_->setText(text); }
    bool stopped() const { return stopped_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape only records the wish and changes the notice. It must not reach QDialog, and the
        // window stays up until the worker has noticed the flag and returned.
        if (event->key() == Qt::Key_Escape) {
            stopped_ = true;
            wait_->setText(QStringLiteral("正在中止..."));
            return;
        }
        QDialog::keyPressEvent(event);
    }
    // QDialog also routes its close event here. The base class is not called, so closing the
    // window asks for a stop but does not hide it while the batch still runs.
    void reject() override { stopped_ = true; }

private:
    int count_;
    QLabel* wait_;
    QLabel* file_;
    QLabel* name_;
    QProgressBar* percentBar_;
    QProgressBar* fileBar_;
    // Written on the window's thread and read on the worker, hence atomic. It is never reset, so
    // one window serves one batch.
    std::atomic<bool> stopped_ = false;
};

// The question for a target that exists: replace it, go on with the next file, or rename it.
convert::ExistsAnswer askAboutExisting(QWidget* owner, const QString& target, std::string& newName)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(caption);
    auto* rows = new QVBoxLayout(&dialog);
    rows->addWidget(new QLabel(QStringLiteral("文件 %1 已存在。\n您要").arg(target)));
    auto* group = new QGroupBox;
    auto* choices = new QVBoxLayout(group);
    auto* replace = new QRadioButton(QStringLiteral("删除"));
    auto* next = new QRadioButton(QStringLiteral("处理下一个文件"));
    auto* rename = new QRadioButton(QStringLiteral("重命名"));
    auto* name = new QLineEdit;
    replace->setChecked(true);
    name->setEnabled(false);
    // The name can be edited only while the rename choice is checked, so it starts disabled like
    // that choice starts unchecked.
    QObject::connect(rename, &QRadioButton::toggled, name, &QLineEdit::setEnabled);
    for (QWidget* control : {static_cast<QWidget*>(replace), static_cast<QWidget*>(next),
             static_cast<QWidget*>(rename), static_cast<QWidget*>(name)})
        choices->addWidget(control);
    rows->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消(&C)"));
    rows->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // A blank name keeps the dialog open, so a Rename answer always comes with a name that has
        // at least one visible character.
        if (rename->isChecked() && name->text().trimmed().isEmpty()) {
            QMessageBox::critical(&dialog, caption, QStringLiteral("请输入目标文件的新设名称..."));
            name->setFocus();
            return;
        }
        dialog.accept();
    });
    // Cancel leaves this file as the next-file choice does; Escape stops the batch.
    if (dialog.exec() != QDialog::Accepted || next->isChecked())
        return convert::ExistsAnswer::Skip;
    // newName is written for this answer alone; with the other answers it stays as the caller
    // passed it.
    if (rename->isChecked()) {
        newName = name->text().trimmed().toStdString();
        return convert::ExistsAnswer::Rename;
    }
    return convert::ExistsAnswer::Replace;
}

// After a file that failed in a batch of several: true goes on with the next. A file that was
// read but whose target could not be written is not called unreadable.
bool askToGoOn(QWidget* owner, const convert::FileOutcome& failed)
{
    const QString source = QString::fromStdString(failed.source.string());
    // A file of a known format that is damaged is not one of an unknown format.
    const QString question = failed.kind == ErrorKind::NotWritable
        ? QStringLiteral("文件 %1 的转换结果无法保存。您还想继续吗?").arg(source)
        : failed.kind == ErrorKind::Damaged
        ? QStringLiteral("文件 %1 已损坏或被截断，无法被 Zelmorand 读取。\n您还想继续吗?")
              .arg(source)
        : QStringLiteral("文件 %1 无法被 Zelmorand 读取。\n其格式未知。您还想继续吗?").arg(source);
    QMessageBox box(
        QMessageBox::Critical, caption, question, QMessageBox::Yes | QMessageBox::No, owner);
    box.setInformativeText(widgets::reasonText(Error{failed.reason, failed.kind, failed.detail}));
    // Only Yes goes on. Closing the box or pressing Escape counts as No, the box's one rejecting
    // button.
    return box.exec() == QMessageBox::Yes;
}

// Serves as both the question and the progress interface of one batch. Its overrides are called
// off the window's thread, so they leave widget work to lambdas run through invokeMethod with the
// window as context. The question lambdas may capture locals by reference because the blocking
// call outlasts them; the same call made on the window's own thread would deadlock.
class WindowAnswers : public convert::Questions, public convert::Progress
{
public:
    WindowAnswers(ProgressWindow* window, int count,
        decltype(BrowserServices::askPictureSize) askSize, OfferModule offerModule)
        : window_(window)
        , count_(count)
        , askSize_(std::move(askSize))
        , offerModule_(std::move(offerModule))
    {
    }

    // width and height go in as the engine's proposal and come out as the answer. Without an asker
    // the proposal itself must do: 640 by 480 is accepted, 0 by 480 is refused. An answer from the
    // user has to pass the same check for positive sizes.
    bool pictureSize(const fs::path& source, int& width, int& height) override
    {
        if (!askSize_)
            return width > 0 && height > 0;
        bool given = false;
        const QString shown = QString::fromStdString(source.string());
        QMetaObject::invokeMethod(
            window_, [&] { given = askSize_(shown, width, height); }, Qt::BlockingQueuedConnection);
        return given && width > 0 && height > 0;
    }

    convert::ExistsAnswer targetExists(const fs::path& target, std::string& newName) override
    {
        // Starts as Stop, so an answer that was never filled in would end the batch rather than
        // replace a file.
        convert::ExistsAnswer answer = convert::ExistsAnswer::Stop;
        const QString shown = QString::fromStdString(target.string());
        QMetaObject::invokeMethod(
            window_,
            [this, &answer, &newName, shown] {
                answer = askAboutExisting(window_, shown, newName);
            },
            Qt::BlockingQueuedConnection);
        return answer;
    }

    // One file alone has nothing to go on with: the report at the end says why it failed.
    bool goOnAfterFailure(const convert::FileOutcome& failed) override
    {
        const fs::path& source = failed.source;
        // A missing module is offered once; its other files then fail without a question.
        if (offerModule_) {
            const std::string extension = source.extension().string();
            if (moduleOffered_.contains(extension))
                return true;
            bool needsModule = false;
            QMetaObject::invokeMethod(
                window_, [&] { needsModule = offerModule_(source); }, Qt::BlockingQueuedConnection);
            // True means that a module is missing, not that the user accepted it, so the batch
            // goes on in either case. Of three failed files with the same extension, the first
            // brings the offer and the other two return at the lookup above. A file that needs no
            // module is not remembered and gets the ordinary question below.
            if (needsModule) {
                moduleOffered_.insert(extension);
                return true;
            }
        }
        if (count_ < 2)
            return true;
        bool goOn = true;
        QMetaObject::invokeMethod(
            window_, [&] { goOn = askToGoOn(window_, failed); }, Qt::BlockingQueuedConnection);
        return goOn;
    }

    // Anything but a clear Yes, closing the box included, leaves the frame rate unforced.
    bool forceFrameRate(const fs::path&) override
    {
        bool force = false;
        QMetaObject::invokeMethod(
            window_,
            [this, &force] {
                force = QMessageBox::critical(window_, QStringLiteral("Zelmorand"),
                            QStringLiteral("帧速率不正确。\nZelmorand 只转换 10、12、12.5 和 "
                                           "15 fps 的 AVI 文件。\n\n您要强制转换吗?"),
                            QMessageBox::Yes | QMessageBox::No)
                    == QMessageBox::Yes;
            },
            Qt::BlockingQueuedConnection);
        return force;
    }

    // The lambda may run after this call has returned, so it owns copies of the name and of the
    // guarded pointer, which turns null if the window is gone. The index counts from 0 and the
    // display from 1: index 0 in a batch of 3 shows 1 / 3.
    void startFile(int index, int, const fs::path& source) override
    {
        const QString name = QString::fromStdString(source.string());
        QMetaObject::invokeMethod(window_, [window = window_, index, name] {
            if (window != nullptr)
                window->showFile(index + 1, name);
        });
    }

    // Calls posted from one thread to the same window run in the order they were posted, so a
    // percentage cannot overtake the startFile() it belongs to.
    void percent(int value) override
    {
        QMetaObject::invokeMethod(window_, [window = window_, value] {
            if (window != nullptr)
                window->showPercent(value);
        });
    }

    void status(const std::string& text) override
    {
        // The text is converted before posting, since the caller's string need not outlive this
        // call.
        QMetaObject::invokeMethod(
            window_, [window = window_, shown = QString::fromStdString(text)] {
                if (window != nullptr)
                    window->showStatus(shown);
            });
    }

    // Reads the flag directly instead of asking through the event loop, so a poll never waits for
    // the window.
    bool stopRequested() override { return window_ != nullptr && window_->stopped(); }

private:
    QPointer<ProgressWindow> window_;
    int count_;
    decltype(BrowserServices::askPictureSize) askSize_;
    OfferModule offerModule_;
    std::set<std::string> moduleOffered_; // by extension
};

// Runs `work` on a pool thread while the window's events go on, and gives its result.
template <class Work> auto whileWindowRuns(Work work) -> decltype(work())
{
    using Value = decltype(work());
    QFutureWatcher<Value> watcher;
    QEventLoop waiting;
    // Connected before setFuture(), as Qt asks, so that work which finishes at once cannot end
    // unnoticed and leave the loop waiting forever.
    QObject::connect(&watcher, &QFutureWatcher<Value>::finished, &waiting, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(std::move(work)));
    // This loop also delivers the worker's blocking questions. Simply waiting for the future here
    // would deadlock at the first question, each thread waiting for the other.
    waiting.exec();
    return watcher.result();
}

} // namespace

std::vector<convert::FileOutcome> runConversion(QWidget* owner,
    const convert::ConversionRequest& request,
    const decltype(BrowserServices::askPictureSize)& askPictureSize, OfferModule offerModule)
{
    ProgressWindow window(int(request.files.size()), owner);
    // The local loop goes on handling events, so the owner must be blocked from input, or the user
    // could start another command in it in the middle of a batch.
    window.setWindowModality(Qt::WindowModal);
    window.show();
    WindowAnswers answers(
        &window, int(request.files.size()), askPictureSize, std::move(offerModule));
    // The request is copied into the job, while the answers are captured by reference, which holds
    // because whileWindowRuns() returns only when the job is done.
    auto outcomes = whileWindowRuns(
        [request, &answers] { return convert::convertSelection(request, answers, answers); });
    window.showPercent(100);
    return outcomes;
}

std::optional<QString> askCombinedName(QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral(" Zelmorand"));
    auto* rows = new QVBoxLayout(&dialog);
    rows->addWidget(new QLabel(QStringLiteral("文件名:")));
    auto* name = new QLineEdit;
    rows->addWidget(name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    rows->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // A blank name keeps the dialog open, so a returned value is never empty and the caller
        // has only the missing value to treat as a cancel.
        if (name->text().trimmed().isEmpty()) {
            QMessageBox::warning(&dialog, caption, QStringLiteral("您没有输入目标文件名..."));
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return name->text().trimmed();
}

QString batchReport(const std::vector<convert::FileOutcome>& outcomes)
{
    QStringList lines;
    // Both values go into one arg() call, so a file name that itself contains %2 is not taken for
    // the second placeholder. Line breaks in a reason become blanks to keep one line per file,
    // which makes the number of lines the number of failures.
    for (const convert::FileOutcome& outcome : outcomes)
        if (outcome.state == convert::FileState::Failed)
            lines << QStringLiteral("%1: %2").arg(QString::fromStdString(outcome.source.string()),
                widgets::reasonText(Error{outcome.reason, outcome.kind, outcome.detail})
                    .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // A stop matters only when nothing failed: a batch with one failure that was then stopped
    // still reports the failure.
    if (lines.isEmpty()) {
        const bool stopped = std::ranges::any_of(outcomes,
            [](const auto& outcome) { return outcome.state == convert::FileState::Stopped; });
        return stopped ? QString() : QStringLiteral("完成");
    }
    // The list is appended after arg() has run, so percent signs in file names stay as they are.
    return QStringLiteral("%1 个文件未能转换:\n").arg(lines.size()) + lines.join(QLatin1Char('\n'));
}

} // namespace zel::browser
