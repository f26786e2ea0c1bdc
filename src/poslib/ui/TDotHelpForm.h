#pragma once
// "Pelt Code Help" (TDotHelpForm): builds a Pelt code pattern from the occupational-group
// outline (digits 1 to 3) and the three worker-function drop-downs (digits 4 to 6). The
// window shows what poslib::TPeltCodeHelp computes. Widgets carry object names so tests can
// drive them.

#include "poslib/TPeltCodeHelp.h"

#include <QDialog>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace movra::poslib::ui {

class TDotHelpForm : public QDialog {
    Q_OBJECT
public:
    TDotHelpForm(TPeltCodeHelp help, QWidget* parent = nullptr);

    // The code as shown ("???.???-???" with the chosen digits).
    QString ShownCode() const;
    // The nine-character pattern OK hands back.
    std::string Pattern() const;

private:
    void Calculate();

    TPeltCodeHelp help_;
    std::vector<QTreeWidgetItem*> items_;
    QLineEdit* code_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    std::array<QComboBox*, 3> digits_{};
};

// The browser as a modal dialog over the data folder's MOVRADOT files: 1 (OK) with `pattern`
// set, or 2 (Cancel). A file that cannot be read is shown in an error box and answers Cancel
// without a pattern.
int BrowsePeltCode(const std::filesystem::path& dataFolder, std::string& pattern,
                   QWidget* parent = nullptr);

} // namespace movra::poslib::ui
