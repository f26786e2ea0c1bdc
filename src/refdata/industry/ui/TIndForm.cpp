/*
 * Shows the industry outline as a tree and passes the user's actions to browser_, which holds the
 * selection, the order and the codes. Each action follows the same path: typed text goes to
 * browser_, browser_ answers, and ShowSelection and ShowFields copy its state back to the widgets.
 * showing_ is set while the code itself changes the tree, so that NodeChosen reacts to the user
 * alone. Tree items and outline nodes are matched by index, through items_ one way and kNodeRole
 * the other, so BuildTree has to run before ShowSelection whenever the outline changes.
 */
#include "refdata/industry/ui/TIndForm.h"

#include "base/TextEncoding.h"
#include "platform/TMessages.h"
#include "refdata/industry/TIndustryCrosswalk.h"
#include "refdata/industry/TSicFile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace movra::refdata::industry::ui {
namespace {

using platform::Messages;

// Texts are Windows-1252 bytes on the browser's side and QString on the window's side; these two
// helpers convert at that border.
QString From1252(const std::string& bytes) {
    return QString::fromStdString(base::Cp1252ToUtf8(bytes));
}
std::string To1252(const QString& text) {
    return base::Utf8ToCp1252(text.toStdString());
}

// The type is tested before the cast, as only key events may be read as QKeyEvent. Key_Enter is
// the key on the numeric pad.
bool IsReturn(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A widget counts as within itself. A null `w`, as when no widget of the application has the
// focus, is within nothing.
bool Within(const QWidget* w, const QWidget* ancestor) {
    for (; w != nullptr; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// Holds the item's index in the outline, which leads from a clicked item back to its node.
constexpr int kNodeRole = Qt::UserRole;

} // namespace

TIndForm::TIndForm(TSicFile& sicFile, std::uint8_t countryId, const TBrowserCodes& codes,
                   QWidget* parent)
    : QDialog(parent), browser_(sicFile, ProcessCrosswalk(sicFile.DataFolder()), countryId) {
    setObjectName(QStringLiteral("IndForm"));
    setWindowTitle(QStringLiteral("Browse Industries"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* hint = new QLabel(QStringLiteral(
        "Click a + symbol to browse 2, 3, & 4 digit Skarn industries, then highlight an "
        "industry and click the Ok button."));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("Outline"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* left = new QVBoxLayout;
    left->addWidget(hint);
    left->addWidget(tree_, 1);

    auto makeEdit = [this](const char* name, int max) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(max);
        // Routes the field's events through eventFilter, which handles Return, loss of focus and
        // mouse clicks.
        e->installEventFilter(this);
        return e;
    };
    skarn_ = makeEdit("SkarnEdit", 4);
    naics_ = makeEdit("NaicsEdit", 6);
    sec_ = makeEdit("SecEdit", 4);
    naicsLabel_ = new QLabel(QString::fromStdString(browser_.MiddleLabel()));
    naicsLabel_->setObjectName(QStringLiteral("NaicsLabel"));
    auto* codesBox = new QGroupBox(QStringLiteral("Codes:"));
    auto* codesForm = new QFormLayout(codesBox);
    codesForm->addRow(QStringLiteral("Skarn:"), skarn_);
    codesForm->addRow(naicsLabel_, naics_);
    codesForm->addRow(QStringLiteral("usSEC:"), sec_);

    searchGroup_ = new QGroupBox(QStringLiteral("Search for industry containing this text:"));
    searchText_ = new QLineEdit;
    searchText_->setObjectName(QStringLiteral("SearchEdit"));
    searchText_->installEventFilter(this);
    searchButton_ = new QPushButton(QString::fromUtf8(kSearchButton));
    searchButton_->setObjectName(QStringLiteral("SearchButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and could then take the
    // Return key from OK.
    searchButton_->setAutoDefault(false);
    auto* searchLayout = new QVBoxLayout(searchGroup_);
    searchLayout->addWidget(searchText_);
    searchLayout->addWidget(searchButton_);

    auto* sortBox = new QGroupBox(QStringLiteral("Sort Outline By:"));
    byName_ = new QRadioButton(QStringLiteral("Industry Name"));
    byName_->setObjectName(QStringLiteral("ByNameButton"));
    byCode_ = new QRadioButton(QStringLiteral("Industry Code (Skarn)"));
    byCode_->setObjectName(QStringLiteral("ByCodeButton"));
    // Checked before the toggled signal is connected below, so this does not call SetOrder.
    byCode_->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sortBox);
    sortLayout->addWidget(byName_);
    sortLayout->addWidget(byCode_);

    auto* closeAll = new QPushButton(QStringLiteral("Close All Folders"));
    closeAll->setObjectName(QStringLiteral("CloseAllButton"));
    closeAll->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));

    auto* right = new QVBoxLayout;
    right->addWidget(codesBox);
    right->addWidget(searchGroup_);
    right->addWidget(sortBox);
    right->addWidget(closeAll);
    right->addStretch(1);
    right->addWidget(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // This signal also fires when the code sets the current item; NodeChosen tells the two apart
    // by showing_.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { NodeChosen(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (browser_.DoubleClickAccepts(item->data(0, kNodeRole).toInt()))
            accept();
    });
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    // textChanged fires for typing and for setText alike, so OK follows the Skarn field in both
    // cases.
    connect(skarn_, &QLineEdit::textChanged, this,
            [this] { ok_->setEnabled(!skarn_->text().isEmpty()); });
    // textEdited fires for the user's typing only. A changed search text makes the next search
    // start afresh.
    connect(searchText_, &QLineEdit::textEdited, this, [this] {
        browser_.ResetSearch();
        searchButton_->setText(QString::fromUtf8(browser_.SearchButtonText()));
    });
    connect(searchButton_, &QPushButton::clicked, this, [this] { Search(); });
    // The two radio buttons exclude each other, so watching one covers both: switching to code
    // order arrives here as `on` false.
    connect(byName_, &QRadioButton::toggled, this,
            [this](bool on) { SetOrder(on ? TOutlineOrder::Name : TOutlineOrder::Code); });
    connect(closeAll, &QPushButton::clicked, this, [this] { CloseAllFolders(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Leaving the search group starts the search over.
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
            // Moving between the search text and its button stays inside the group and keeps the
            // search going.
            if (Within(from, searchGroup_) && !Within(to, searchGroup_)) {
                browser_.ResetSearch();
                searchButton_->setText(QString::fromUtf8(browser_.SearchButtonText()));
            }
        });

    // Open fills the outline and the selection that the next two calls display, so this order
    // matters.
    browser_.Open(codes);
    BuildTree();
    ShowSelection();
    resize(760, 520);
}

// QObject would drop the connection only in the base class destructor, when browser_ has already
// been destroyed and the handler could still be called.
TIndForm::~TIndForm() {
    // The window's own end moves the focus; the form is gone by then.
    disconnect(focusWatch_);
}

QLineEdit* TIndForm::FieldEdit(TBrowserField field) const {
    switch (field) {
    case TBrowserField::Skarn:
        return skarn_;
    case TBrowserField::Naics:
        return naics_;
    case TBrowserField::Sec:
        return sec_;
    }
    return skarn_;
}

// Reads the widgets and not browser_.fields, so text that was typed but not looked up is included.
TBrowserCodes TIndForm::Codes() const {
    return {To1252(skarn_->text()), To1252(naics_->text()), To1252(sec_->text())};
}

// Parents have to come before their children in the outline: a node with parent 2 takes items_[2],
// which must already be there. tree_->clear() deletes the items, so the pointers in items_ are
// dropped with them.
void TIndForm::BuildTree() {
    showing_ = true;
    tree_->clear();
    items_.clear();
    const auto& outline = browser_.Outline();
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    for (std::size_t i = 0; i < outline.Size(); ++i) {
        const auto& n = outline.Node(i);
        QTreeWidgetItem* item =
            n.parent >= 0 ? new QTreeWidgetItem(items_[static_cast<std::size_t>(n.parent)])
                          : new QTreeWidgetItem(tree_);
        item->setText(0, From1252(n.text));
        item->setData(0, kNodeRole, static_cast<int>(i));
        item->setIcon(0, n.hasChildren ? closed : leaf);
        items_.push_back(item);
    }
    showing_ = false;
}

// Clearing the modified flag marks the texts as the browser's own, so merely leaving a field
// starts no look-up. The OK state is set last because setText has already changed it through
// textChanged.
void TIndForm::ShowFields() {
    skarn_->setText(From1252(browser_.fields.skarn));
    naics_->setText(From1252(browser_.fields.naics));
    sec_->setText(From1252(browser_.fields.sec));
    for (auto* e : {skarn_, naics_, sec_})
        e->setModified(false);
    ok_->setEnabled(browser_.OkEnabled());
}

// A negative index, or one beyond items_, clears the tree's current item. Otherwise the item's
// ancestors are opened so that it can be seen, while the item itself is left open or closed as it
// was.
void TIndForm::ShowSelection() {
    showing_ = true;
    const int node = browser_.Selected();
    if (node >= 0 && static_cast<std::size_t>(node) < items_.size()) {
        QTreeWidgetItem* item = items_[static_cast<std::size_t>(node)];
        for (auto* p = item->parent(); p != nullptr; p = p->parent())
            p->setExpanded(true);
        tree_->setCurrentItem(item);
        tree_->scrollToItem(item);
    } else {
        tree_->setCurrentItem(nullptr);
    }
    showing_ = false;
    ShowFields();
}

void TIndForm::NodeChosen() {
    if (showing_)
        return;
    QTreeWidgetItem* item = tree_->currentItem();
    // -1 stands for no selection.
    browser_.Select(item != nullptr ? item->data(0, kNodeRole).toInt() : -1);
    ShowFields();
}

void TIndForm::LookUp(TBrowserField field) {
    // LookupField is given only the name of the field, so the typed texts are stored first.
    // ShowSelection then overwrites all three fields with the browser's answer, and the box comes
    // last, over a window that is already up to date.
    browser_.fields = Codes();
    const auto box = browser_.LookupField(field);
    ShowSelection();
    if (box)
        Messages().Error(*box);
}

// A returned text means there is no new selection to show: the box appears and tree and fields
// stay as they are. The button caption is refreshed in both cases.
void TIndForm::Search() {
    const auto box = browser_.Search(To1252(searchText_->text()));
    if (box)
        Messages().Information(*box);
    else
        ShowSelection();
    searchButton_->setText(QString::fromUtf8(browser_.SearchButtonText()));
}

void TIndForm::SetOrder(TOutlineOrder order) {
    if (order == browser_.Order())
        return;
    // Saves what the user typed, since ShowSelection below rewrites the fields.
    browser_.fields = Codes();
    const auto box = browser_.SetOrder(order);
    // The items are rebuilt first because ShowSelection looks the selected node up in items_.
    BuildTree();
    ShowSelection();
    searchButton_->setText(QString::fromUtf8(browser_.SearchButtonText()));
    if (box)
        Messages().Error(*box);
}

// showing_ covers the folding in case it moves the current item. ShowSelection afterwards opens
// the ancestors of the entry the browser has selected, so that branch can be open again at the
// end.
void TIndForm::CloseAllFolders() {
    showing_ = true;
    tree_->collapseAll();
    showing_ = false;
    browser_.CloseAllFolders();
    ShowSelection();
}

bool TIndForm::eventFilter(QObject* watched, QEvent* event) {
    for (auto field : {TBrowserField::Skarn, TBrowserField::Naics, TBrowserField::Sec}) {
        QLineEdit* edit = FieldEdit(field);
        if (watched != edit)
            continue;
        if (IsReturn(event)) {
            // Cleared before the look-up, because an error box would take the focus from the
            // field, and the FocusOut branch below would then look the same text up again.
            edit->setModified(false);
            LookUp(field);
            // Swallowing the key keeps the dialog from pressing its default button.
            return true;
        }
        // Only a field the user has changed is looked up, so tabbing through the fields has no
        // effect. The event itself goes on to the field.
        if (event->type() == QEvent::FocusOut && edit->isModified()) {
            edit->setModified(false);
            LookUp(field);
        } else if (event->type() == QEvent::MouseButtonPress) {
            // Delayed until the click has been handled; the click would otherwise set the cursor
            // and undo the selection.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == searchText_ && IsReturn(event)) {
        Search();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int BrowseIndustries(TSicFile& sicFile, std::uint8_t countryId, TBrowserCodes& codes,
                     QWidget* parent) {
    // Covers the constructor, which reads the crosswalk and index files. `codes` is written only
    // after OK, so it keeps its old value on Cancel or an error. The form is already destroyed
    // when the error box opens.
    try {
        TIndForm form(sicFile, countryId, codes, parent);
        if (form.exec() != QDialog::Accepted)
            return platform::mrCancel;
        codes = form.Codes();
        return platform::mrOk;
    } catch (const std::exception& e) {
        Messages().Error(e.what());
        return platform::mrCancel;
    }
}

} // namespace movra::refdata::industry::ui
