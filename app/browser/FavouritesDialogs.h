// The favourites dialogs: add the shown folder under a name, and view, sort and delete the list.
// Both edit the Favorites group of the settings in memory; it is saved at exit.
#pragma once

#include "core/settings/Favorites.h"

#include <QDialog>

#include <filesystem>

class QTreeWidget;

namespace zel::browser {

// Asks for a name and adds `folder`; false when nothing was added (cancelled, already there, or
// the list is full, each told to the user).
bool addFavourite(core::Favorites& favorites, const std::filesystem::path& folder, QWidget* owner);

class FavouritesDialog : public QDialog
{
    Q_OBJECT

public:
    FavouritesDialog(core::Favorites& favorites, QWidget* parent = nullptr);
    // Removes the selected rows and stores the list in the order it shows.
    void removeSelected();
    QTreeWidget* list() const { return list_; }

private:
    core::Favorites& favorites_;
    QTreeWidget* list_;
};

} // namespace zel::browser
