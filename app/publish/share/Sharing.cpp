/*
 * Hands files to the desktop's mailer, uploads them by FTP and downloads a picture from an
 * address. Mailing starts xdg-email as a separate process and watches it briefly for an early
 * failure. The transfers run through runLongWork: their callbacks report byte counts to
 * WorkProgress and return false once a stop is requested. Results too rich for a Status are
 * written to a local of the caller, which reads it after runLongWork has returned.
 */
#include "publish/share/Sharing.h"
#include "widgets/ErrorText.h"

#include "base/Text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zel::publish {

namespace {

const QString caption = QStringLiteral("Zelmorand");

} // namespace

// Each path gets its own --attach and is made absolute, so it doesn't depend on the working
// directory of the program that reads it.
std::vector<std::string> mailArguments(const std::vector<fs::path>& files)
{
    std::vector<std::string> arguments{
        "--utf8", "--subject", "来自 Zelmorand", "--body", "由 Zelmorand 制作"};
    for (const fs::path& file : files) {
        arguments.push_back("--attach");
        arguments.push_back(fs::absolute(file).string());
    }
    return arguments;
}

// Descriptors of files whose paths are no UTF-8, open while the mailer starts: a program's
// arguments pass through a Qt text, which would replace those bytes, so the mailer is given
// "/proc/PID/fd/N" instead, which it resolves to the very path.
class HeldFiles
{
public:
    HeldFiles() = default;
    // A copy would close the same descriptors a second time, perhaps after their numbers had been
    // reused for other files.
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;
    ~HeldFiles()
    {
        for (const int descriptor : descriptors_)
            ::close(descriptor);
    }

    // Returns a valid UTF-8 path as it is, and otherwise a name that works only while this object
    // lives. Descriptor 12 in process 4321 gives "/proc/4321/fd/12".
    fs::path nameable(const fs::path& file)
    {
        const fs::path path = fs::absolute(file);
        if (isValidUtf8(path.native()))
            return path;
        // O_PATH refers to the file without opening its contents, so no read permission on it is
        // needed. O_CLOEXEC keeps the descriptor out of the child, which is why the name goes
        // through this process's id and not through "self".
        const int descriptor = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        // If the file can't be opened, the plain path is passed on and no error is raised here.
        if (descriptor < 0)
            return path;
        descriptors_.push_back(descriptor);
        return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(descriptor);
    }

private:
    std::vector<int> descriptors_;
};

Status mailFiles(const std::vector<fs::path>& files)
{
    // Must stay in scope until the waits below are over, because its destructor closes the
    // descriptors behind the /proc names.
    HeldFiles held;
    std::vector<fs::path> named;
    for (const fs::path& file : files)
        named.push_back(held.nameable(file));
    QStringList arguments;
    for (const std::string& argument : mailArguments(named))
        arguments << QString::fromStdString(argument);
    // xdg-email says within moments that no mail program takes the message, and exits with an
    // error; a mail program that opens its window may keep it running for as long as the user
    // writes, and is left to run.
    auto* mailer = new QProcess;
    // Error output is merged in, so the reason read at the end is found whichever stream it was
    // written to.
    mailer->setProcessChannelMode(QProcess::MergedChannels);
    // The process object may outlive this call, so it deletes itself when the mailer ends. A
    // mailer that fails to start never emits finished, hence the second connection.
    QObject::connect(mailer, &QProcess::finished, mailer, &QObject::deleteLater);
    QObject::connect(mailer, &QProcess::errorOccurred, mailer, [mailer](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            mailer->deleteLater();
    });
    mailer->start(QStringLiteral("xdg-email"), arguments);
    // deleteLater acts only once control is back in an event loop, so the object can still be
    // asked for its error here and for its exit code and output below.
    if (!mailer->waitForStarted(5000))
        return fail("xdg-email cannot be started: " + mailer->errorString().toStdString());
    // Still running after 5 seconds counts as success; what the mailer does later is not reported.
    if (!mailer->waitForFinished(5000))
        return ok();
    if (mailer->exitStatus() == QProcess::NormalExit && mailer->exitCode() == 0)
        return ok();
    // Its last line says why; the lines above name every program it tried.
    const QStringList said
        = QString::fromLocal8Bit(mailer->readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return fail(said.isEmpty() ? "xdg-email exited with code " + std::to_string(mailer->exitCode())
                               : said.back().trimmed().toStdString());
}

UploadOutcome uploadFiles(
    const net::FtpLogin& login, const std::vector<fs::path>& files, WorkProgress& progress)
{
    UploadOutcome outcome;
    const int count = int(files.size());
    // The flag is checked before each file. Files not reached after a stop appear neither in sent
    // nor in failures, so the two lists can add up to less than the input.
    for (int index = 0; index < count && !progress.stopped(); ++index) {
        const fs::path& file = files[size_t(index)];
        progress.step(index, count,
            QStringLiteral("#%1 / %2  %3")
                .arg(index + 1)
                .arg(count)
                .arg(QString::fromStdString(file.filename().string())));
        const Status sent
            = net::uploadFtp(login, file, [&progress](long long done, long long total) {
                  // Fills the bar with the bytes of the current file, replacing the file count set
                  // by step but keeping its line of text.
                  progress.amount(done, total);
                  return !progress.stopped();
              });
        if (sent)
            outcome.sent.push_back(file);
        else
            outcome.failures.push_back(sent.error());
    }
    return outcome;
}

void runFtpUpload(QWidget* owner, const net::FtpLogin& login, const std::vector<fs::path>& files)
{
    // The worker fills this through a reference and returns ok even when files failed; the
    // failures are judged from the lists afterwards.
    UploadOutcome outcome;
    (void)runLongWork(owner, QStringLiteral("FTP 传输"), [&](WorkProgress& progress) {
        outcome = uploadFiles(login, files, progress);
        return ok();
    });
    // Both tests are needed. If 5 files were given and the user stopped between files after 2,
    // there are no failures, yet the report "2 / 5" is due.
    if (outcome.failures.empty() && outcome.sent.size() == files.size())
        return;
    QString report
        = QStringLiteral("已传输 %1 / %2 个文件。").arg(outcome.sent.size()).arg(files.size());
    for (const Error& failure : outcome.failures)
        report += "\n" + widgets::reasonText(failure);
    QMessageBox::critical(owner, caption, report);
}

fs::path runDownloadDialog(QWidget* owner, const fs::path& folder)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("下载"));
    auto* column = new QVBoxLayout(&dialog);
    auto* rows = new QFormLayout;
    auto* address = new QLineEdit(&dialog);
    address->setMaxLength(511);
    address->setMinimumWidth(420);
    rows->addRow(QStringLiteral("URL:"), address);
    column->addLayout(rows);
    auto* status = new QLabel(&dialog);
    column->addWidget(status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    column->addWidget(buttons);
    fs::path downloaded;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK runs this handler and is not connected to accept, so after an empty address or a failed
    // download the dialog stays open with the text still there to correct.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const std::string url = address->text().trimmed().toStdString();
        if (url.empty()) {
            QMessageBox::warning(&dialog, caption, QStringLiteral("请输入要下载的图像的 URL。"));
            address->setFocus();
            return;
        }
        status->setText(QStringLiteral("正在连接..."));
        // Holds a failure until the worker assigns the real result. The Status returned beside it
        // mirrors that result, so a successful run means that got holds a path.
        Result<fs::path> got = fail("");
        const Status run = runLongWork(
            &dialog, QStringLiteral("正在重新获取图像..."), [&](WorkProgress& progress) {
                got = net::download(url, folder, [&progress](long long done, long long total) {
                    progress.amount(done, total);
                    return !progress.stopped();
                });
                return got ? ok() : Status(fail(got.error()));
            });
        if (!run) {
            status->clear();
            QMessageBox::critical(&dialog, caption,
                widgets::failureText(
                    QStringLiteral("Zelmorand 无法连接到\n%1\n").arg(QString::fromStdString(url)),
                    run.error()));
            return;
        }
        status->setText(QStringLiteral("OK"));
        // Set on success alone; leaving the dialog by Cancel returns the path still empty, even
        // after failed attempts.
        downloaded = *got;
        dialog.accept();
    });
    dialog.exec();
    return downloaded;
}

} // namespace zel::publish
