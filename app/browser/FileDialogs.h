// The dialogs of file management: copy or move to a folder, rename one file after another, and
// rename a batch by a template or a change of case. Each works on the full paths of the files
// chosen in the list, and reports what it could not do.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace zel::browser {

// The choice for a target that exists, as `ask_copyto` stores it: 0 ask, 1 skip, 2 replace.
QComboBox* clashChoiceBox(int stored);

// Asks whether a missing target folder should be made, and makes it; false when it is not there.
bool targetFolderReady(QWidget* owner, QLineEdit* folder);

class CopyMoveDialog : public QDialog
{
    Q_OBJECT

public:
    CopyMoveDialog(bool move, std::vector<std::filesystem::path> files, int& clashChoice,
        QWidget* parent = nullptr);
    QLineEdit* folder() const { return folder_; }
    QComboBox* clashBox() const { return clash_; }
    QRadioButton* readOnly() const { return readOnly_; }
    // What went wrong, a line each, after the work.
    const QStringList& failures() const { return failures_; }

private:
    bool move_;
    std::vector<std::filesystem::path> files_;
    int& clashChoice_;
    QLineEdit* folder_;
    QComboBox* clash_;
    QRadioButton* readOnly_;
    QStringList failures_;
    void run();
};

class RenameDialog : public QDialog
{
    Q_OBJECT

public:
    RenameDialog(
        std::vector<std::filesystem::path> files, int& clashChoice, QWidget* parent = nullptr);
    QLineEdit* newName() const { return name_; }
    QLineEdit* folder() const { return folder_; }
    QComboBox* clashBox() const { return clash_; }
    // Each file renamed so far, with its new path.
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& renamed() const
    {
        return renamed_;
    }

private:
    std::vector<std::filesystem::path> files_;
    size_t current_ = 0;
    int& clashChoice_;
    QLabel* shown_;
    QLineEdit* name_;
    QLineEdit* folder_;
    // The files' own folder, and the text it was shown as: a folder named in another encoding
    // does not survive as text.
    std::filesystem::path ownFolder_;
    QString ownFolderText_;
    QComboBox* clash_;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> renamed_;
    void renameCurrent();
    void showCurrent();
};

class BatchRenameDialog : public QDialog
{
    Q_OBJECT

public:
    BatchRenameDialog(std::vector<std::filesystem::path> files, QWidget* parent = nullptr);
    QCheckBox* useTemplate() const { return useTemplate_; }
    QRadioButton* underscore() const { return underscore_; }
    QLineEdit* pattern() const { return pattern_; }
    QComboBox* action() const { return action_; }
    QTreeWidget* rows() const { return rows_; }
    void test();
    // Renames every row; a name that is taken or a file that is gone is passed over.
    void renameAll();
    const QStringList& failures() const { return failures_; }

private:
    std::vector<std::filesystem::path> files_;
    QCheckBox* useTemplate_;
    QRadioButton* plain_;
    QRadioButton* underscore_;
    QLineEdit* pattern_;
    QComboBox* action_;
    QTreeWidget* rows_;
    QString lastPattern_;
    QStringList failures_;
    // The new name of each file, in the bytes it will have; the list shows them as text.
    std::vector<std::string> fresh_;
    std::vector<std::string> fileNames() const;
    void showFresh();
    void renumber(const QString& pattern);
    void applyCase();
};

} // namespace zel::browser
