/*
 * Edits the hybrid jobs of one file: a name list on top, the components of the selected hybrid
 * below. The THybridList holds the data and the widgets only mirror it: an action changes the
 * list, then FillComponents rebuilds the rows and UpdateButtons sets the buttons and the total.
 * The selected name is kept in the combo box and copied to list_.SelectedName, and the two must
 * agree. EditHybridJobs frames all this by loading the file, running the dialog and saving.
 */
#include "poslib/ui/TfrmHybridPositions.h"

#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "platform/TMessages.h"
#include "poslib/TPosSearch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace movra::poslib::ui {
namespace {

QString From1252(const std::string& text) {
    return QString::fromStdString(base::Cp1252ToUtf8(text));
}
// The list works in Windows-1252 bytes and the widgets in QString; names and titles cross between
// them through this pair.
std::string To1252(const QString& text) {
    return base::Utf8ToCp1252(text.toStdString());
}

QPushButton* Button(const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromUtf8(name));
    // Keeps Enter for the OK button, the dialog's one default.
    b->setAutoDefault(false);
    return b;
}

// A name as one line of the file: control characters become blanks.
std::string OneLine(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < ' ')
            c = ' ';
    return name;
}

} // namespace

// Keeps references to `list` and `db`, so both must outlive the dialog.
TfrmHybridPositions::TfrmHybridPositions(THybridList& list, TPosDatabase& db,
                                         THybridEditorSeams seams, QWidget* parent)
    : QDialog(parent), list_(list), db_(db), seams_(std::move(seams)) {
    setObjectName(QStringLiteral("HybridPositions"));
    setWindowTitle(QStringLiteral("Edit Hybrid Jobs"));

    names_ = new QComboBox;
    names_->setObjectName(QStringLiteral("AveNameList"));
    names_->setMinimumWidth(260);
    newButton_ = Button("&New", "New");
    deleteButton_ = Button("&Delete", "Delete");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Hybrid Name:")));
    top->addWidget(names_, 1);
    top->addWidget(newButton_);
    top->addWidget(deleteButton_);

    components_ = new QTreeWidget;
    components_->setObjectName(QStringLiteral("Components"));
    components_->setColumnCount(2);
    components_->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Weighting")});
    components_->setRootIsDecorated(false);
    components_->setSelectionBehavior(QAbstractItemView::SelectRows);
    components_->setSelectionMode(QAbstractItemView::SingleSelection);
    components_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    components_->setColumnWidth(0, 265);
    components_->setColumnWidth(1, 68);
    components_->setMinimumWidth(265 + 68 + 24);
    addButton_ = Button("&Add", "Add");
    modifyButton_ = Button("&Modify", "Modify");
    removeButton_ = Button("&Remove", "Remove");
    defaultButton_ = Button("Default &Weights", "DefaultWeights");
    weightLabel_ = new QLabel(QStringLiteral("Total Weighting: 100%"));
    weightLabel_->setObjectName(QStringLiteral("WeightLabel"));
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {addButton_, modifyButton_, removeButton_, defaultButton_})
        side->addWidget(b);
    side->addStretch(1);
    auto* middle = new QGridLayout;
    middle->addWidget(new QLabel(QStringLiteral("Positions in this hybrid:")), 0, 0);
    middle->addWidget(components_, 1, 0);
    middle->addLayout(side, 1, 1);
    middle->addWidget(weightLabel_, 2, 0);

    auto* help = Button("&Help", "Help");
    auto* ok = Button("OK", "OkButton");
    ok->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(help);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(520, 340);
    setFixedSize(size());

    // The sorted name list, its first entry selected.
    for (const std::string& name : list_.FillList())
        names_->addItem(From1252(name));
    names_->model()->sort(0);
    // Selected after sorting: adding the first name already made it current, and sorting may have
    // moved it down the list.
    names_->setCurrentIndex(names_->count() > 0 ? 0 : -1);
    // Set by hand because the handler that normally does this is connected only below; for the
    // same reason the constructor ends with its own FillComponents.
    list_.SelectedName = SelectedName();

    connect(names_, &QComboBox::currentIndexChanged, this, [this] {
        list_.SelectedName = SelectedName();
        FillComponents(-1);
    });
    connect(newButton_, &QPushButton::clicked, this, &TfrmHybridPositions::New);
    connect(deleteButton_, &QPushButton::clicked, this, &TfrmHybridPositions::Delete);
    connect(addButton_, &QPushButton::clicked, this, &TfrmHybridPositions::Add);
    connect(modifyButton_, &QPushButton::clicked, this, &TfrmHybridPositions::Modify);
    connect(components_, &QTreeWidget::itemDoubleClicked, this, &TfrmHybridPositions::Modify);
    connect(removeButton_, &QPushButton::clicked, this, &TfrmHybridPositions::Remove);
    connect(defaultButton_, &QPushButton::clicked, this, &TfrmHybridPositions::DefaultWeights);
    connect(components_, &QTreeWidget::itemSelectionChanged, this,
            &TfrmHybridPositions::UpdateButtons);
    connect(help, &QPushButton::clicked, this, [this] {
        // A help function supplied in the seams takes the place of the program's own help.
        if (seams_.help)
            seams_.help(kHybridEditorHelpTopic);
        else
            base::ShowHelpTopic(kHybridEditorHelpTopic);
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    names_->installEventFilter(this);
    FillComponents(-1);
}

bool TfrmHybridPositions::eventFilter(QObject* watched, QEvent* event) {
    // Opening the name list while it is empty starts a new hybrid.
    if (watched == names_ && names_->count() == 0 &&
        (event->type() == QEvent::MouseButtonPress ||
         (event->type() == QEvent::KeyPress &&
          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
          (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier)))) {
        New();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Empty when no name is selected, which UpdateButtons takes as nothing to act on.
std::string TfrmHybridPositions::SelectedName() const {
    return names_->currentIndex() < 0 ? std::string() : To1252(names_->currentText());
}

void TfrmHybridPositions::SelectName(const std::string& name) {
    // With signals blocked the change handler does not run, so list_.SelectedName is set here and
    // the caller has to call FillComponents itself. A name not in the combo box gives index -1,
    // thus no selection.
    const QSignalBlocker block(names_);
    names_->setCurrentIndex(names_->findText(From1252(name)));
    list_.SelectedName = SelectedName();
}

// Rebuilds all rows from the list. `selectRow` is the row to select afterwards, -1 for none; one
// past the end falls back to the last row, so 3 with three rows selects row 2.
void TfrmHybridPositions::FillComponents(int selectRow) {
    components_->clear();
    for (const auto& [title, weight] : list_.FillListView(SelectedName())) {
        auto* item = new QTreeWidgetItem({From1252(title), From1252(weight)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        components_->addTopLevelItem(item);
    }
    if (selectRow >= 0 && components_->topLevelItemCount() > 0)
        components_->setCurrentItem(
            components_->topLevelItem(std::min(selectRow, components_->topLevelItemCount() - 1)));
    // Called outright, since a rebuild that leaves nothing selected need not raise the selection
    // signal, and the total may have changed anyway.
    UpdateButtons();
}

void TfrmHybridPositions::UpdateButtons() {
    const bool selected = !SelectedName().empty() && list_.Find(SelectedName()) >= 0;
    // The tree can have a current item that is not highlighted, so both are asked for before
    // Modify and Remove are offered.
    const bool component = selected && components_->currentItem() != nullptr &&
                           !components_->selectedItems().isEmpty();
    modifyButton_->setEnabled(component);
    removeButton_->setEnabled(component);
    defaultButton_->setEnabled(selected && components_->topLevelItemCount() > 0);
    deleteButton_->setEnabled(selected);
    addButton_->setEnabled(selected);
    const double total = list_.WeightTotal(SelectedName());
    weightLabel_->setText(From1252(list_.WeightLabel(SelectedName())));
    // The total turns red only for a selected hybrid whose weights fail WeightOK; with no
    // selection it stays black. The same test decides in done() whether closing brings up a
    // warning.
    weightLabel_->setStyleSheet(selected && !THybridList::WeightOK(total)
                                    ? QStringLiteral("color: red;")
                                    : QStringLiteral("color: black;"));
}

// Asks again until the name is usable or the user cancels. A blank name is asked for again without
// a message; a clash with another hybrid or with a position is explained first. Nothing is changed
// until all the checks have passed.
void TfrmHybridPositions::New() {
    auto ask = [this]() -> std::optional<std::string> {
        if (seams_.inputBox)
            return seams_.inputBox("Hybrid Name", "Please enter a name for the new hybrid:");
        bool ok = false;
        const QString text = QInputDialog::getText(
            this, QStringLiteral("Hybrid Name"),
            QStringLiteral("Please enter a name for the new hybrid:"), QLineEdit::Normal, {}, &ok);
        if (!ok)
            return std::nullopt;
        return To1252(text);
    };
    for (;;) {
        const std::optional<std::string> typed = ask();
        if (!typed)
            return;
        // Cut to 70 bytes, which are 70 characters because Windows-1252 uses one byte for each.
        // Control characters go before the checks, so the name tested is the name stored.
        const std::string name = OneLine(typed->substr(0, 70));
        if (name.find_first_not_of(' ') == std::string::npos)
            continue;
        if (list_.Find(name) >= 0) {
            db_.Messages().Information(kHybridNameExists);
            continue;
        }
        std::uint16_t index = 0;
        // Only the found or not found answer matters here; `index` is there to satisfy the call.
        if (FindPosition(db_.Shared(), UpperCase1252(name), index, true, false)) {
            db_.Messages().Information(kPositionNameExists);
            continue;
        }
        list_.New(name);
        {
            // Adding the first name to an empty box selects it and would run the change handler
            // halfway through; SelectName makes the selection once the list is sorted.
            const QSignalBlocker block(names_);
            names_->addItem(From1252(name));
            names_->model()->sort(0);
        }
        SelectName(name);
        FillComponents(-1);
        return;
    }
}

void TfrmHybridPositions::Delete() {
    if (!db_.Messages().Confirm(kDeleteHybridQuestion))
        return;
    if (list_.Find(SelectedName()) >= 0) {
        // DeleteSelected takes no name, so the selection is copied over just before it.
        list_.SelectedName = SelectedName();
        list_.DeleteSelected();
        // Removing the current entry makes the combo box select a neighbour, which would load that
        // hybrid through the change handler. Signals stay blocked until the index is -1.
        const QSignalBlocker block(names_);
        names_->removeItem(names_->currentIndex());
        names_->setCurrentIndex(-1);
    }
    list_.SelectedName.clear();
    // With no name selected, this also disables the five action buttons until the user picks a
    // hybrid or makes a new one.
    FillComponents(-1);
}

void TfrmHybridPositions::Add() {
    TPosDataRec pos{};
    // A weight of 0 makes the component dialog open with a blank weighting field.
    double weight = 0;
    if (EditHybridComponent(db_, seams_.finder, pos, weight, list_.XAxis(), "", this) !=
        platform::mrOk)
        return;
    list_.AddPos(SelectedName(), pos, weight);
    FillComponents(-1);
}

void TfrmHybridPositions::Modify() {
    QTreeWidgetItem* item = components_->currentItem();
    if (!item)
        return;
    const int row = components_->indexOfTopLevelItem(item);
    // The weight as the row shows it.
    QString shown;
    // Keeps digits, minus and point only, so a text of "37.5%" becomes 37.5 and then the fraction
    // 0.375 that the component dialog expects.
    for (QChar c : item->text(1))
        if (c.isDigit() || c == u'-' || c == u'.')
            shown += c;
    double weight = shown.toDouble() / 100;
    TPosDataRec pos{};
    if (EditHybridComponent(db_, seams_.finder, pos, weight, list_.XAxis(), To1252(item->text(0)),
                            this) != platform::mrOk)
        return;
    // `pos` has an empty name when the user changed only the weight; it is handed on like that,
    // next to the row that is meant.
    list_.ModifyPos(static_cast<std::size_t>(row), SelectedName(), pos, weight);
    // Moves the selection to the next component, so a run of weights can be edited one after
    // another; after the last row it stays there.
    FillComponents(row + 1);
}

void TfrmHybridPositions::Remove() {
    QTreeWidgetItem* item = components_->currentItem();
    if (!item)
        return;
    const int row = components_->indexOfTopLevelItem(item);
    list_.RemovePos(SelectedName(), static_cast<std::size_t>(row));
    // The same index now holds the component that followed the removed one. After removing row 2
    // of three, the selection falls back to row 1.
    FillComponents(row);
}

void TfrmHybridPositions::DefaultWeights() {
    list_.SetDefaultWeights(SelectedName());
    FillComponents(-1);
}

// OK, Esc and the window's close button all end up here, so none of them gets past the weight
// check. Returning without calling QDialog::done keeps the dialog open; Ignore lets it close with
// weights that do not add up. With no hybrid selected there is nothing to check.
void TfrmHybridPositions::done(int result) {
    if (list_.Find(SelectedName()) >= 0 &&
        !THybridList::WeightOK(list_.WeightTotal(SelectedName()))) {
        platform::TMessageRequest box;
        box.text = kWeightingNot100;
        box.kind = platform::TMsgDlgType::mtWarning;
        box.buttons = platform::mbCancel | platform::mbIgnore;
        if (db_.Messages().Show(box) != platform::mrIgnore)
            return;
    }
    QDialog::done(result);
}

// Returns the name selected when the dialog closed, empty if there was none, or nullopt when the
// file could not be loaded.
std::optional<std::string> EditHybridJobs(TPosDatabase& db, const std::filesystem::path& file,
                                          THybridEditorSeams seams, QWidget* parent) {
    THybridList list(db, file);
    try {
        list.LoadFromFile();
    } catch (const std::exception& e) {
        // Nothing is written over a file that could not be read.
        db.Messages().Error(e.what());
        return std::nullopt;
    }
    std::string name;
    {
        // The inner block ends the dialog, which refers to `list`, before saving; the name has to
        // be read while its combo box still exists.
        TfrmHybridPositions dialog(list, db, std::move(seams), parent);
        // The result is not looked at: changes go straight into `list` and are saved however the
        // dialog was closed, Esc included.
        dialog.exec();
        name = dialog.SelectedName();
    }
    list.SaveToFile();
    return name;
}

} // namespace movra::poslib::ui
