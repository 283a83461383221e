// The faces of the main window's command table: the menu bar, the large and small toolbars with
// their drop-down menus, and the context menus of the file list, the selection and the tree.

#include "browser/MainWindow.h"

#include "browser/MenuTables.h"
#include "core/formats/Catalogue.h"
#include "core/settings/Settings.h"
#include "resources/Icons.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace zel::browser {

// Turns static tables of entries into menus and toolbars that all lead to one command table keyed
// by id. Commands are defined first, because the menu bar, the toolbar and the context menus fetch
// them by id afterwards. The menu bar shows the command's own action, while toolbars, drop-downs
// and context menus show aliases, which carry their own wording and icon. A toolbar button is
// found again through the id in its action's data. The toolbar is thrown away and rebuilt on each
// change of type, so its checked states are derived anew from the window's state.
void MainWindow::buildCommands()
{
    // Held in a std::function because a lambda declared with auto could not call itself. It
    // captures itself by reference, so it must not outlive this method.
    std::function<void(const std::vector<MenuEntry>&)> define
        = [&](const std::vector<MenuEntry>& entries) {
              for (const MenuEntry& entry : entries) {
                  if (entry.kind == MenuEntry::Kind::Item)
                      commands_->define(entry.id, QString::fromUtf8(entry.label), entry.icon,
                          QString::fromUtf8(entry.shortcut));
                  // Runs for every entry, whatever its kind; an entry without children ends the
                  // descent. A submenu's heading defines no command, only the items below it do.
                  define(entry.children);
              }
          };
    for (const MenuBar& popup : mainMenu())
        define(popup.entries);
    // Id 0 marks a separator in the toolbar tables and has no command.
    for (const auto* table : {&largeToolbar(), &smallToolbar()})
        for (const ToolButton& button : *table)
            if (button.id != 0) {
                QAction* made
                    = commands_->define(button.id, QString::fromUtf8(button.tip), button.icon);
                if (button.checkable)
                    made->setCheckable(true);
            }
    // Commands offered by drop-downs and context menus: 409, 410 and 474 stand in the drop-down of
    // 408, convertFromMenu and addResources in the resource view's menu.
    commands_->define(command::convertFromMenu, QStringLiteral("转换(&C)"), "convert");
    commands_->define(command::selectAll, QStringLiteral("全部选择"));
    commands_->define(409, QStringLiteral("将信息存储在内部(&I)"));
    commands_->define(410, QStringLiteral("将信息存储在外部(&O)"));
    commands_->define(474, QStringLiteral("内、外部同时存储信息(&B)"));
    commands_->define(command::addSelected, QStringLiteral("添加到列表"));
    commands_->define(command::addResources, QStringLiteral("选择(&S)"));
    commands_->define(command::remove, QStringLiteral("删除(&D)"), "delete");

    // An action group is exclusive by default, so checking one view unchecks the others. The
    // actions are fetched by id here, which is why the groups come after the definitions.
    auto* views = new QActionGroup(this);
    for (int id : {command::detailsWithGrid, command::detailsWithoutGrid, command::list,
             command::smallIcons, command::largeIcons, command::thumbnails}) {
        commands_->action(id)->setCheckable(true);
        views->addAction(commands_->action(id));
    }
    auto* toolbars = new QActionGroup(this);
    for (int id : {command::largeToolbar, command::smallToolbar, command::noToolbar}) {
        commands_->action(id)->setCheckable(true);
        toolbars->addAction(commands_->action(id));
    }
}

void MainWindow::buildMenus()
{
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill
        = [&](QMenu* menu, const std::vector<MenuEntry>& entries) {
              for (const MenuEntry& entry : entries) {
                  switch (entry.kind) {
                  case MenuEntry::Kind::Item:
                      // The command's own action goes into the menu, so its enabled and checked
                      // state shows here without further work.
                      menu->addAction(commands_->action(entry.id));
                      break;
                  case MenuEntry::Kind::Separator:
                      menu->addSeparator();
                      break;
                  case MenuEntry::Kind::Submenu: {
                      QMenu* below = menu->addMenu(QString::fromUtf8(entry.label));
                      if (entry.icon != nullptr)
                          below->setIcon(resources::icon(entry.icon));
                      fill(below, entry.children);
                      break;
                  }
                  case MenuEntry::Kind::RecentFiles:
                      // The member is set before fillRecentFiles is called, as that method
                      // receives no menu. With two such entries in the tables the later one would
                      // be kept.
                      recentMenu_ = menu->addMenu(QString::fromUtf8(entry.label));
                      fillRecentFiles();
                      break;
                  }
              }
          };
    for (const MenuBar& popup : mainMenu())
        fill(menuBar()->addMenu(QString::fromUtf8(popup.title)), popup.entries);
}

// Builds a menu that deletes itself when closed, so callers only pop it up and keep no pointer.
// The entries are read before the method returns, so a local vector will do. Anything that is
// neither separator nor submenu is taken as a command, so a RecentFiles entry does not belong in
// these tables.
QMenu* MainWindow::contextMenu(const std::vector<MenuEntry>& entries, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill
        = [&](QMenu* into, const std::vector<MenuEntry>& rows) {
              for (const MenuEntry& entry : rows) {
                  if (entry.kind == MenuEntry::Kind::Separator)
                      into->addSeparator();
                  else if (entry.kind == MenuEntry::Kind::Submenu)
                      fill(into->addMenu(QString::fromUtf8(entry.label)), entry.children);
                  else
                      into->addAction(commands_->alias(
                          entry.id, QString::fromUtf8(entry.label), entry.icon, into));
              }
          };
    fill(menu, entries);
    return menu;
}

void MainWindow::buildToolbar()
{
    // The pointer is reset because the method may return without a new toolbar, and
    // showFilterSwitch and showDropDown take null to mean that there is none.
    if (toolbar_ != nullptr) {
        removeToolBar(toolbar_);
        delete toolbar_;
        toolbar_ = nullptr;
    }
    const int type = toolbarType_;
    // Mirrors the type in the menu: 2 checks the large toolbar, 1 the small one, any other value
    // none. setChecked emits toggled but not triggered.
    for (int id : {command::largeToolbar, command::smallToolbar, command::noToolbar})
        commands_->action(id)->setChecked(false);
    commands_
        ->action(type == 2  ? command::largeToolbar
                : type == 1 ? command::smallToolbar
                            : command::noToolbar)
        ->setChecked(true);
    if (type != 1 && type != 2)
        return;
    toolbar_ = new QToolBar(QStringLiteral("工具栏"), this);
    toolbar_->setMovable(false);
    toolbar_->setIconSize(type == 2 ? QSize(32, 32) : QSize(18, 18));
    toolbar_->setToolButtonStyle(type == 2 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    const bool tips = setting("tooltips", 1) != 0;
    for (const ToolButton& button : type == 2 ? largeToolbar() : smallToolbar()) {
        if (button.id == 0) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* face
            = commands_->alias(button.id, QString::fromUtf8(button.label), button.icon, toolbar_);
        face->setToolTip(tips ? QString::fromUtf8(button.tip) : QString());
        face->setCheckable(button.checkable);
        // The two buttons show opposite sides of catalogueMode_, so exactly one of them is checked
        // after a rebuild.
        if (button.id == command::browse)
            face->setChecked(!catalogueMode_);
        if (button.id == command::catalogues)
            face->setChecked(catalogueMode_);
        if (button.id == 552)
            face->setChecked(applyFilters_->isChecked());
        // A button without a label takes its tip as text, so that its action is not nameless. The
        // test reads the first character, so a label may be empty but not null.
        if (button.label[0] == '\0')
            face->setText(QString::fromUtf8(button.tip));
        // The toolbar creates the button widget in this call, so widgetForAction can find it only
        // afterwards.
        toolbar_->addAction(face);
        // The arrow beside a drop-down button opens its menu; the button itself its command.
        if (button.dropDown)
            if (auto* shown = qobject_cast<QToolButton*>(toolbar_->widgetForAction(face))) {
                // With the button as parent, the menu goes when the toolbar is deleted.
                auto* menu = new QMenu(shown);
                const int id = button.id;
                // Filled at each opening instead of once, so the favourites list is up to date.
                // The id is copied because the handler runs long after the loop has ended.
                connect(
                    menu, &QMenu::aboutToShow, this, [this, id, menu] { fillDropDown(id, menu); });
                shown->setMenu(menu);
                shown->setPopupMode(QToolButton::MenuButtonPopup);
            }
    }
    addToolBar(Qt::TopToolBarArea, toolbar_);
}

// Brings the toolbar's filter button in line with the checkbox without rebuilding the toolbar.
// With no toolbar the loop runs over an empty list.
void MainWindow::showFilterSwitch()
{
    for (QAction* face : toolbar_ != nullptr ? toolbar_->actions() : QList<QAction*>{})
        if (face->data().toInt() == 552)
            face->setChecked(applyFilters_->isChecked());
}

// The type is stored first because buildToolbar takes no argument and reads it from the member.
void MainWindow::setToolbarType(int type)
{
    toolbarType_ = type;
    buildToolbar();
}

void MainWindow::fillDropDown(int id, QMenu* menu)
{
    // The same menu is filled again at every opening, so without this its entries would pile up.
    // An id that matches no branch leaves the menu empty.
    menu->clear();
    auto add = [&](int command, const char* label, const char* icon = nullptr) {
        menu->addAction(commands_->alias(command, QString::fromUtf8(label), icon, menu));
    };
    if (id == 567) {
        add(304, "将当前文件夹添加到收藏夹(&A)");
        add(303, "编辑收藏夹(&E)");
        menu->addSeparator();
        for (const core::FavoriteEntry& entry : settings_.favorites.entries) {
            auto* go
                = menu->addAction(resources::icon("browse"), QString::fromStdString(entry.name));
            go->setToolTip(QString::fromStdString(entry.folder));
            // The handler keeps its own copy of the path, so it does not depend on the favourites
            // entry still being there when it runs.
            const QString folder = QString::fromStdString(entry.folder);
            connect(go, &QAction::triggered, this, [this, folder] { showInTree(folder); });
        }
    } else if (id == 408) {
        add(409, "将信息存储在内部(&I)");
        add(410, "将信息存储在外部(&O)");
        menu->addSeparator();
        add(474, "内、外部同时存储信息(&B)");
    } else if (id == 486) {
        add(command::detailsWithGrid, "详细资料 (带网格)");
        add(command::detailsWithoutGrid, "详细资料 (无网格)");
        menu->addSeparator();
        add(command::list, "列表");
        menu->addSeparator();
        add(command::smallIcons, "小图标");
        add(command::largeIcons, "大图标");
        menu->addSeparator();
        add(command::thumbnails, "缩略图");
    } else if (id == 785) {
        add(618, "选择源...");
        menu->addSeparator();
        add(784, "扫描...", "scan");
    } else if (id == 553) {
        add(557, "显示并设置滤镜");
        menu->addSeparator();
        add(556, "复位所有滤镜");
    } else if (id == 113) {
        add(1629, "为什么不显示缩略图?(&W)");
        menu->addSeparator();
        add(1628, "帮助(&H)...", "help");
    } else if (id == 368) {
        add(command::copyTo, "复制到...", "copy-to");
        add(command::moveTo, "移动到...", "move-to");
        add(command::rename, "重命名...", "rename");
    }
}

// Opens a drop-down's menu without its arrow being pressed. This menu is filled directly, not
// through aboutToShow, and deletes itself on closing.
void MainWindow::showDropDown(int id)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillDropDown(id, menu);
    // The lambda searches the toolbar for the button's action and gives null if it is absent;
    // widgetForAction then returns null too, and the menu opens at the mouse pointer.
    QWidget* button = toolbar_ != nullptr ? toolbar_->widgetForAction([&]() -> QAction* {
        for (QAction* face : toolbar_->actions())
            if (face->data().toInt() == id)
                return face;
        return nullptr;
    }())
                                          : nullptr;
    // The point is the button's lower left corner: for a height of 40 it is (0, 40) in the
    // button's own coordinates.
    menu->popup(
        button != nullptr ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

void MainWindow::showListContextMenu(const QPoint& at)
{
    // Both file views lead here, and sender tells which one asked. It is set only while a signal
    // is being delivered to the window, so a direct call finds null and opens nothing.
    auto* view = qobject_cast<QAbstractItemView*>(sender());
    if (view == nullptr || !view->indexAt(at).isValid())
        return;
    const std::vector<MenuEntry>* entries = nullptr;
    switch (category_) {
    case Category::Audio:
        entries = &audioContextMenu();
        break;
    case Category::Video:
        entries = &videoContextMenu();
        break;
    case Category::Text:
        entries = &textContextMenu();
        break;
    case Category::Images: {
        // A picture whose format shows no thumbnail gets the menu of a plain file.
        const auto& file = files_->entry(view->indexAt(at).row()).path;
        const bool thumbnail
            = core::isThumbnailEnabled(file.extension().string(), settings_.display.forCatalogue());
        entries = thumbnail ? &imageContextMenu() : &plainImageContextMenu();
        break;
    }
    case Category::Resources:
        // The resource view has a menu of its own; returning here also keeps the null entries from
        // being dereferenced below.
        return;
    }
    // The position is relative to the viewport, not the view; mapping it through the view would
    // miss by the height of the details header.
    contextMenu(*entries, this)->popup(view->viewport()->mapToGlobal(at));
}

void MainWindow::showSelectionContextMenu(const QPoint& at)
{
    if (!selectionList_->indexAt(at).isValid())
        return;
    contextMenu(selectionContextMenu(), this)->popup(selectionList_->viewport()->mapToGlobal(at));
}

void MainWindow::showTreeContextMenu(const QPoint& at)
{
    const QModelIndex under = tree_->indexAt(at);
    if (!under.isValid())
        return;
    if (catalogueMode_) {
        // Built per request because it depends on the row: a top-level row offers a new catalogue,
        // a row below it renaming and deletion.
        std::vector<MenuEntry> entries;
        if (!under.parent().isValid())
            entries = {{MenuEntry::Kind::Item, 612, "新建目录册"}, {MenuEntry::Kind::Separator}};
        else
            entries = {{MenuEntry::Kind::Item, 613, "重命名该目录册"}, {MenuEntry::Kind::Separator},
                {MenuEntry::Kind::Item, 614, "删除该目录册"}};
        // The row under the pointer becomes current before the menu opens, so a command that goes
        // by the current row meets the one that was clicked.
        tree_->setCurrentIndex(under);
        contextMenu(entries, this)->popup(tree_->viewport()->mapToGlobal(at));
        return;
    }
    static const std::vector<MenuEntry> entries{
        {MenuEntry::Kind::Item, 809, "刷新(&R)"},
        {MenuEntry::Kind::Separator},
        {MenuEntry::Kind::Item, 563, "折叠(&C)"},
        {MenuEntry::Kind::Item, 534, "展开(&E)"},
        {MenuEntry::Kind::Separator},
        {MenuEntry::Kind::Item, 304, "添加到收藏夹(&F)", "favourites"},
        {MenuEntry::Kind::Separator},
        {MenuEntry::Kind::Item, 606, "新建文件夹...", "folder-add"},
        {MenuEntry::Kind::Separator},
        {MenuEntry::Kind::Item, 602, "将 EXIF 信息释放为文本文件"},
        {MenuEntry::Kind::Item, 603, "将 IPTC 信息释放为文本文件"},
    };
    contextMenu(entries, this)->popup(tree_->viewport()->mapToGlobal(at));
}

} // namespace zel::browser
