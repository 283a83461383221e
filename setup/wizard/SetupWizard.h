// The setup wizard: welcome, agreement, install folder, tasks, summary and installation, finish.
#pragma once

#include "wizard/Installation.h"

#include <QWizard>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace zel::setup {

class SetupWizard : public QWizard
{
    Q_OBJECT
public:
    explicit SetupWizard(fs::path source, QWidget* parent = nullptr);

    void reject() override;
    void done(int result) override;

    enum Page
    {
        Welcome,
        Agreement,
        Folder,
        Tasks,
        Summary,
        Finish,
    };

    fs::path folder() const;
    InstallTasks tasks() const;
    // Runs the installation; the wizard shows each file as it is copied.
    void runInstallation();
    bool installed() const { return installed_; }

private:
    QWizardPage* welcomePage();
    QWizardPage* agreementPage();
    QWizardPage* folderPage();
    QWizardPage* tasksPage();
    QWizardPage* summaryPage();
    QWizardPage* finishPage();

    fs::path source_;
    QLineEdit* folder_ = nullptr;
    QCheckBox* startMenu_ = nullptr;
    QCheckBox* programs_ = nullptr;
    QCheckBox* sendTo_ = nullptr;
    QCheckBox* desktop_ = nullptr;
    QCheckBox* shellExtension_ = nullptr;
    QPlainTextEdit* summary_ = nullptr;
    QLabel* copying_ = nullptr;
    QLabel* file_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QCheckBox* runNow_ = nullptr;
    QCheckBox* showReadme_ = nullptr;
    QLabel* finished_ = nullptr;
    bool installed_ = false;
};

// True when the folder exists and a file can be made in it.
bool folderIsWritable(const fs::path& folder);

} // namespace zel::setup
