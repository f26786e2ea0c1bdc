/*
 * Presents the view-model's area table to Qt as a flat grid of fixed size. Each cell access turns
 * the zero-based model row into a table row counted from 1, while columns pass through unchanged.
 * An accepted edit goes into the view-model first, and then the whole model is reset so that cells
 * depending on the edited one are read again.
 */
#include "views/geographic/ui/TAreaTableModel.h"

#include "base/TextEncoding.h"

#include <QBrush>
#include <QColor>

namespace movra::views::geographic::ui {

TAreaTableModel::TAreaTableModel(TAreaTableView& view, QObject* parent)
    : QAbstractTableModel(parent), view_(view) {}

int TAreaTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : kAreaListCapacity;
}

int TAreaTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kAreaColumns;
}

QVariant TAreaTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row() + 1, col = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        QString text = QString::fromStdString(view_.CellText(col, row));
        // The mark belongs to the display text only; the edit role leaves it out, so it does not
        // come back through setData.
        if (view_.CellStyle(col, row).typedMark && !text.isEmpty())
            text = QStringLiteral("\u00BB ") + text;
        return text;
    }
    case Qt::EditRole:
        // The editor gets UTF-8 made from CP1252, and setData converts the other way.
        return QString::fromStdString(movra::base::Cp1252ToUtf8(view_.GetGridData(col, row, true)));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (view_.CellStyle(col, row).rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
        switch (view_.CellStyle(col, row).color) {
        case TAreaCellColor::Grey:
            return QBrush(Qt::gray);
        case TAreaCellColor::Red:
            return QBrush(Qt::red);
        case TAreaCellColor::Maroon:
            return QBrush(QColor(128, 0, 0));
        case TAreaCellColor::Blue:
            return QBrush(Qt::blue);
        default:
            return {};
        }
    default:
        return {};
    }
}

QVariant TAreaTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    QStringList lines;
    for (const std::string& l : view_.HeaderLines(section))
        lines << QString::fromStdString(l);
    return lines.join(QLatin1Char('\n'));
}

Qt::ItemFlags TAreaTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() >= acArea)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TAreaTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const std::string text = movra::base::Utf8ToCp1252(value.toString().toStdString());
    // A refused edit leaves without a reset, so the views keep their selection.
    if (!view_.AssignEditVal(index.column(), index.row() + 1, text))
        return false;
    Refresh();
    return true;
}

void TAreaTableModel::Refresh() {
    // The reset makes attached views drop their current cell and selection, so a caller that needs
    // the position must restore it.
    beginResetModel();
    endResetModel();
}

} // namespace movra::views::geographic::ui
