#pragma once
// The grid of "Salaries By Experience/Size" as a Qt model over the view-model: one row per
// data row of the value table, four columns, the value table's row 0 as the headers. Display
// texts, alignment, colour and weight come from the view-model; RawValueRole gives the number.

#include "views/experience/TIndivProfileView.h"

#include <QAbstractTableModel>
#include <QColor>

namespace movra::views::experience::ui {

// The Qt colour and alignment of a cell style of the view-model (the individual-profile grids:
// this tab's and Salaries By Level's).
QColor ColorOf(TCellColor c);
Qt::Alignment AlignOf(TCellAlign a);

class TIndivProfileModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RawValueRole = Qt::UserRole + 1;

    explicit TIndivProfileModel(TIndivProfileView& view, QObject* parent = nullptr);
    // The view-model changed: everything is read again.
    void Refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TIndivProfileView& view_;
};

} // namespace movra::views::experience::ui
