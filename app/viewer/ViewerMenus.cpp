// The viewer's menu bar, toolbars, tool band, status bar and context menu, built from the command
// tables.
#include "viewer/ViewerWindow.h"

#include "resources/Icons.h"
#include "viewer/Commands.h"
#include "viewer/canvas/Canvas.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace zel::viewer {

namespace {

// The pictures of the commands, from the program's icon set.
struct CommandIcon
{
    // The command number, as used in the menu and toolbar tables.
    int command;
    // The name under which resources::icon finds the picture.
    const char* icon;
};

// Commands may share a picture, as 588 and 589 do. The order of rows matters only if a number is
// repeated, since the first match is used.
const CommandIcon commandIcons[] = {
    {473, "save"},
    {475, "save-as"},
    {459, "print"},
    {579, "options"},
    {108, "settings"},
    {420, "viewer-undo"},
    {669, "viewer-redo"},
    {431, "fullscreen"},
    {485, "viewer-fit"},
    {309, "viewer-actual-size"},
    {836, "viewer-grid"},
    {621, "viewer-zoom-in"},
    {623, "viewer-actual-size"},
    {622, "viewer-zoom-out"},
    {484, "viewer-magnifier"},
    {790, "filters"},
    {803, "viewer-own-filter"},
    {609, "viewer-frame-back"},
    {804, "viewer-frames"},
    {610, "viewer-frame-forward"},
    {581, "viewer-palette"},
    {582, "viewer-histogram"},
    {113, "help"},
    {286, "viewer-close-window"},
    {442, "viewer-contrast-up"},
    {441, "viewer-contrast-down"},
    {564, "viewer-clear"},
    {684, "viewer-colourise-more"},
    {685, "viewer-colourise-less"},
    {686, "viewer-gamma-up"},
    {687, "viewer-gamma-down"},
    {647, "viewer-greyscale"},
    {649, "viewer-sepia"},
    {467, "viewer-half-tone"},
    {665, "viewer-transparency"},
    {468, "viewer-which-colour"},
    {543, "viewer-change-colour"},
    {580, "viewer-monochrome"},
    {596, "viewer-select"},
    {688, "viewer-drawing-colour"},
    {630, "viewer-crop-rectangle"},
    {698, "viewer-crop-rounded"},
    {690, "viewer-crop-ellipse"},
    {700, "viewer-crop-polygon"},
    {695, "viewer-lasso"},
    {604, "viewer-pencil"},
    {597, "viewer-transparent-pencil"},
    {607, "viewer-line"},
    {608, "viewer-line-fan"},
    {599, "viewer-text"},
    {590, "viewer-guide-text"},
    {282, "email"},
    {283, "properties"},
    {290, "hex"},
    {267, "edit-paste"},
    {588, "clipboard"},
    {589, "clipboard"},
    {527, "wallpaper"},
    {526, "wallpaper"},
    {591, "wallpaper"},
    {529, "web"},
    {105, "about"},
};

// Gives an empty icon for a command without a row, so menus can ask for every number and such
// items show only their text.
QIcon commandIcon(int command)
{
    const auto found = std::find_if(std::begin(commandIcons), std::end(commandIcons),
        [command](const CommandIcon& row) { return row.command == command; });
    return found == std::end(commandIcons) ? QIcon() : resources::icon(found->icon);
}

} // namespace

// Turns the flat table into menus. The sign of a row's command tells its kind: 0 is a separator, a
// negative number makes a submenu, and a positive one is a command. Call it before buildToolbars,
// so that actions_ holds the menu items and the buttons can follow them.
void ViewerWindow::buildMenus()
{
    std::map<QString, QMenu*> menus;
    const auto menuAt = [&](const QString& path) -> QMenu* {
        if (const auto found = menus.find(path); found != menus.end())
            return found->second;
        // Top-level menus come in table order; a submenu is made where its place row stands.
        QMenu* made = menuBar()->addMenu(path);
        menus[path] = made;
        return made;
    };
    for (const MenuEntry& entry : menuEntries()) {
        const QString path = QString::fromUtf8(entry.menu);
        QMenu* menu = menuAt(path);
        const QString text = QString::fromUtf8(entry.text);
        if (entry.command == 0) {
            menu->addSeparator();
            continue;
        }
        if (entry.command < 0) {
            // The submenu is filed under its full path: text "B" in menu "A" gives "A/B". This row
            // must come before the rows that name that path, or menuAt would make a top-level menu
            // called "A/B".
            menus[path + QLatin1Char('/') + text] = menu->addMenu(text);
            continue;
        }
        // Text and shortcut are divided by a tab: "Save\tCtrl+S" gives the label "Save" and the
        // shortcut "Ctrl+S". Without a tab the shortcut is empty and none is set.
        const QString label = text.section(QLatin1Char('\t'), 0, 0);
        const QString shortcut = text.section(QLatin1Char('\t'), 1);
        QAction* item = menu->addAction(commandIcon(entry.command), label);
        if (!shortcut.isEmpty())
            item->setShortcut(QKeySequence(shortcut));
        const int number = entry.command;
        // The state is taken once, while building, so the handlers have to be registered by then.
        item->setEnabled(hasCommand(number));
        connect(item, &QAction::triggered, this, [this, number] { command(number); });
        // These three show a state. Only 309 starts ticked.
        if (number == 485 || number == 309 || number == 665) {
            item->setCheckable(true);
            item->setChecked(number == 309);
        }
        // emplace keeps the first item of a number, so if a command stands in several menus,
        // action() means the first.
        actions_.emplace(number, item);
    }
}

// Builds two rows at the top and a band at the left, all through addButton. A button whose command
// already has an action follows that action; one without becomes the action itself.
void ViewerWindow::buildToolbars()
{
    QToolBar* bar = addToolBar(tr("工具栏"));
    bar->setIconSize(QSize(20, 20));
    bar->setMovable(false);
    const auto addButton = [this](QToolBar* into, int number, bool checkable) {
        QAction* button = into->addAction(commandIcon(number), QString());
        // The buttons explain themselves only when the user keeps tooltips on.
        const char* tip = settings_.main.tooltips ? tooltipOf(number) : nullptr;
        button->setToolTip(tip ? QString::fromUtf8(tip) : QString());
        button->setCheckable(checkable);
        button->setEnabled(hasCommand(number));
        if (number == 803 || number == 596)
            addDropDown(into, button, number);
        connect(button, &QAction::triggered, this, [this, number, button] {
            // The handler of 665 reads the tick of the registered action, not of the button that
            // was clicked. The button's new state must therefore be copied there before the
            // command runs.
            if (number == 665 && action(665))
                action(665)->setChecked(button->isChecked());
            command(number);
        });
        if (!actions_.count(number))
            actions_.emplace(number, button);
        else
            connect(
                actions_[number], &QAction::changed, button, [button, source = actions_[number]] {
                    // Mirrors the registered action whenever it changes. setChecked does not emit
                    // triggered, so the command is not run a second time. The button is the
                    // connection's context, so the link ends with it.
                    button->setEnabled(source->isEnabled());
                    if (button->isCheckable())
                        button->setChecked(source->isChecked());
                });
    };
    for (const ToolbarEntry& entry : toolbarEntries()) {
        if (entry.command == 0) {
            bar->addSeparator();
            continue;
        }
        addButton(bar, entry.command, entry.checkable);
        // The close button ends the first row.
        if (entry.command == 286) {
            addToolBarBreak();
            // From here on bar means the second row, and the remaining entries land there.
            bar = addToolBar(tr("颜色工具栏"));
            bar->setIconSize(QSize(20, 20));
            bar->setMovable(false);
        }
    }
    QToolBar* band = new QToolBar(tr("绘图工具"), this);
    band->setIconSize(QSize(20, 20));
    band->setMovable(false);
    addToolBar(Qt::LeftToolBarArea, band);
    for (const int number : toolBandCommands())
        addButton(band, number, false);
}

// Hangs a menu on a button that is already in the bar. This order is needed because
// widgetForAction finds a tool button only for an action the bar holds.
void ViewerWindow::addDropDown(QToolBar* bar, QAction* button, int number)
{
    auto* menu = new QMenu(this);
    const auto item = [&](int command, const QString& text) {
        QAction* entry = menu->addAction(text);
        entry->setEnabled(hasCommand(command));
        // this-> is needed because the parameter hides the method of the same name. The number is
        // captured by value, as the click comes long after this call has ended.
        connect(entry, &QAction::triggered, this, [this, command] { this->command(command); });
    };
    if (number == 803) {
        item(805, tr("1x1 滤镜"));
        item(806, tr("3x3 滤镜"));
        menu->addSeparator();
        item(808, tr("自定义滤镜"));
        // The button itself only opens its menu.
        button->setEnabled(hasCommand(805));
    } else {
        item(596, tr("矩形区域(&R)"));
        item(683, tr("椭圆形区域(&E)"));
    }
    button->setMenu(menu);
    // With InstantPopup a click anywhere opens the menu, as 803 has no action of its own here.
    // MenuButtonPopup keeps 596 itself on the button and opens the menu from the arrow.
    if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(button)))
        tool->setPopupMode(
            number == 803 ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
}

void ViewerWindow::buildStatusBar()
{
    // The minimum widths of the four parts. The last has none and gets stretch 1 instead, so it
    // takes the room left over.
    const int widths[] = {200, 140, 160, 0};
    for (int part = 0; part < 4; ++part) {
        status_[part] = new QLabel(this);
        if (widths[part] > 0)
            status_[part]->setMinimumWidth(widths[part]);
        statusBar()->addWidget(status_[part], part == 3 ? 1 : 0);
    }
    status_[3]->setText(QStringLiteral("X:      Y:"));
}

// Builds the menu anew at each opening, so the enabled states are current. exec blocks until the
// menu closes, which lets it live on the stack. where must be in screen coordinates, as
// QMenu::exec expects.
void ViewerWindow::showContextMenu(QPoint where)
{
    QMenu menu(this);
    const auto add = [&](QMenu& into, int number, const QString& text) {
        QAction* item = into.addAction(commandIcon(number), text);
        item->setEnabled(hasCommand(number));
        connect(item, &QAction::triggered, this, [this, number] { command(number); });
    };
    add(menu, 282, tr("电子邮件(&E)"));
    add(menu, 483, tr("FTP 传输(&F)"));
    menu.addSeparator();
    QMenu* copy = menu.addMenu(tr("复制到剪贴板(&C)"));
    add(*copy, 588, tr("BMP 格式"));
    add(*copy, 589, tr("DIB 格式"));
    add(menu, 267, tr("Co&ller"));
    menu.addSeparator();
    add(menu, 283, tr("属性(&P)"));
    QMenu* wallpaper = menu.addMenu(tr("用作为墙纸"));
    add(*wallpaper, 527, tr("居中"));
    add(*wallpaper, 526, tr("平铺"));
    add(*wallpaper, 591, tr("适合桌面"));
    add(*wallpaper, 592, tr("预览"));
    menu.addSeparator();
    add(menu, 431, tr("全屏幕(&F)"));
    add(menu, 290, tr("十六进制显示(&H)"));
    menu.exec(where);
}

} // namespace zel::viewer
