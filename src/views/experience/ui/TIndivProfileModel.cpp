/*
 * Adapts the view-model's value table to Qt's item views and keeps no values of its own: text,
 * numbers and styles are read from the view-model on each request. Row 0 of the view-model's grid
 * supplies the column headings, the rows after it the data cells. Once the view-model's values
 * change, Refresh has to run so that attached views query again.
 */
#include "views/experience/ui/TIndivProfileModel.h"

#include "views/base/ui/ViewQt.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace movra::views::experience::ui {

using base::ui::Q;

QColor ColorOf(TCellColor c) {
    switch (c) {
    case TCellColor::Navy:
        return QColor(0, 0, 128);
    case TCellColor::Maroon:
        return QColor(128, 0, 0);
    default:
        return QColor(Qt::black);
    }
}

Qt::Alignment AlignOf(TCellAlign a) {
    switch (a) {
    case TCellAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TCellAlign::Center:
        return Qt::AlignCenter;
    default:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
}

TIndivProfileModel::TIndivProfileModel(TIndivProfileView& view, QObject* parent)
    : QAbstractTableModel(parent), view_(view) {}

// The empty reset pair is enough: attached views drop their indexes and selection, then ask for
// the row count and cells anew.
void TIndivProfileModel::Refresh() {
    beginResetModel();
    endResetModel();
}

int TIndivProfileModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : view_.Table().DataRows();
}

int TIndivProfileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant TIndivProfileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 4)
        return {};
    // Skips the heading row: with 5 data rows, Qt rows 0 to 4 read view-model rows 1 to 5.
    const int row = index.row() + 1, col = index.column();
    const TCellStyle style = view_.CellStyle(col, row);
    switch (role) {
    case Qt::DisplayRole:
        return Q(view_.CellText(col, row));
    case RawValueRole:
        return col == 0 ? view_.DisplayX(view_.GridValue(col, row)) : view_.GridValue(col, row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignOf(style.align));
    case Qt::ForegroundRole:
        return QBrush(ColorOf(style.color));
    case Qt::FontRole: {
        if (!style.bold)
            return {};
        QFont f;
        // Only bold is set, so Qt's standard delegate takes family and size from the view's font.
        f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

QVariant TIndivProfileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers get Qt's default, row numbers counted from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= 4)
        return QAbstractTableModel::headerData(section, orientation, role);
    const TCellStyle style = view_.CellStyle(section, 0);
    switch (role) {
    case Qt::DisplayRole: {
        QString text = Q(view_.CellText(section, 0));
        if (style.popupMark)
            text += QStringLiteral(" \u25BC");
        return text;
    }
    case Qt::ForegroundRole:
        return QBrush(ColorOf(style.color));
    default:
        return QAbstractTableModel::headerData(section, orientation, role);
    }
}

} // namespace movra::views::experience::ui
