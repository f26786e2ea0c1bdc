#pragma once
// The list window of the survey lists: a top text, a report-style list and a bottom text over
// a TListViewModel (texts UTF-8). A click on a column header sorts by that column as the model
// says; a column of web addresses may be drawn as links (blue, underlined, the hand pointer
// over a non-empty address, a click opens it). Modal; freed when closed by its opener.

#include "views/base/TListViewModel.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTreeWidget;

namespace movra::views::base::ui {

class TBaseListViewForm : public QDialog {
    Q_OBJECT
public:
    explicit TBaseListViewForm(QWidget* parent = nullptr);

    // Shows the model's texts, columns and rows (in the model's order).
    void SetModel(TListViewModel model);
    TListViewModel& Model() { return model_; }
    void SetColumnWidth(int column, int pixels);
    // The column holding web addresses, drawn and clicked as links; -1 none.
    void SetLinkColumn(int column);
    // A click on a cell: an address of the link column is opened; false when the cell holds
    // none.
    bool ClickCell(int row, int column);
    // Sorts by `column` as a header click does.
    void SortByColumn(int column);

    QTreeWidget* List() const { return list_; }
    QLabel* TopText() const { return top_; }
    QLabel* BottomText() const { return bottom_; }

    // Opens an address of the link column. Empty: the desktop's browser.
    std::function<void(const QString& address)> openAddress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();

    TListViewModel model_;
    QLabel* top_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* bottom_ = nullptr;
    int linkColumn_ = -1;
};

} // namespace movra::views::base::ui
