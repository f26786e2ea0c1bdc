/*
 * Appends the five actions to the menu through one local helper, so each gets its caption, key,
 * shortcut context and command the same way, and returns pointers to them; the menu owns the
 * actions.
 */
#include "views/table/ui/FindItems.h"

#include <QAction>
#include <QMenu>

namespace movra::views::table::ui {

TFindItems AddFindItems(QMenu* menu, QObject* receiver, const TFindCommands& commands,
                        Qt::ShortcutContext context) {
    auto add = [&](const char* caption, QKeySequence key, const std::function<void()>& command) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setShortcut(key);
        a->setShortcutContext(context);
        // With `receiver` as the context object the connection ends when it is destroyed; the
        // connection keeps its own copy of the command.
        QObject::connect(a, &QAction::triggered, receiver, command);
        return a;
    };
    TFindItems items;
    items.findText = add("Find Text", QKeySequence(Qt::CTRL | Qt::Key_F), commands.findText);
    items.findNext = add("Find Next", QKeySequence(Qt::Key_F3), commands.findNext);
    items.goToRow = add("Go to Row", QKeySequence(Qt::CTRL | Qt::Key_G), commands.goToRow);
    items.goToFirstRow =
        add("Go to First Row", QKeySequence(Qt::CTRL | Qt::Key_Home), commands.goToFirstRow);
    items.goToLastRow =
        add("Go to Last Row", QKeySequence(Qt::CTRL | Qt::Key_End), commands.goToLastRow);
    return items;
}

} // namespace movra::views::table::ui
