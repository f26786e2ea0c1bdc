/*
 * Shows a list model in a dialog and lets the user sort it and open addresses from one column. The
 * model holds the rows and their order; the tree widget is only a picture of it, rebuilt by Fill
 * after the model, the sorting or the link column changes. Header clicks go through SortByColumn,
 * and mouse events over the list go through the event filter to ClickCell.
 */
#include "views/base/ui/TBaseListViewForm.h"

#include "platform/ui/TBrowser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace movra::views::base::ui {

TBaseListViewForm::TBaseListViewForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("listViewForm"));
    auto* layout = new QVBoxLayout(this);
    top_ = new QLabel(this);
    top_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(false);
    // Without tracking, move events come only while a button is held, and the pointer would not
    // change on hovering.
    list_->viewport()->setMouseTracking(true);
    // The viewport receives the mouse events of the list's cells, so the filter has to sit there
    // and not on the list.
    list_->viewport()->installEventFilter(this);
    bottom_ = new QLabel(this);
    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(top_);
    layout->addWidget(list_, 1);
    layout->addWidget(bottom_);
    layout->addWidget(buttons);
    connect(list_->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortByColumn(section); });
    resize(720, 460);
}

void TBaseListViewForm::SetModel(TListViewModel model) {
    model_ = std::move(model);
    QStringList headers;
    for (const auto& c : model_.columns)
        headers << QString::fromStdString(c);
    list_->setColumnCount(static_cast<int>(headers.size()));
    list_->setHeaderLabels(headers);
    top_->setText(QString::fromStdString(model_.topText));
    top_->setVisible(!model_.topText.empty());
    bottom_->setText(QString::fromStdString(model_.bottomText));
    // Comes after the column count is set, so the new items meet the columns they belong to.
    Fill();
}

void TBaseListViewForm::SetColumnWidth(int column, int pixels) {
    list_->setColumnWidth(column, pixels);
}

void TBaseListViewForm::SetLinkColumn(int column) {
    linkColumn_ = column;
    // The link look is set on each item as it is made, so a new link column needs new items.
    Fill();
}

void TBaseListViewForm::SortByColumn(int column) {
    // The model does the sorting and the list is refilled from it; the indicator set below only
    // draws the arrow, since the widget's own sorting is not switched on.
    model_.SortByColumn(column);
    Fill();
    if (const auto arrow = model_.ArrowColumn()) {
        list_->header()->setSortIndicatorShown(true);
        list_->header()->setSortIndicator(*arrow, model_.ArrowUp() ? Qt::AscendingOrder
                                                                   : Qt::DescendingOrder);
    }
}

void TBaseListViewForm::Fill() {
    // Deletes the old items, so item pointers taken from List() and the current selection do not
    // outlive a refill.
    list_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(model_.rows.size()));
    for (const auto& row : model_.rows) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const int col = static_cast<int>(c);
            item->setText(col, QString::fromStdString(row[c]));
            if (col == linkColumn_) {
                item->setForeground(col, QColor(Qt::blue));
                QFont f = item->font(col);
                f.setUnderline(true);
                item->setFont(col, f);
            }
        }
        items.push_back(item);
    }
    // The list takes ownership of the items, which were made without a parent. Adding them in
    // model order keeps a list row equal to its index in model_.rows.
    list_->addTopLevelItems(items);
}

bool TBaseListViewForm::ClickCell(int row, int column) {
    // With no link column linkColumn_ is -1, so a column of -1 passes the first test and is
    // stopped by the second.
    if (column != linkColumn_ || column < 0 || row < 0 || row >= list_->topLevelItemCount())
        return false;
    const QString address = list_->topLevelItem(row)->text(column).trimmed();
    if (address.isEmpty())
        return false;
    if (openAddress)
        openAddress(address);
    else
        platform::ui::OpenInBrowser(address);
    return true;
}

bool TBaseListViewForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && linkColumn_ >= 0 &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex at = list_->indexAt(me->position().toPoint());
        // Empty for a cell outside the link column and for a link cell holding only blanks; both
        // get the arrow pointer.
        const QString address =
            at.isValid() && at.column() == linkColumn_ ? at.data().toString().trimmed() : QString();
        list_->viewport()->setCursor(address.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        // Opening waits for the release of the left button, and the cell under the pointer at that
        // moment counts, not the one where the press began.
        if (event->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
            at.isValid())
            ClickCell(at.row(), at.column());
    }
    // The event is handed on even after a link was opened, so opening an address does not itself
    // consume the click.
    return QDialog::eventFilter(watched, event);
}

} // namespace movra::views::base::ui
