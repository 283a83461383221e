/*
 * Keeps one QAction and one handler per command id in two separate maps, so actions and handlers
 * can be registered in either order. Actions and aliases carry no logic of their own: their
 * triggered signal goes to trigger(), which looks the handler up at that moment, so a handler
 * replaced later takes effect at once. disableUnhandled() greys out actions without a handler, and
 * a later handle() enables its action again.
 */
#include "browser/Commands.h"

#include "resources/Icons.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace zel::browser {

CommandTable::CommandTable(QWidget* owner)
    : QObject(owner)
    , owner_(owner)
{
}

QAction* CommandTable::define(
    int id, const QString& label, const char* icon, const QString& shortcut)
{
    // The first definition wins: a second call for the same id gets the existing action, and its
    // label, icon and shortcut are ignored.
    if (QAction* existing = action(id))
        return existing;
    auto* made = new QAction(label, owner_);
    if (icon != nullptr)
        made->setIcon(resources::icon(icon));
    if (!shortcut.isEmpty()) {
        made->setShortcut(QKeySequence(shortcut));
        made->setShortcutContext(Qt::WindowShortcut);
        // Qt fires a shortcut only for an action that is attached to a widget, so the key works
        // even if no menu holds the action.
        owner_->addAction(made);
    }
    made->setData(id);
    connect(made, &QAction::triggered, this, [this, id] { trigger(id); });
    actions_[id] = made;
    return made;
}

QAction* CommandTable::action(int id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

QAction* CommandTable::alias(int id, const QString& label, const char* icon, QObject* parent)
{
    auto* face = new QAction(label, parent);
    if (icon != nullptr)
        face->setIcon(resources::icon(icon));
    face->setData(id);
    QAction* main = action(id);
    face->setEnabled(isHandled(id) && (main == nullptr || main->isEnabled()));
    // The face is the connection's context, so the link ends when the alias is deleted with its
    // parent.
    if (main != nullptr)
        connect(main, &QAction::changed, face,
            [this, face, main, id] { face->setEnabled(isHandled(id) && main->isEnabled()); });
    connect(face, &QAction::triggered, this, [this, id] { trigger(id); });
    return face;
}

void CommandTable::handle(int id, std::function<void()> handler)
{
    handlers_[id] = std::move(handler);
    if (QAction* known = action(id))
        known->setEnabled(true);
}

bool CommandTable::isHandled(int id) const
{
    return handlers_.contains(id);
}

void CommandTable::trigger(int id)
{
    const auto found = handlers_.find(id);
    if (found != handlers_.end() && found->second)
        found->second();
}

void CommandTable::disableUnhandled()
{
    for (auto& [id, made] : actions_)
        if (!isHandled(id))
            made->setEnabled(false);
}

std::vector<int> CommandTable::enabledWithoutHandler() const
{
    std::vector<int> found;
    for (const auto& [id, made] : actions_)
        if (made->isEnabled() && !isHandled(id))
            found.push_back(id);
    return found;
}

std::vector<int> CommandTable::ids() const
{
    std::vector<int> all;
    for (const auto& entry : actions_)
        all.push_back(entry.first);
    return all;
}

} // namespace zel::browser
