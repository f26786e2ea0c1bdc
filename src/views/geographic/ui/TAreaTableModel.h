#pragma once
// The Qt model of the Geographic List's grid: the view-model's cells as they are, one model
// row per table row (9999), its three-line column headers, colours and alignment. Edits go
// to TAreaTableView::AssignEditVal; the model computes nothing.

#include "views/geographic/TAreaTableView.h"

#include <QAbstractTableModel>

namespace movra::views::geographic::ui {

class TAreaTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `view` must outlive the model.
    explicit TAreaTableModel(TAreaTableView& view, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Everything shown again (after a recomputation, a sort, an import, a row operation).
    void Refresh();

private:
    TAreaTableView& view_;
};

} // namespace movra::views::geographic::ui
