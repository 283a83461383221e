#include "browser/ConversionRun.h"

#include "core/settings/Settings.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace zel::browser {

namespace {

class DialogProgress : public ConversionProgress
{
public:
    explicit DialogProgress(QProgressDialog* dialog)
        : dialog_(dialog)
    {
    }

    void setFile(int number, int count, const std::filesystem::path& source) override
    {
        const QString name = QString::fromStdString(source.filename().string());
        QMetaObject::invokeMethod(dialog_, [dialog = dialog_, number, count, name] {
            if (dialog == nullptr)
                return;
            dialog->setLabelText(
                QStringLiteral("正在转换 %1 / %2: %3").arg(number).arg(count).arg(name));
        });
        file_ = number;
        count_ = count;
        setPercent(0);
    }

    void setPercent(int percent) override
    {
        const int whole = count_ > 0 ? ((file_ - 1) * 100 + qBound(0, percent, 100)) / count_ : 0;
        QMetaObject::invokeMethod(dialog_, [dialog = dialog_, whole] {
            if (dialog != nullptr)
                dialog->setValue(whole);
        });
    }

    bool stopRequested() const override { return stopped_; }
    void stop() { stopped_ = true; }

    bool ask(const QString& question) override
    {
        bool yes = false;
        QMetaObject::invokeMethod(
            dialog_,
            [dialog = dialog_, &yes, question] {
                yes = QMessageBox::question(dialog, QStringLiteral("Zelmorand"), question)
                    == QMessageBox::Yes;
            },
            Qt::BlockingQueuedConnection);
        return yes;
    }

private:
    QPointer<QProgressDialog> dialog_;
    std::atomic<bool> stopped_ = false;
    std::atomic<int> file_ = 1;
    std::atomic<int> count_ = 1;
};

} // namespace

ConversionOutcome runConversion(QWidget* owner, const ConvertFunction& convert,
    const ConversionRequest& request, const core::Settings& settings)
{
    QProgressDialog dialog(QStringLiteral("正在转换..."), QStringLiteral("取消"), 0, 100, owner);
    dialog.setWindowTitle(QStringLiteral("Zelmorand"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    DialogProgress progress(&dialog);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&progress] { progress.stop(); });

    const core::Settings copy = settings;
    QFutureWatcher<ConversionOutcome> watcher;
    QEventLoop waiting;
    QObject::connect(
        &watcher, &QFutureWatcher<ConversionOutcome>::finished, &waiting, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(
        [&convert, request, copy, &progress] { return convert(request, copy, progress); }));
    waiting.exec();
    dialog.setValue(100);
    return watcher.result();
}

} // namespace zel::browser
