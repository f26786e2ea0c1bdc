/*
 * Runs the Qt dialogs for choosing areas and editing the user's averages, as modal calls that
 * return a modal result and fill reference arguments. A choice starts in the input dialog, which
 * can open the browse menu or the ZIP search; menus and grids then open one another level by
 * level, handing OK and Cancel up the chain and the picked areas into the caller's list. The
 * radius dialog uses the input dialog to get its centre. The averages form sends commands to a
 * TUserAveEditor and redraws itself from it. The dialogs keep a reference to the caller's
 * TAreaDialogServices, which must outlive them.
 */
#include "refdata/areas/ui/TAreaDialogs.h"

#include "base/TMyFileStream.h"
#include "platform/ui/TBrowser.h"
#include "refdata/areas/TAreaDBase.h"
#include "refdata/areas/TUserAves.h"
#include "refdata/areas/UserAveEditor.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace movra::refdata::areas::ui {

platform::TMessages& TAreaDialogServices::Messages() const {
    // A caller that sets no message object gets the platform's own, so the dialogs can use the
    // result without a null check.
    return messages != nullptr ? *messages : platform::Messages();
}

namespace {

using platform::TModalResult;

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The result of the first OK anywhere in a chain of menus and grids.
struct TChainResult {
    // Index of the first chosen area, read together with `kind`; -1 when nothing was chosen.
    int idx = -1;
    TAreaKind kind = TAreaKind::Cities;
    // Stays empty when the result is a newly created average, which is then known by `idx` alone.
    std::vector<TPickedArea> chosen;
};

// The visible entries of one kind, by full name; no item per row.
class TAreaListModel : public QAbstractListModel {
public:
    // Keeps only a reference to the area list and fetches each name when the view asks for it, so
    // opening a long list builds no items. The area must outlive the view.
    explicit TAreaListModel(const TArea& area, QObject* parent)
        : QAbstractListModel(parent), area_(area) {}
    int rowCount(const QModelIndex& parent) const override {
        // Qt asks for the children of each row too; answering 0 for a valid parent is what makes
        // this a flat list and not a tree.
        return parent.isValid() ? 0 : area_.VCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return Text(area_.VFullAreaName(index.row(), false));
    }

private:
    const TArea& area_;
};

bool IsLetterKey(QKeyEvent* e) {
    // Backspace and Space count as well, because they edit the search text too. Digits do not, so
    // the list view handles those itself.
    return (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) || e->key() == Qt::Key_Backspace ||
           e->key() == Qt::Key_Space;
}

// ---- the browse grid ---------------------------------------------------------------------

class TBrowseAreasDialog : public QDialog {
public:
    TBrowseAreasDialog(QWidget* parent, TAreaDBase& db, TAreaKind kind, TBrowseGrid grid,
                       bool isFinal, const TAreaDialogServices& services)
        : QDialog(parent), db_(db), kind_(kind), grid_(std::move(grid)), final_(isFinal),
          services_(services) {
        setWindowTitle(QStringLiteral("Browse Areas"));
        auto* title = new QLabel(Text(grid_.title));
        search_ = new QLineEdit;
        connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) {
            // setText does not raise textEdited, so changing the text to upper case here does not
            // call this handler again.
            search_->setText(t.toUpper());
            Select(BrowseGridSearch(grid_, t.toStdString()));
        });
        // Adding 2 before dividing rounds the row count up for three columns: 7 cells give 9 / 3 =
        // 3 rows. The 2 has to change along with kBrowseGridColumns.
        table_ = new QTableWidget(static_cast<int>((grid_.cells.size() + 2) / kBrowseGridColumns),
                                  kBrowseGridColumns);
        table_->setObjectName(QStringLiteral("grid"));
        table_->horizontalHeader()->hide();
        table_->verticalHeader()->hide();
        table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (std::size_t n = 0; n < grid_.cells.size(); ++n) {
            auto* item = new QTableWidgetItem(Text(grid_.cells[n].name));
            // Each item carries its cell number, so AddSelection can get back to the picked area
            // from an item without working out rows and columns.
            item->setData(Qt::UserRole, static_cast<int>(n));
            table_->setItem(static_cast<int>(n / kBrowseGridColumns),
                            static_cast<int>(n % kBrowseGridColumns), item);
        }
        connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { AddSelection(); });
        auto* total = new QLabel(Text(grid_.TotalText()));

        selected_ = new QListWidget;
        selected_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        add_ = new QPushButton(QStringLiteral("&Add Area(s)"));
        delete_ = new QPushButton(QStringLiteral("&Delete Area(s)"));
        deleteAll_ = new QPushButton(QStringLiteral("Delete All"));
        connect(add_, &QPushButton::clicked, this, [this] { AddSelection(); });
        // The rows are list positions, which match the entries of picked_ because ShowSelected
        // fills the list in the same order.
        connect(delete_, &QPushButton::clicked, this, [this] {
            std::vector<int> rows;
            for (const auto* item : selected_->selectedItems())
                rows.push_back(selected_->row(item));
            picked_.Remove(rows);
            ShowSelected();
        });
        connect(deleteAll_, &QPushButton::clicked, this, [this] {
            picked_.Clear();
            ShowSelected();
        });
        auto* panel = new QGroupBox(QStringLiteral("Selected Areas"));
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->addWidget(selected_);
        auto* panelButtons = new QHBoxLayout;
        panelButtons->addWidget(add_);
        panelButtons->addWidget(delete_);
        panelButtons->addWidget(deleteAll_);
        panelLayout->addLayout(panelButtons);

        // A final grid ends the choice with OK; on the other levels the button leads on to a menu
        // for the picked areas.
        ok_ = new QPushButton(final_ ? QStringLiteral("OK") : QStringLiteral("&Browse"));
        ok_->setDefault(true);
        auto* back = new QPushButton(QStringLiteral("&Back"));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        connect(ok_, &QPushButton::clicked, this, [this] { Ok(); });
        connect(back, &QPushButton::clicked, this, [this] { done(platform::mrNone); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok_);
        buttons->addWidget(back);
        buttons->addWidget(cancel);

        auto* layout = new QGridLayout(this);
        layout->addWidget(title, 0, 0, 1, 2);
        layout->addWidget(search_, 1, 0);
        layout->addWidget(table_, 2, 0);
        layout->addWidget(total, 3, 0);
        layout->addWidget(panel, 1, 1, 3, 1);
        layout->addLayout(buttons, 4, 0, 1, 2);
        layout->setColumnStretch(0, 3);
        layout->setColumnStretch(1, 1);
        resize(860, 480);
        ShowSelected();
        // Needs at least one cell, which RunGrid ensures by refusing an empty grid. It also
        // highlights the first cell, so OK has something to take from the start.
        Select(0);
    }

    // Set when this level (or one inside it) ended with OK.
    std::optional<TChainResult> result;
    // The caller's output list, or null when the caller wants only one area. It is set after
    // construction and before exec(), like the two fields below it.
    std::vector<TPickedArea>* chosen = nullptr;
    bool editAve = false;
    TAreaKind finalKind = TAreaKind::Cities;

private:
    void Select(int cell) {
        // A negative cell, as from a search without a hit, leaves the current cell alone.
        if (cell < 0)
            return;
        const int row = cell / kBrowseGridColumns;
        table_->setCurrentCell(row, cell % kBrowseGridColumns);
        // Rows are filled from the left, so each row has an item in column 0 to scroll to, even a
        // last row that is not full.
        table_->scrollToItem(table_->item(BrowseGridTopRow(row), 0),
                             QAbstractItemView::PositionAtTop);
    }
    void AddSelection() {
        std::vector<TPickedArea> areas;
        // Unfilled places at the end of the last row have no item and so are not among the
        // selected items.
        for (const auto* item : table_->selectedItems())
            areas.push_back(
                grid_.cells[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())]);
        // When the areas do not all fit, the user is told and the list below shows whatever
        // picked_ holds now.
        if (!picked_.Add(areas))
            services_.Messages().Information(TooManySelectedText());
        ShowSelected();
    }
    void ShowSelected() {
        selected_->clear();
        for (const auto& a : picked_.Entries())
            selected_->addItem(Text(a.name));
        // Called after each change of picked_, so both delete buttons are enabled exactly while
        // there is something to delete.
        delete_->setEnabled(!picked_.Entries().empty());
        deleteAll_->setEnabled(!picked_.Entries().empty());
    }
    void Ok();

    TAreaDBase& db_;
    TAreaKind kind_;
    TBrowseGrid grid_;
    bool final_;
    const TAreaDialogServices& services_;
    QLineEdit* search_;
    QTableWidget* table_;
    QListWidget* selected_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* deleteAll_;
    QPushButton* ok_;
    TSelectedAreas picked_;
};

// ---- the browse menu ---------------------------------------------------------------------

class TBrowseMenuDialog : public QDialog {
public:
    TBrowseMenuDialog(QWidget* parent, TAreaDBase& db, TBrowseMenuInput in,
                      const TAreaDialogServices& services, std::vector<TPickedArea>* chosen)
        : QDialog(parent), db_(db), in_(std::move(in)), services_(services), chosen_(chosen) {
        setWindowTitle(QStringLiteral("Browse Areas Menu"));
        // The state is worked out once, from input that does not change afterwards, so the buttons
        // keep their enabled state for as long as the menu lives.
        const TBrowseMenuState s = BrowseMenuState(db_, in_);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(Text(s.header)));
        auto* browse = new QGroupBox(QStringLiteral("Browse"));
        auto* browseLayout = new QVBoxLayout(browse);
        // Takes the layout as an argument because the same helper fills both group boxes and the
        // bottom row; `auto action` lets each call pass its own lambda.
        const auto button = [&](QLayout* into, const char* caption, bool on, auto action) {
            auto* b = new QPushButton(QString::fromUtf8(caption));
            b->setEnabled(on);
            connect(b, &QPushButton::clicked, this, action);
            into->addWidget(b);
        };
        button(browseLayout, "C&ountries", s.countries, [this] { Browse(TAreaKind::Countries); });
        button(browseLayout, "&States and Provinces", s.states,
               [this] { Browse(TAreaKind::States); });
        button(browseLayout, "&Counties", s.counties, [this] { Browse(TAreaKind::Counties); });
        button(browseLayout, "C&ities", s.cities, [this] { Browse(TAreaKind::Cities); });
        button(browseLayout, "Cities Within a &Radius of Another", s.radius, [this] { Radius(); });
        button(browseLayout, "&User-Defined Averages", s.userAverages,
               [this] { Browse(TAreaKind::UserAverages); });
        layout->addWidget(browse);
        auto* orBox = new QGroupBox(QStringLiteral("Or"));
        auto* orLayout = new QVBoxLayout(orBox);
        button(orLayout, "&Add Selected Cities To Table", s.addToTable, [this] { AddToTable(); });
        button(orLayout, "C&reate User-Defined Average", s.createAverage,
               [this] { CreateAverage(); });
        layout->addWidget(orBox);
        auto* buttons = new QHBoxLayout;
        button(buttons, "&Back", true, [this] { done(platform::mrNone); });
        button(buttons, "Cancel", true, [this] { done(platform::mrCancel); });
        layout->addLayout(buttons);
    }

    // Set before done() is called with mrOk, since whoever ran exec() reads it straight
    // afterwards.
    std::optional<TChainResult> result;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            done(platform::mrNone); // Escape means Back
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void Browse(TAreaKind kind) {
        // The first menu has no areas picked above it, so the grid is filled without a parent.
        // Later menus limit it to the areas picked on the level before.
        const TBrowseGrid grid =
            FillBrowseGrid(db_, kind, in_.firstCall ? std::nullopt : in_.parentKind,
                           in_.firstCall ? std::vector<TPickedArea>{} : in_.parentList);
        RunGrid(kind, grid);
    }
    void RunGrid(TAreaKind kind, const TBrowseGrid& grid) {
        // Refused here because the grid dialog selects its first cell when it is built and needs
        // one to exist.
        if (grid.cells.empty()) {
            services_.Messages().Information("There are no entries for your selection.");
            return;
        }
        hide();
        // The grid counts as final when its kind has reached the wanted one by enum value, so the
        // order of the TAreaKind values decides when browsing stops. Its parent is the menu's own
        // parent, not the menu that was just hidden.
        TBrowseAreasDialog d(parentWidget(), db_, kind, grid,
                             static_cast<int>(kind) >= static_cast<int>(in_.finalKind), services_);
        d.chosen = chosen_;
        d.editAve = in_.editAve;
        d.finalKind = in_.finalKind;
        const int r = d.exec();
        // OK and Cancel close this menu with the same code, which carries them through all the
        // open levels. The result is copied first, as the level above reads it once its exec()
        // returns.
        if (r == platform::mrOk || r == platform::mrCancel) {
            result = d.result;
            done(r);
            return;
        }
        show();
    }
    void Radius() {
        // Goes round again to the radius dialog when the grid was empty or left with Back, so
        // another radius can be tried. Cancel in the radius dialog leaves the loop.
        for (;;) {
            int centre = -1, miles = 0;
            if (AskRadius(this, db_, centre, miles, services_) != platform::mrOk)
                return;
            // The record can be used without a null check here because the radius dialog accepts
            // only once a centre has been set.
            const TCityDataRec& c = *db_.cities.Rec(centre);
            const auto within = CitiesWithinRadius(db_.cities, c, miles);
            const TBrowseGrid grid = FillBrowseGrid(
                db_, TAreaKind::Cities, std::nullopt, {},
                [&](int i) { return std::binary_search(within.begin(), within.end(), i); },
                RadiusListTitle(miles, db_.cities.FullAreaName(centre, false)));
            RunGrid(TAreaKind::Cities, grid);
            // After OK or Cancel in the grid, done() has hidden this menu, so asking for another
            // radius would be wrong.
            if (result || !isVisible())
                return;
        }
    }
    // An average of the areas picked at this level, named in the name dialog.
    void CreateAverage() {
        // The database holds its averages through a more general type. When they are not a
        // TUserAves, or no areas were picked above this menu, there is nothing to build from.
        auto* aves = dynamic_cast<TUserAves*>(db_.userAves.get());
        if (aves == nullptr || !in_.parentKind)
            return;
        const auto name = AskAverageName(this, *aves, false, services_);
        if (!name)
            return;
        TAreaLists lists;
        // The lists are indexed by kind value minus one, so areas of the kind with value 2 go to
        // lists[1]. Only this one slot is filled; the others stay unset.
        auto& slot = lists[static_cast<std::size_t>(static_cast<int>(*in_.parentKind) - 1)];
        slot.emplace();
        for (const TPickedArea& p : in_.parentList)
            slot->push_back({p.name, p.index});
        int idx = -1;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool made = aves->AddNewAverage(*name, lists, idx);
        QApplication::restoreOverrideCursor();
        // A failed creation leaves the menu open, so the user can try again or choose something
        // else.
        if (!made || idx < 0)
            return;
        // The index counts among the averages, not the cities, which the kind tells the caller.
        result = TChainResult{idx, TAreaKind::UserAverages, {}};
        done(platform::mrOk);
    }
    void AddToTable() {
        // Hands back the areas picked above this menu unchanged. With an empty list the index is
        // -1, and TAreaInputDialog::Browse ignores such a result.
        TChainResult r;
        r.kind = in_.parentKind.value_or(TAreaKind::Cities);
        r.chosen = in_.parentList;
        r.idx = in_.parentList.empty() ? -1 : in_.parentList.front().index;
        if (chosen_ != nullptr)
            *chosen_ = in_.parentList;
        result = r;
        done(platform::mrOk);
    }

    TAreaDBase& db_;
    TBrowseMenuInput in_;
    const TAreaDialogServices& services_;
    std::vector<TPickedArea>* chosen_;
};

// Defined after TBrowseMenuDialog because the two dialogs open each other and this body needs the
// menu's full definition.
void TBrowseAreasDialog::Ok() {
    // Adds the highlighted cells first, so highlighting an area and pressing OK is enough without
    // "Add Area(s)".
    AddSelection();
    const auto& entries = picked_.Entries();
    if (entries.empty()) {
        services_.Messages().Information("No area has been selected.");
        return;
    }
    // A final grid still offers the menu when several areas were picked for a city choice outside
    // average editing: with three cities the user can add them to the table or make an average of
    // them. With one city, or with editAve set, the choice ends here.
    const bool offerMenu =
        !final_ || (entries.size() > 1 && finalKind == TAreaKind::Cities && !editAve);
    if (offerMenu) {
        TBrowseMenuInput in;
        in.firstCall = false;
        in.parentKind = kind_;
        // The picked areas become the parent list of the next menu, which limits its grids to them
        // and uses them for its two "Or" buttons.
        in.parentList = entries;
        in.finalKind = finalKind;
        in.editAve = editAve;
        in.chosenListGiven = chosen != nullptr;
        hide();
        TBrowseMenuDialog menu(parentWidget(), db_, in, services_, chosen);
        const int r = menu.exec();
        // The same rule as in RunGrid: OK and Cancel are passed on upward along with the inner
        // result.
        if (r == platform::mrOk || r == platform::mrCancel) {
            result = menu.result;
            done(r);
            return;
        }
        show();
        return;
    }
    TChainResult r;
    r.kind = kind_;
    r.idx = entries.front().index;
    r.chosen = entries;
    // The caller's list is written only when the choice is complete, so cancelling at this level
    // leaves it as it was.
    if (chosen != nullptr)
        *chosen = entries;
    result = r;
    done(platform::mrOk);
}

// ---- the radius dialog -------------------------------------------------------------------

class TRadiusDialog : public QDialog {
public:
    TRadiusDialog(QWidget* parent, TAreaDBase& db, const TAreaDialogServices& services)
        : QDialog(parent), db_(db), services_(services) {
        setWindowTitle(QStringLiteral("List Cities Within a Radius of Another City"));
        centre_ = new QLineEdit;
        centre_->setObjectName(QStringLiteral("centre"));
        centre_->setReadOnly(true);
        // The field is read-only and takes no typing itself; the filter catches the key and opens
        // the input dialog with it.
        centre_->installEventFilter(this);
        miles_ = new QSpinBox;
        miles_->setObjectName(QStringLiteral("miles"));
        miles_->setRange(0, kMostRadiusMiles);
        km_ = new QSpinBox;
        km_->setObjectName(QStringLiteral("km"));
        km_->setRange(0, kMostRadiusKilometres);
        connect(miles_, &QSpinBox::valueChanged, this, [this](int v) {
            // Setting one box raises valueChanged on the other. Without the flag, the rounded
            // kilometres would be converted back and could overwrite the miles the user is typing.
            if (!syncing_) {
                syncing_ = true;
                km_->setValue(MilesToKilometres(static_cast<float>(v)));
                syncing_ = false;
            }
        });
        connect(km_, &QSpinBox::valueChanged, this, [this](int v) {
            if (!syncing_) {
                syncing_ = true;
                miles_->setValue(KilometresToMiles(static_cast<float>(v)));
                syncing_ = false;
            }
        });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(QStringLiteral("City/Areas Within Commuting Distance of This City")));
        layout->addWidget(centre_);
        layout->addWidget(new QLabel(QStringLiteral("Enter Radius in Miles or Kilometers")));
        auto* fields = new QHBoxLayout;
        fields->addWidget(miles_);
        fields->addWidget(new QLabel(QStringLiteral("Miles")));
        fields->addWidget(km_);
        fields->addWidget(new QLabel(QStringLiteral("Kilometers")));
        layout->addLayout(fields);
        layout->addWidget(new QLabel(
            QStringLiteral("(Distance calculated is between city centers not city boundaries)")));
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(box, &QDialogButtonBox::accepted, this, [this] { Ok(); });
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(box);

        // Without a place to remember the radius, the dialog starts from the defaults.
        const TRadiusMemory start = services_.radius ? *services_.radius : TRadiusMemory{};
        int found = -1;
        // The centre is remembered by full name, not by index, so it is looked up anew. If that
        // name is gone, the field stays empty and OK asks for an area.
        if (!start.centre.empty() && db_.cities.Find(start.centre, true, false, found))
            SetCentre(found);
        // Runs after the handlers are connected, so a nonzero value fills in the kilometres too.
        miles_->setValue(start.miles);
    }

    // Index of the centre among the cities, -1 until one is set. Ok() does not accept while it is
    // negative.
    int centre = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == centre_ && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only letters and digits open the input dialog. Other keys, such as Tab or Escape,
            // have their usual effect.
            if (!key->text().isEmpty() && key->text().at(0).isLetterOrNumber()) {
                int idx = -1;
                TAreaKind kind = TAreaKind::Cities;
                // The typed character is passed on and becomes the first one in the input dialog's
                // search field, so none of the typing is lost.
                if (InputArea(this, db_, TAreaKind::Cities, key->text().at(0), idx, kind, nullptr,
                              services_) == platform::mrOk) {
                    // An average can stand among the city records, marked by userDef. It is
                    // refused as the centre and the former centre stays.
                    if (db_.cities.Rec(idx) != nullptr && db_.cities.Rec(idx)->userDef)
                        services_.Messages().Error("User-Defined Averages are not allowed here.");
                    else
                        SetCentre(idx);
                }
                // The key counts as handled even when the input dialog was cancelled, so the line
                // edit does not act on it as well.
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    void SetCentre(int idx) {
        // Index and shown text are set together here, so that the field always names the city that
        // will be used.
        centre = idx;
        centre_->setText(Text(db_.cities.FullAreaName(idx, false)));
    }
    void Ok() {
        if (centre < 0) {
            services_.Messages().Error("No area specified.");
            centre_->setFocus();
            return;
        }
        // The spin box allows 0, which is also its starting value, so the check has to be made
        // here.
        if (miles_->value() <= 0) {
            services_.Messages().Error("Radius must be a value greater than zero.");
            miles_->setFocus();
            return;
        }
        // Remembered only on an accepted OK; a cancelled dialog leaves the earlier centre and
        // radius in place for next time.
        if (services_.radius != nullptr)
            *services_.radius = {db_.cities.FullAreaName(centre, false), miles_->value()};
        accept();
    }

    TAreaDBase& db_;
    const TAreaDialogServices& services_;
    QLineEdit* centre_;
    QSpinBox* miles_;
    QSpinBox* km_;
    bool syncing_ = false;

public:
    // The miles box is the one that counts. Kilometres are converted into it as they are typed.
    int Miles() const { return miles_->value(); }
};

// ---- the ZIP code search -----------------------------------------------------------------

class TZipDialog : public QDialog {
public:
    TZipDialog(QWidget* parent, TAreaDBase& db, std::vector<TZipCodeFileRec> records,
               const TAreaDialogServices& services)
        : QDialog(parent), db_(db), records_(std::move(records)), services_(services) {
        setWindowTitle(QStringLiteral("ZIP Code Search (for U.S., Canada and U.K. only)"));
        zip_ = new QLineEdit;
        zip_->setObjectName(QStringLiteral("zip"));
        zip_->setMaxLength(11);
        // textEdited is raised by the user's typing only, so writing the upper-case text back does
        // not start the handler again.
        connect(zip_, &QLineEdit::textEdited, this,
                [this](const QString& t) { zip_->setText(t.toUpper()); });
        auto* search = new QPushButton(QStringLiteral("&Search"));
        search->setObjectName(QStringLiteral("search"));
        search->setDefault(true);
        connect(search, &QPushButton::clicked, this, [this] { Search(); });
        grid_ = new QTableWidget(1, 2);
        grid_->setObjectName(QStringLiteral("result"));
        grid_->setHorizontalHeaderLabels({QStringLiteral("Tolvane Closest Matching Area"),
                                          QStringLiteral("Post Office City Name")});
        grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grid_->verticalHeader()->hide();
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->setMaximumHeight(80);
        notice_ = new QLabel(QStringLiteral("Canadian postal codes: sample postal-code data of "
                                            "this release, not an official list."));
        notice_->hide();
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        ok_ = box->button(QDialogButtonBox::Ok);
        // Stays disabled until Search() finds an area, so the dialog cannot be accepted with `idx`
        // at -1.
        ok_->setEnabled(false);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("ZIP Code:")));
        row->addWidget(zip_);
        row->addWidget(search);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(row);
        layout->addWidget(grid_);
        layout->addWidget(notice_);
        layout->addWidget(box);
        resize(560, 200);
    }

    int idx = -1;

private:
    void Search() {
        const TZipSearchResult r = SearchZip(db_, records_, zip_->text().toStdString());
        // The old result is cleared before the new one is looked at. Otherwise a failed search
        // would leave OK enabled with the area of the search before.
        grid_->clearContents();
        notice_->hide();
        ok_->setEnabled(false);
        idx = -1;
        // A message means that there is no area to offer, so the row stays empty and `idx` stays
        // -1.
        if (!r.message.empty()) {
            services_.Messages().Information(r.message);
            return;
        }
        idx = r.index;
        grid_->setItem(0, 0, new QTableWidgetItem(Text(r.areaName)));
        grid_->setItem(0, 1, new QTableWidgetItem(Text(r.postOffice)));
        // The note about sample postal codes shows only with a Canadian result.
        notice_->setVisible(r.canadian);
        ok_->setEnabled(true);
        // Moves the focus from the search to OK, so that pressing Enter takes the area just found.
        ok_->setFocus();
    }

    TAreaDBase& db_;
    std::vector<TZipCodeFileRec> records_;
    const TAreaDialogServices& services_;
    QLineEdit* zip_;
    QTableWidget* grid_;
    QLabel* notice_;
    QPushButton* ok_;
};

// ---- the input dialog --------------------------------------------------------------------

class TAreaInputDialog : public QDialog {
public:
    TAreaInputDialog(QWidget* parent, TAreaDBase& db, TAreaKind kind, QChar key,
                     std::vector<TPickedArea>* chosen, const TAreaDialogServices& services)
        : QDialog(parent), db_(db), kind_(kind), area_(AreaOfKind(db, kind)), chosen_(chosen),
          services_(services) {
        const TAreaInputTexts texts = AreaInputTexts(area_);
        setWindowTitle(Text(texts.caption));
        search_ = new QLineEdit;
        search_->setObjectName(QStringLiteral("search"));
        search_->installEventFilter(this);
        list_ = new QListView;
        list_->setObjectName(QStringLiteral("list"));
        // The list is the model's parent, so Qt deletes the model together with it.
        list_->setModel(new TAreaListModel(area_, list_));
        list_->setUniformItemSizes(true); // the rows are all one height: no measuring
        list_->installEventFilter(this);
        connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) { Find(t); });
        connect(list_, &QListView::doubleClicked, this, [this] { Ok(); });

        auto* ok = new QPushButton(QStringLiteral("OK"));
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
        auto* browse = new QPushButton(QStringLiteral("&Browse"));
        browse->setObjectName(QStringLiteral("browse"));
        connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
        auto* zip = new QPushButton(QStringLiteral("&ZIP Search"));
        zip->setObjectName(QStringLiteral("zipSearch"));
        // Offered only for cities, and only when the caller supplies ZIP records. The button is
        // built in any case and just hidden.
        zip->setVisible(kind_ == TAreaKind::Cities && services_.zipRecords != nullptr);
        connect(zip, &QPushButton::clicked, this, [this] { Zip(); });
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(browse);
        buttons->addWidget(zip);
        buttons->addStretch();
        buttons->addWidget(cancel);

        auto* layout = new QVBoxLayout(this);
        if (!db_.lombaData)
            layout->addWidget(UpgradeBand());
        layout->addWidget(new QLabel(Text(texts.prompt)));
        layout->addWidget(search_);
        layout->addWidget(new QLabel(Text(texts.heading)));
        layout->addWidget(list_);
        layout->addLayout(buttons);
        resize(460, 420);
        // A key typed in the calling field starts the search at once. Without one the first entry
        // is selected, unless the list is empty.
        if (!key.isNull()) {
            search_->setText(QString(key));
            Find(search_->text());
        } else if (area_.VCount() > 0) {
            Select(0);
        }
    }

    int idx = -1;
    TAreaKind returnKind = TAreaKind::Cities;

protected:
    // Makes the search field and the list act as one control: arrows move between them and letters
    // typed in the list go into the search text. Returning true keeps the watched widget from
    // handling the same key again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QDialog::eventFilter(watched, event);
        auto* e = static_cast<QKeyEvent*>(event);
        const int row = list_->currentIndex().row();
        const int last = area_.VCount() - 1;
        if (watched == search_ &&
            (e->key() == Qt::Key_Down || e->key() == Qt::Key_PageDown || e->key() == Qt::Key_End)) {
            if (last >= 0)
                Select(row >= last ? std::max(row - 1, 0) : row + 1);
            list_->setFocus();
            return true;
        }
        if (watched == list_) {
            // Moving up from the first row leads back to the search field. The test `row <= 0`
            // also covers a list without a current row, where row is -1.
            if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Home ||
                 e->key() == Qt::Key_PageUp) &&
                row <= 0) {
                search_->setFocus();
                // With the old text selected, the next letter typed starts a new search.
                search_->selectAll();
                return true;
            }
            if (IsLetterKey(e)) {
                QString t = search_->text();
                if (e->key() == Qt::Key_Backspace)
                    t.chop(1);
                else
                    t += e->text();
                search_->setText(t);
                // setText raises no textEdited, so the search has to be started by hand here.
                Find(t);
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // The band at the top while the sibling's area files are not in use: the order page and
    // the help page on ordering by phone.
    QWidget* UpgradeBand() {
        auto* band = new QFrame;
        band->setObjectName(QStringLiteral("upgradeBand"));
        band->setFrameShape(QFrame::StyledPanel);
        auto* bandLayout = new QVBoxLayout(band);
        auto* order = new QLabel(
            QStringLiteral("<a href=\"%1\">Click here to upgrade your area database by ordering "
                           "the Geographic Brevmark now!</a>")
                .arg(QString::fromLatin1(kSiblingOrderAddress)));
        order->setObjectName(QStringLiteral("orderLink"));
        // The caller may supply its own way to open an address; when openAddress is not set, the
        // desktop's browser is used.
        connect(order, &QLabel::linkActivated, this, [this](const QString& address) {
            if (services_.openAddress)
                services_.openAddress(address.toStdString());
            else
                platform::ui::OpenInBrowser(address);
        });
        bandLayout->addWidget(order);
        // The phone link leads to a help topic, so it appears only when the caller can show help.
        // The lambda below relies on this test and calls showHelp unchecked.
        if (services_.showHelp) {
            auto* phone =
                new QLabel(QStringLiteral("<a href=\"#phone\">To order by phone click here</a>"));
            phone->setObjectName(QStringLiteral("phoneLink"));
            connect(phone, &QLabel::linkActivated, this,
                    [this] { services_.showHelp(kOrderByPhoneTopic); });
            bandLayout->addWidget(phone);
        }
        return band;
    }
    void Find(const QString& text) {
        const int row = AreaInputRow(db_, area_, text.toStdString());
        // Text that matches nothing leaves the selection where it was.
        if (row >= 0)
            Select(row);
    }
    void Select(int row) {
        const QModelIndex index = list_->model()->index(row, 0);
        list_->setCurrentIndex(index);
        // The index at point (1, 1) is the row now at the top of the view. AreaInputTopRow takes
        // it along with the new row to decide how the list is scrolled.
        const int top = AreaInputTopRow(row, list_->indexAt(QPoint(1, 1)).row());
        list_->scrollTo(list_->model()->index(top, 0), QAbstractItemView::PositionAtTop);
    }
    // The common end of Ok(), Browse() and Zip(). It takes an index into the data, not a visible
    // row, and closes the dialog.
    void Finish(int dataIdx, TAreaKind kind) {
        idx = dataIdx;
        returnKind = kind;
        // The check applies only when a city was asked for and a city came back. An average just
        // made through the browse menu comes back with another kind and skips it.
        if (kind_ == TAreaKind::Cities && kind == TAreaKind::Cities) {
            const TCityDataRec* rec = db_.cities.Rec(idx);
            auto* aves = dynamic_cast<TUserAves*>(db_.userAves.get());
            if (rec != nullptr && rec->userDef && aves != nullptr && !aves->AllAreasExist(*rec) &&
                services_.Messages().Confirm(
                    "This User-Defined Average contains areas that are no longer in the "
                    "database and should be edited before use.\r\rWould you like to edit this "
                    "User-Defined Average now?")) {
                // The editor works on a copy; it may move or remove the average, so the area
                // handed back is found again by its name (gone: nothing is chosen).
                TCityDataRec copy = *rec;
                // Taken before the editor runs, because `idx` and `rec` may no longer point to
                // this average afterwards.
                const std::string fullName = db_.cities.FullAreaName(idx, false);
                (void)EditUserAverages(this, db_, *aves, copy, false, copy.city.Get(),
                                       db_.lombaData, services_);
                // Find also puts the average's new index into `idx`. An average that was renamed
                // or deleted in the editor is not found, and the dialog then ends as if cancelled.
                if (!db_.cities.Find(fullName, true, false, idx)) {
                    reject();
                    return;
                }
            }
        }
        accept();
    }
    void Ok() {
        const int row = list_->currentIndex().row();
        if (row < 0)
            return;
        // Visible rows and data indices differ as soon as entries are hidden, so the row is
        // translated before it is handed on.
        Finish(area_.VDataIdx(row), kind_);
    }
    void Browse() {
        int found = -1;
        TAreaKind kind = kind_;
        // Only a finished choice closes this dialog. Back, Cancel or a result without an area
        // returns the user to the list.
        if (ShowBrowseMenu(this, db_, kind_, found, kind, chosen_, false, services_) ==
                platform::mrOk &&
            found >= 0)
            Finish(found, kind);
    }
    void Zip() {
        int found = -1;
        if (SearchZipCode(this, db_, found, services_) == platform::mrOk)
            Finish(found, TAreaKind::Cities);
    }

    TAreaDBase& db_;
    TAreaKind kind_;
    const TArea& area_;
    std::vector<TPickedArea>* chosen_;
    const TAreaDialogServices& services_;
    QLineEdit* search_;
    QListView* list_;
};

} // namespace

platform::TModalResult InputArea(QWidget* parent, TAreaDBase& db, TAreaKind kind, QChar key,
                                 int& idx, TAreaKind& returnKind, std::vector<TPickedArea>* chosen,
                                 const TAreaDialogServices& services) {
    TAreaInputDialog d(parent, db, kind, key, chosen, services);
    d.setObjectName(QStringLiteral("AreaInputDialog"));
    // On Cancel the caller's idx and returnKind keep their values.
    if (d.exec() != QDialog::Accepted)
        return platform::mrCancel;
    idx = d.idx;
    returnKind = d.returnKind;
    return platform::mrOk;
}

platform::TModalResult ShowBrowseMenu(QWidget* parent, TAreaDBase& db, TAreaKind finalKind,
                                      int& idx, TAreaKind& returnKind,
                                      std::vector<TPickedArea>* chosen, bool editAve,
                                      const TAreaDialogServices& services) {
    TBrowseMenuInput in;
    in.finalKind = finalKind;
    in.editAve = editAve;
    in.chosenListGiven = chosen != nullptr;
    TBrowseMenuDialog d(parent, db, in, services, chosen);
    const int r = d.exec();
    // The output arguments are filled only when OK came with a result. Any end other than that or
    // Cancel is reported as mrNone, which callers can treat as Back.
    if (r == platform::mrOk && d.result) {
        idx = d.result->idx;
        returnKind = d.result->kind;
        return platform::mrOk;
    }
    return r == platform::mrCancel ? platform::mrCancel : platform::mrNone;
}

platform::TModalResult AskRadius(QWidget* parent, TAreaDBase& db, int& centre, int& miles,
                                 const TAreaDialogServices& services) {
    TRadiusDialog d(parent, db, services);
    if (d.exec() != QDialog::Accepted)
        return platform::mrCancel;
    // The centre is an index among the cities and is not negative here, since the dialog accepts
    // only with a centre set.
    centre = d.centre;
    miles = d.Miles();
    return platform::mrOk;
}

platform::TModalResult SearchZipCode(QWidget* parent, TAreaDBase& db, int& idx,
                                     const TAreaDialogServices& services) {
    // Three things give mrCancel without showing an area: no record source, a source that delivers
    // no records, and a dialog closed without a hit. In each case idx is left untouched.
    if (!services.zipRecords)
        return platform::mrCancel;
    auto records = services.zipRecords();
    if (!records)
        return platform::mrCancel;
    // The records are moved into the dialog, which keeps them for its repeated searches, so the
    // list is not copied.
    TZipDialog d(parent, db, std::move(*records), services);
    if (d.exec() != QDialog::Accepted || d.idx < 0)
        return platform::mrCancel;
    idx = d.idx;
    return platform::mrOk;
}

} // namespace movra::refdata::areas::ui

// ---- the averages editor -------------------------------------------------------------------

namespace movra::refdata::areas::ui {

namespace {

// Asks for an average's name and keeps the dialog open until CheckAverageName accepts it or the
// user cancels. The name read after acceptance has therefore passed that check.
class TAverageNameDialog : public QDialog {
public:
    TAverageNameDialog(QWidget* parent, const TUserAves& aves, bool restoring,
                       const TAreaDialogServices& services)
        : QDialog(parent), aves_(aves), services_(services) {
        const TAverageNameTexts texts = AverageNameTexts(restoring);
        setWindowTitle(Text(texts.caption));
        name_ = new QLineEdit;
        name_->setObjectName(QStringLiteral("name"));
        // The file keeps at most 60 bytes of a name (EncodeAreaString), so a longer one would be
        // cut on storing.
        name_->setMaxLength(60);
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(box, &QDialogButtonBox::accepted, this, [this] {
            // CheckAverageName returns the text to show, or nothing when the name can be used. The
            // test therefore succeeds for a bad name.
            if (const auto why = CheckAverageName(aves_, name_->text().toStdString())) {
                services_.Messages().Information(*why);
                name_->setFocus();
                return;
            }
            accept();
        });
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(Text(texts.prompt)));
        layout->addWidget(name_);
        layout->addWidget(box);
    }
    std::string Name() const { return name_->text().toStdString(); }

private:
    const TUserAves& aves_;
    const TAreaDialogServices& services_;
    QLineEdit* name_;
};

// Shows a TUserAveEditor and sends it the user's commands. Each handler calls the editor and then
// Show(), which rebuilds the widgets from its state, so a refused command simply brings the old
// state back on screen. Open() has to run before exec(), or the form starts empty.
class TUserDefEditForm : public QDialog {
public:
    TUserDefEditForm(QWidget* parent, TAreaDBase& db, TUserAves& aves, bool lombaData,
                     const TAreaDialogServices& services)
        : QDialog(parent), db_(db), aves_(aves), services_(services),
          editor_(db, aves, services.Messages(), lombaData) {
        setWindowTitle(QStringLiteral("Edit User-Defined Averages"));
        names_ = new QComboBox;
        names_->setObjectName(QStringLiteral("names"));
        // `activated` is raised only by the user's choice, not when Show() fills the box, so
        // redrawing does not select again. If storing fails, Select keeps the old entry and Show()
        // sets the box back to it.
        connect(names_, &QComboBox::activated, this, [this](int i) {
            editor_.Select(i);
            Show();
        });
        newButton_ = new QPushButton;
        newButton_->setObjectName(QStringLiteral("new"));
        connect(newButton_, &QPushButton::clicked, this, [this] {
            // The editor decides whether a name is needed and whether this is a restore; the form
            // only supplies the dialog for it.
            editor_.NewOrRestore([this](bool restoring) {
                return AskAverageName(this, aves_, restoring, services_);
            });
            Show();
        });
        deleteAverage_ = new QPushButton(QStringLiteral("&Delete"));
        connect(deleteAverage_, &QPushButton::clicked, this, [this] {
            editor_.DeleteAverage();
            Show();
        });
        loadDeleted_ = new QCheckBox(QStringLiteral("Load deleted user-defined averages"));
        connect(loadDeleted_, &QCheckBox::toggled, this, [this](bool on) {
            // Skips the command when the box already agrees with the editor.
            if (on != editor_.LoadDeleted()) {
                editor_.SetLoadDeleted(on);
                Show();
            }
        });
        notice_ = new QLabel;
        notice_->setStyleSheet(QStringLiteral("color: red"));

        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("Average Name:")));
        top->addWidget(names_, 1);
        top->addWidget(newButton_);
        top->addWidget(deleteAverage_);
        auto* lists = new QHBoxLayout;
        const struct {
            TUserAveEditor::TGroup group;
            const char* title;
            const char* name;
        } groups[] = {{TUserAveEditor::States, "States/Provinces", "states"},
                      {TUserAveEditor::Counties, "Counties", "counties"},
                      {TUserAveEditor::Cities, "Cities", "cities"}};
        for (const auto& g : groups) {
            auto* box = new QGroupBox(QString::fromUtf8(g.title));
            auto* v = new QVBoxLayout(box);
            auto* list = new QListWidget;
            list->setObjectName(QString::fromUtf8(g.name));
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            v->addWidget(list);
            auto* add = new QPushButton(QStringLiteral("&Add"));
            auto* del = new QPushButton(QStringLiteral("&Delete"));
            auto* row = new QHBoxLayout;
            row->addWidget(add);
            row->addWidget(del);
            v->addLayout(row);
            // A copy of the group for the lambdas, which run long after this loop and its table
            // are gone.
            const auto group = g.group;
            connect(add, &QPushButton::clicked, this, [this, group] { AddAreas(group); });
            connect(del, &QPushButton::clicked, this, [this, group, list] {
                // Row numbers can be passed straight to the editor, because Show() fills each list
                // in the order of the editor's own.
                std::vector<int> rows;
                for (const auto* item : list->selectedItems())
                    rows.push_back(list->row(item));
                editor_.DeleteAreas(group, rows);
                Show();
            });
            // Groups are numbered from 1, so States goes to lists_[0] and Cities to lists_[2].
            // Show() relies on the same shift.
            lists_[group - 1] = {list, add, del};
            lists->addWidget(box);
        }
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        ok_ = box->button(QDialogButtonBox::Ok);
        connect(box, &QDialogButtonBox::accepted, this, [this] {
            const auto r = editor_.Ok();
            // The editor returns mrNone when the dialog has to stay open; the form is then
            // redrawn, as the state may have changed. Any other result becomes the dialog's
            // result.
            if (r != platform::mrNone)
                done(r);
            else
                Show();
        });
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(loadDeleted_);
        layout->addWidget(notice_);
        layout->addLayout(lists);
        layout->addWidget(box);
        resize(820, 420);
    }

    void Open(bool loadDeleted, const std::string& selectName) {
        editor_.Open(loadDeleted, selectName);
        Show();
    }
    const TUserAveEditor& Editor() const { return editor_; }

private:
    void AddAreas(TUserAveEditor::TGroup group) {
        const TAreaKind kind = group == TUserAveEditor::States     ? TAreaKind::States
                               : group == TUserAveEditor::Counties ? TAreaKind::Counties
                                                                   : TAreaKind::Cities;
        const TArea& area = AreaOfKind(db_, kind);
        // Tested before the input dialog opens, because it would otherwise show an empty list.
        if (area.VCount() == 0) {
            services_.Messages().Information(
                "No areas of this type are available in this version.");
            return;
        }
        // The area averages are hidden while cities are chosen.
        const bool ignoring = db_.cities.IgnoringAverages();
        if (kind == TAreaKind::Cities)
            db_.cities.IgnoreAverages(true);
        std::vector<TPickedArea> chosen;
        int idx = -1;
        TAreaKind returned = kind;
        const auto r = InputArea(this, db_, kind, QChar(), idx, returned, &chosen, services_);
        // Put back to its earlier setting before the result is looked at, so that Cancel restores
        // it too. Returning first would leave the averages hidden from the rest of the program.
        if (kind == TAreaKind::Cities)
            db_.cities.IgnoreAverages(ignoring);
        if (r != platform::mrOk)
            return;
        // Only the browse dialogs fill the list. An area taken directly in the input dialog comes
        // back in `idx` alone, so it is wrapped as a single entry with a blank name.
        if (chosen.empty())
            chosen.push_back({"", idx});
        editor_.AddAreas(group, chosen);
        Show();
    }
    // Rebuilds the whole form from the editor. It keeps nothing from the widgets, so rows
    // highlighted in the lists are lost with each call.
    void Show() {
        names_->clear();
        for (const auto& n : editor_.Names())
            names_->addItem(Text(n.name));
        // The editor's -1 for no selection leaves the box without a current entry.
        names_->setCurrentIndex(editor_.Selected());
        newButton_->setText(Text(editor_.NewCaption()));
        deleteAverage_->setEnabled(editor_.DeleteAverageEnabled());
        loadDeleted_->setEnabled(editor_.DeletedCheckEnabled());
        {
            // Here the box only follows the editor. With its signals blocked, setChecked cannot
            // start the toggled handler as if the user had clicked.
            const QSignalBlocker block(loadDeleted_);
            loadDeleted_->setChecked(editor_.LoadDeleted());
        }
        notice_->setText(Text(editor_.NoticeText()));
        notice_->setVisible(editor_.NoticeShown());
        for (int g = 1; g <= 3; ++g) {
            auto& w = lists_[g - 1];
            w.list->clear();
            for (const auto& e : editor_.List(static_cast<TUserAveEditor::TGroup>(g))) {
                auto* item = new QListWidgetItem(Text(e.name));
                // The entry stays in the list in red, so the user can see which area is gone from
                // the database and delete it.
                if (e.index == kMissingArea)
                    item->setForeground(Qt::red);
                w.list->addItem(item);
            }
            // Counties need the sibling's area files as well, so their buttons can be disabled
            // while the other two groups are enabled.
            const bool on = g == TUserAveEditor::Counties ? editor_.CountiesEnabled()
                                                          : editor_.ButtonsEnabled();
            w.add->setEnabled(on);
            w.del->setEnabled(on);
        }
    }

    struct TListWidgets {
        // Plain pointers that own nothing: the widgets belong to the form through Qt's parent
        // links.
        QListWidget* list = nullptr;
        QPushButton* add = nullptr;
        QPushButton* del = nullptr;
    };
    TAreaDBase& db_;
    TUserAves& aves_;
    const TAreaDialogServices& services_;
    TUserAveEditor editor_;
    QComboBox* names_;
    QPushButton* newButton_;
    QPushButton* deleteAverage_;
    QCheckBox* loadDeleted_;
    QLabel* notice_;
    QPushButton* ok_;
    std::array<TListWidgets, 3> lists_{};
};

} // namespace

std::optional<std::string> AskAverageName(QWidget* parent, const TUserAves& aves, bool restoring,
                                          const TAreaDialogServices& services) {
    TAverageNameDialog d(parent, aves, restoring, services);
    // Cancel gives nullopt, which NewOrRestore takes as its signal that no name was given.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.Name();
}

platform::TModalResult EditUserAverages(QWidget* parent, TAreaDBase& db, TUserAves& aves,
                                        TCityDataRec& city, bool loadDeleted,
                                        const std::string& selectName, bool lombaData,
                                        const TAreaDialogServices& services) {
    TUserDefEditForm d(parent, db, aves, lombaData, services);
    d.setObjectName(QStringLiteral("UserDefEditForm"));
    // Loads the name list and draws the form once before it is shown.
    d.Open(loadDeleted, selectName);
    const int r = d.exec();
    // `city` changes only after mrOk and only when the editor has a chosen average whose areas all
    // exist. After mrIgnore or Cancel it keeps its value.
    if (r == platform::mrOk)
        if (const auto chosen = d.Editor().Chosen())
            city = *chosen;
    // Any other end of the dialog counts as Cancel. That does not undo averages stored earlier in
    // the session, since the editor already stores a changed one when the user selects another.
    return r == platform::mrOk || r == platform::mrIgnore ? static_cast<platform::TModalResult>(r)
                                                          : platform::mrCancel;
}

// ---- import lines not recognized ---------------------------------------------------------

void ShowImportNotFound(QWidget* parent, const std::vector<std::string>& lines,
                        const std::string& fileName, const TAreaDialogServices& services,
                        std::function<std::optional<std::string>(QWidget*)> chooseFile) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("ImportNotFound"));
    d.setWindowTitle(QStringLiteral("Quintrel - Import Data Not Found"));
    auto* heading = new QLabel(Text(ImportNotFoundHeading(fileName)));
    heading->setWordWrap(true);
    // One text serves for display, copying and saving, so all three hold the same lines. Each
    // line, including the last, ends with a line feed.
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    auto* text = new QPlainTextEdit(Text(all));
    text->setObjectName(QStringLiteral("lines"));
    text->setReadOnly(true);
    auto* save = new QPushButton(QStringLiteral("Save"));
    auto* copy = new QPushButton(QStringLiteral("Copy"));
    auto* exit = new QPushButton(QStringLiteral("Exit"));
    save->setObjectName(QStringLiteral("save"));
    copy->setObjectName(QStringLiteral("copy"));
    QObject::connect(exit, &QPushButton::clicked, &d, &QDialog::accept);
    // Captures the text by value and reads nothing back from the edit field, which is read-only
    // anyway.
    QObject::connect(copy, &QPushButton::clicked, &d,
                     [all] { QGuiApplication::clipboard()->setText(Text(all)); });
    // The references to the dialog, the services and chooseFile stay valid because exec() below
    // keeps this function running until the dialog closes.
    QObject::connect(save, &QPushButton::clicked, &d, [&d, &services, &chooseFile, all] {
        std::optional<std::string> file;
        // A chooser passed by the caller takes the place of the desktop's file dialog.
        if (chooseFile) {
            file = chooseFile(&d);
        } else {
            // The desktop's dialog asks before replacing a file.
            const QString chosen = QFileDialog::getSaveFileName(
                &d, QStringLiteral("Save Not Found Cities To CSV File"), QString(),
                QStringLiteral("Comma Separated Value (CSV) File (*.csv);;Text File (*.txt)"));
            if (!chosen.isEmpty())
                file = chosen.toStdString();
        }
        // No file means that the user cancelled; nothing is written and the dialog stays open.
        if (!file)
            return;
        // Exceptions must not pass through Qt's signal handling, so a failed save is caught here
        // and shown. The dialog stays open and the user can save elsewhere or copy the text.
        try {
            base::SaveFileAtomic(*file, std::string_view(all));
        } catch (const std::exception& e) {
            services.Messages().Error(e.what());
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addLayout(buttons);
    d.resize(560, 360);
    d.exec();
}

} // namespace movra::refdata::areas::ui
