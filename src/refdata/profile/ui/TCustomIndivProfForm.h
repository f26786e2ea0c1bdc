#pragma once
// "Customize Table": the x-values of the experience tables for one position, edited in a
// one-column list. The rules are TCustomizeTable's; this window shows its cells and hands it
// every action. Widgets carry object names so tests can drive them.

#include "refdata/profile/TCustomizeTable.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace movra::refdata::profile::ui {

// The help topic of the dialog (help/customize-table.html), for the "&Help" a view passes.
inline constexpr int kCustomizeTableHelpTopic = 6120;

class TCustomCellList;

class TCustomIndivProfForm : public QDialog {
    Q_OBJECT
public:
    // `help` answers "&Help" (empty: the button is disabled).
    TCustomIndivProfForm(TCustomVals& vals, const posformat::TAllPosDataRec& pos, int startRow,
                         std::function<void()> help = {}, QWidget* parent = nullptr);

    TCustomizeTable& Table() { return table_; }

    // Checks the current cell and the list; stores the values and closes, or shows the box
    // and stays.
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCells();
    void CellLeft(int row);
    void Select(int row);

    TCustomizeTable table_;
    TCustomCellList* list_ = nullptr;
    bool showing_ = false;
    int lastRow_ = 0;
};

// Runs the dialog: platform::mrOk when the values were stored, mrCancel otherwise.
int CustomizeTable(TCustomVals& vals, const posformat::TAllPosDataRec& pos, int startRow,
                   std::function<void()> help = {}, QWidget* parent = nullptr);

} // namespace movra::refdata::profile::ui
