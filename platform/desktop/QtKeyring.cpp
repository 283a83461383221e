// The module Zkeyring: the desktop's keyring through its Qt library. A job runs to its end in an
// event loop of its own, at most a few seconds, so that a keyring that does not answer does not
// hold the program.
#include "desktop/KeyringModule.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace zel::desktop {

namespace {

Status finish(QKeychain::Job& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    if (job.error() != QKeychain::NoError)
        return fail("the keyring did not answer: " + job.errorString().toStdString());
    return ok();
}

class Keyring final : public KeyringModule
{
public:
    Result<QString> readPassword(const QString& service, const QString& key) override
    {
        QKeychain::ReadPasswordJob job(service);
        job.setKey(key);
        if (auto done = finish(job); !done)
            return fail(done.error());
        return job.textData();
    }

    Status writePassword(
        const QString& service, const QString& key, const QString& password) override
    {
        QKeychain::WritePasswordJob job(service);
        job.setKey(key);
        job.setTextData(password);
        return finish(job);
    }
};

} // namespace

} // namespace zel::desktop

extern "C" __attribute__((visibility("default"))) zel::desktop::KeyringModule* zelKeyringModule()
{
    static zel::desktop::Keyring keyring;
    return &keyring;
}
