/*
 * Answers the grid's questions straight from the view-model, holding no copy of the figures, so a
 * changed view shows once Refresh has reset the grid. The model turns view styles into Qt fonts,
 * colors and alignments, and the delegate adds what those cannot express: the label indent and the
 * black line under the level rows.
 */
#include "views/levels/ui/TSalByLevelModel.h"

#include "views/base/ui/ViewQt.h"
#include "views/experience/ui/TIndivProfileModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>

namespace movra::views::levels::ui {

using base::ui::Q;
using experience::ui::AlignOf;
using experience::ui::ColorOf;

// The view is held by reference and must outlive the model.
TSalByLevelModel::TSalByLevelModel(TSalByLevelView& view, QObject* parent)
    : QAbstractTableModel(parent), view_(view) {}

// A full reset makes the grid ask for the row count again, which a new position can change.
void TSalByLevelModel::Refresh() {
    beginResetModel();
    endResetModel();
}

int TSalByLevelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : view_.Table().DataRows();
}

int TSalByLevelModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant TSalByLevelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 4)
        return {};
    // Row 0 of the view is the header, so model row 2 is view row 3, the one with the line under
    // it in the levelled layout.
    const int row = index.row() + 1, col = index.column();
    const experience::TCellStyle style = view_.CellStyle(col, row);
    switch (role) {
    case Qt::DisplayRole:
        return Q(view_.CellText(col, row));
    case RawValueRole:
        // Column 0 holds labels, so it has no raw value.
        return col == 0 ? QVariant() : QVariant(view_.GridValue(col, row));
    case LineUnderRole:
        return view_.LineUnder(row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignOf(style.align));
    case Qt::ForegroundRole:
        return QBrush(ColorOf(style.color));
    // Labels always get a font of their own, at 10 points reduced to 9; other cells get one only
    // when bold, and an empty answer leaves them the grid's font.
    case Qt::FontRole: {
        QFont f;
        if (col == 0) // the longest label fits the 160-pixel column
            f.setPointSizeF(f.pointSizeF() * 0.9);
        else if (!style.bold)
            return {};
        f.setBold(style.bold);
        return f;
    }
    default:
        return {};
    }
}

// The four column titles come from row 0 of the view; roles not handled here fall back to Qt's
// defaults.
QVariant TSalByLevelModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= 4)
        return QAbstractTableModel::headerData(section, orientation, role);
    const experience::TCellStyle style = view_.CellStyle(section, 0);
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

// The indent is applied to a copy of the option, so the line below still spans the full cell.
void TSalByLevelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    if (index.column() == 0)
        o.rect.adjust(4, 0, 0, 0);
    QStyledItemDelegate::paint(painter, o, index);
    if (!index.data(TSalByLevelModel::LineUnderRole).toBool())
        return;
    painter->save();
    // Drawn after the cell so that its background cannot cover the line. QRect's bottom is the
    // last pixel inside: a cell from 0 with height 30 has bottom 29, and the line fills 28 and 29.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom() - 1, option.rect.width(), 2),
                      Qt::black);
    painter->restore();
}

} // namespace movra::views::levels::ui
