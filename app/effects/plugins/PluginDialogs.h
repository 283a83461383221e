// The plug-in dialog: a tree of the plug-in files of the user's folders with their filters;
// Launch runs the chosen filter on the picture (each run builds on the last and is shown at once),
// Undo takes the last run back, OK keeps every run as an undo step and Cancel drops them. The
// folder manager edits the list of folders.
#pragma once

#include "effects/filters/OwnFilterDialogs.h"
#include "effects/plugins/PluginFolders.h"

#include <QDialog>

class QListWidget;
class QTreeWidget;

namespace zel::effects {

class PluginDialog : public QDialog
{
    Q_OBJECT
public:
    PluginDialog(FilterTarget& target, std::filesystem::path profile, QWidget* parent);

    int fileCount() const;
    // Selects the filter `filter` of the file `file` (or the file itself with -1).
    void select(int file, int filter);
    void launch();
    void about();
    void undo();
    void manage();
    void accept() override;
    void reject() override;

private:
    void fillTree();
    // The selected plug-in and the index of its selected filter (0 for the file itself).
    bool selected(std::filesystem::path& path, int& index) const;

    FilterTarget& target_;
    std::filesystem::path profile_;
    std::vector<FoundPlugin> plugins_;
    std::vector<QImage> runs_;
    QTreeWidget* tree_ = nullptr;
};

class PluginFoldersDialog : public QDialog
{
    Q_OBJECT
public:
    PluginFoldersDialog(std::filesystem::path profile, QWidget* parent);
    void accept() override;

private:
    std::filesystem::path profile_;
    QListWidget* list_ = nullptr;
};

} // namespace zel::effects
