#pragma once
// The grid of "Salaries By Level" as a Qt model over the view-model: one row per data row,
// four columns, the value table's row 0 as the headers; texts, alignment, colour and weight
// from the view-model. RawValueRole gives the number of a salary cell; LineUnderRole tells the
// delegate to draw the 2-pixel line under the level rows.

#include "views/levels/TSalByLevelView.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace movra::views::levels::ui {

class TSalByLevelModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RawValueRole = Qt::UserRole + 1;
    static constexpr int LineUnderRole = Qt::UserRole + 2;

    explicit TSalByLevelModel(TSalByLevelView& view, QObject* parent = nullptr);
    void Refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TSalByLevelView& view_;
};

// Paints the cells, then a 2-pixel black line along the bottom of the cells whose model says
// LineUnderRole; the labels of column 0 stand 4 pixels from the cell's left edge.
class TSalByLevelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace movra::views::levels::ui
