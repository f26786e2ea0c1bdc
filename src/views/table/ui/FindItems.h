#pragma once
// The find and go-to items every table view offers (in the View menu it merges, or in its own
// table menu): "Find Text" (Ctrl+F), "Find Next" (F3), "Go to Row" (Ctrl+G), "Go to First Row"
// (Ctrl+Home) and "Go to Last Row" (Ctrl+End), appended to `menu` with their shortcuts in
// `context` and each triggering its command on `receiver`'s thread.

#include <QKeySequence>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QObject;

namespace movra::views::table::ui {

struct TFindCommands {
    std::function<void()> findText, findNext, goToRow, goToFirstRow, goToLastRow;
};

struct TFindItems {
    QAction* findText = nullptr;
    QAction* findNext = nullptr;
    QAction* goToRow = nullptr;
    QAction* goToFirstRow = nullptr;
    QAction* goToLastRow = nullptr;
    std::array<QAction*, 5> All() const {
        return {findText, findNext, goToRow, goToFirstRow, goToLastRow};
    }
};

TFindItems AddFindItems(QMenu* menu, QObject* receiver, const TFindCommands& commands,
                        Qt::ShortcutContext context);

} // namespace movra::views::table::ui
