// Find files: files of one type in a folder (and its subfolders), filtered by a part of the name,
// a size limit and a range of dates; the results go to the selection or are copied elsewhere.
#pragma once

#include "browser/FileOperations.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace zel::browser {

struct FindCriteria
{
    QString extension; // without the dot; an extension that begins with it matches; empty: any
    bool subfolders = false;
    QString namePart; // empty: any name
    std::optional<std::uint64_t> kilobytes; // the size limit, in whole kilobytes
    bool larger = true; // larger than the limit, else smaller
    std::optional<QDate> from; // both dates or neither
    std::optional<QDate> to;
};

// The matching files; `going` is asked after each file found and may stop the search.
std::vector<std::filesystem::path> findFiles(const std::filesystem::path& folder,
    const FindCriteria& criteria, const std::function<bool()>& going = {});

// Copies the found files into a folder. Two found files of the same name never overwrite each
// other: the second is reported and keeps its source.
TransferReport copyFoundFiles(const std::vector<std::filesystem::path>& files,
    const std::filesystem::path& folder, bool move);

class FindFilesDialog : public QDialog
{
    Q_OBJECT

public:
    FindFilesDialog(const QStringList& types, const std::filesystem::path& folder,
        std::function<bool(const std::filesystem::path&)> select, QWidget* parent = nullptr);

private:
    std::function<bool(const std::filesystem::path&)> select_;
    QComboBox* type_;
    QLineEdit* folder_;
    QCheckBox* subfolders_;
    QCheckBox* useName_;
    QLineEdit* name_;
    QCheckBox* useSize_;
    QComboBox* comparison_;
    QLineEdit* size_;
    QCheckBox* useDates_;
    QDateEdit* from_;
    QDateEdit* to_;
    QLabel* count_;
    QListWidget* found_;
    QLineEdit* copyTarget_;
    QCheckBox* deleteAfterCopy_;
    bool stop_ = false;
    void search();
    void copyResults();
    void addRows(bool onlySelected);

protected:
    void keyPressEvent(class QKeyEvent* event) override;
};

} // namespace zel::browser
