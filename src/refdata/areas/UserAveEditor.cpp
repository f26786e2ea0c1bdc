/*
 * Keeps the working state for editing user-defined averages: the sorted names, the member lists of
 * the average shown, and whether those lists hold unsaved edits. Adding and deleting areas changes
 * only this state. SelectionChange is where edits reach TUserAves: it stores them, rebuilds the
 * names and then shows the selected average, so choosing another entry, restoring, creating and
 * confirming all pass through it. Open fills the state and comes before the other actions. Only
 * Chosen turns the selection into a record for use elsewhere.
 */
#include "refdata/areas/UserAveEditor.h"

#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <fmt/format.h>

namespace movra::refdata::areas {

namespace {

// Live averages are found among the areas by name plus this suffix, while the editor's lists carry
// the bare name, so lookups append it first.
constexpr const char* kUserDefinedSuffix = ", User-Defined";
constexpr const char* kNoticeLive =
    "Areas in red are no longer available and should be updated or removed";
constexpr const char* kNoticeDeleted =
    "Areas in red are no longer available and will be removed from restored averages";

// Maps a group number to the database's areas of that kind. Callers here pass 1 to 3; the country
// group has no list in the editor, and it would fall to the cities.
const TArea& KindOfGroup(const TAreaDBase& db, int g) {
    switch (g) {
    case TUserAveEditor::States:
        return db.states;
    case TUserAveEditor::Counties:
        return db.counties;
    default:
        return db.cities;
    }
}

// Changes ASCII letters only and leaves other UTF-8 bytes alone, which is enough for finding the
// word "county".
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Shows every area while it lives, whatever the filter was.
class TAllAreas {
public:
    explicit TAllAreas(TAreaDBase& db) : db_(db), was_(db.VDataFilter()) {
        if (was_ != TVDataFilter::vdfAll)
            db_.SetVDataFilter(TVDataFilter::vdfAll);
    }
    ~TAllAreas() {
        if (was_ != TVDataFilter::vdfAll)
            db_.SetVDataFilter(was_);
    }
    TAllAreas(const TAllAreas&) = delete;
    TAllAreas& operator=(const TAllAreas&) = delete;

private:
    TAreaDBase& db_;
    TVDataFilter was_;
};

} // namespace

// Returns the text to show for a refused name, or nullopt when the name can be used. The checks
// run in order, so a name with several problems reports the first.
std::optional<std::string> CheckAverageName(const TUserAves& aves, std::string_view name) {
    if (name.size() < 2)
        return "Name must be two or more characters in length.";
    int found = -1;
    if (aves.Find(std::string(name) + kUserDefinedSuffix, true, false, found))
        return "This name is already being used.";
    if (name.find(',') != std::string_view::npos)
        return "Commas are not allowed in User-Defined Average names.";
    return std::nullopt;
}

TAverageNameTexts AverageNameTexts(bool restoring) {
    if (restoring)
        return {"Restore User-Defined Average",
                "Please Enter a Name For the Restored User-Defined Average"};
    return {"Create User-Defined Average", "Please Enter a Name For New User-Defined Average"};
}

TUserAveEditor::TUserAveEditor(TAreaDBase& db, TUserAves& aves, platform::TMessages& messages,
                               bool lombaData)
    : db_(db), aves_(aves), messages_(messages), lombaData_(lombaData) {}

// Clears modified_ and isNew_ before SelectionChange, so nothing left from an earlier session is
// stored and the lists are filled from the selected entry. An unknown selectName falls back to the
// first entry.
void TUserAveEditor::Open(bool loadDeleted, std::string_view selectName) {
    loadDeleted_ = DeletedCheckEnabled() && loadDeleted;
    LoadAverages();
    modified_ = false;
    selected_ = -1;
    if (!names_.empty()) {
        selected_ = 0;
        const std::string wanted = base::UpperCaseText(selectName);
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (base::UpperCaseText(names_[i].name) == wanted)
                selected_ = static_cast<int>(i);
    }
    isNew_ = false;
    SelectionChange();
}

// Rebuilds names_ from the live averages (delIdx -1) and, if wanted, the deleted ones (delIdx
// their position in Deleted()). Positions may shift and an entry not yet stored disappears, so
// callers set selected_ again afterwards.
void TUserAveEditor::LoadAverages() {
    names_.clear();
    for (int i = 0; i < aves_.Count(); ++i)
        names_.push_back({aves_.GetAreaName(i), i, -1, false});
    if (loadDeleted_)
        for (std::size_t j = 0; j < aves_.Deleted().size(); ++j)
            names_.push_back({aves_.Deleted()[j].name, -1, static_cast<int>(j), false});
    std::stable_sort(names_.begin(), names_.end(), [](const TNameEntry& a, const TNameEntry& b) {
        return base::UpperCaseText(a.name) < base::UpperCaseText(b.name);
    });
}

// Gives -1 both for a live average and for no valid selection.
int TUserAveEditor::SelectedDelIdx() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(names_.size()))
        return -1;
    return names_[static_cast<std::size_t>(selected_)].delIdx;
}

// Loads the selected average into the three lists and recounts total_. With no valid selection it
// returns early and the lists keep what they held.
void TUserAveEditor::FillListBoxes() {
    if (selected_ < 0 || selected_ >= static_cast<int>(names_.size()))
        return;
    const TNameEntry& entry = names_[static_cast<std::size_t>(selected_)];
    for (auto& l : lists_)
        l.clear();
    if (entry.delIdx < 0) {
        TAreaLists lists;
        for (int g = 1; g <= 3; ++g)
            lists[static_cast<std::size_t>(g)].emplace();
        bool allFound = false;
        total_ = aves_.LoadFromDisk(entry.name, lists, allFound, true);
        for (int g = 1; g <= 3; ++g)
            lists_[static_cast<std::size_t>(g - 1)] = *lists[static_cast<std::size_t>(g)];
        restoring_ = false;
        notice_ = kNoticeLive;
    } else {
        const TDeletedUserDef& d = aves_.Deleted()[static_cast<std::size_t>(entry.delIdx)];
        total_ = 0;
        int group = 0;
        // An empty string ends a group and moves on to the next. For example "", "Ohio", "", "",
        // "Boston" puts Ohio in group 1 (states), nothing in group 2 and Boston in group 3.
        for (const std::string& raw : d.areas) {
            if (raw.empty()) {
                ++group;
                continue;
            }
            if (group > 3)
                continue;
            ++total_;
            if (group >= 1)
                lists_[static_cast<std::size_t>(group - 1)].push_back(
                    {base::Cp1252ToUtf8(raw), kMissingArea});
        }
        restoring_ = true;
        notice_ = kNoticeDeleted;
    }
    // Without this, areas hidden by the current filter could be taken for missing ones and shown
    // in red.
    const TAllAreas all(db_);
    noticeShown_ = false;
    for (int g = 1; g <= 3; ++g) {
        for (TAreaEntry& e : lists_[static_cast<std::size_t>(g - 1)]) {
            int i = -1;
            const TArea& kind = KindOfGroup(db_, g);
            if (kind.Find(e.name, true, false, i)) {
                // Taking the database's own spelling and index makes two entries for one area
                // equal, which SortAndDedupe relies on to merge them.
                e.name = kind.FullAreaName(i, false);
                e.index = i;
            } else {
                e.index = kMissingArea;
                noticeShown_ = true;
            }
        }
        SortAndDedupe(static_cast<TGroup>(g));
    }
}

// Saves under defName_ and shownDelIdx_, which describe the average on display, and not under
// selected_, which Select has already moved to the next entry. A shownDelIdx_ of 0 or more makes
// Update restore that deleted record.
bool TUserAveEditor::StoreShown() {
    TAreaLists lists;
    for (int g = 1; g <= 3; ++g)
        lists[static_cast<std::size_t>(g)] = lists_[static_cast<std::size_t>(g - 1)];
    if (isNew_) {
        int idx = -1;
        return aves_.AddNewAverage(defName_, lists, idx);
    }
    return aves_.Update(defName_, lists, shownDelIdx_);
}

// Stores pending edits, then shows the selected entry. False means the edits were not stored or
// the entry could not be shown. Edits that leave no members are not stored: with total_ at 0 the
// lists are simply filled again from the stored average.
bool TUserAveEditor::SelectionChange() {
    try {
        if (modified_ && total_ > 0) {
            if (!StoreShown())
                return false;
            isNew_ = false;
            const int keep = selected_;
            LoadAverages();
            // The position is kept by number, not by name, and limited to the list: position 4
            // with four names left becomes 3.
            selected_ = names_.empty() ? -1 : std::min(keep, static_cast<int>(names_.size()) - 1);
        }
        // A new average has no record to read yet, so the lists stay as they are and its members
        // start from those already shown.
        if (!isNew_)
            FillListBoxes();
        buttonsEnabled_ = !names_.empty();
        modified_ = false;
        if (selected_ >= 0 && selected_ < static_cast<int>(names_.size())) {
            // From here on these two fields name the target of the next save, so they change only
            // after the previous average has been stored.
            defName_ = names_[static_cast<std::size_t>(selected_)].name;
            shownDelIdx_ = names_[static_cast<std::size_t>(selected_)].delIdx;
        }
        return true;
    } catch (const EUserAveError& e) {
        messages_.Error(e.what());
        // Keeps the edits pending, so the next change of selection tries to save them again.
        modified_ = true;
        return false;
    }
}

// selected_ moves first because SelectionChange shows whatever it points at. On failure it goes
// back, so the selection again matches the edits still on display.
bool TUserAveEditor::Select(int entry) {
    const int before = selected_;
    selected_ = entry;
    if (!SelectionChange()) {
        selected_ = before;
        return false;
    }
    return true;
}

void TUserAveEditor::SetLoadDeleted(bool on) {
    // Pending edits are saved before the names are rebuilt; if that fails, the setting stays as it
    // was.
    if (!SelectionChange())
        return;
    loadDeleted_ = on && DeletedCheckEnabled();
    LoadAverages();
    selected_ = names_.empty() ? -1 : 0;
    modified_ = false;
    isNew_ = false;
    SelectionChange();
}

// Builds the name used in the messages. A county without the word gets it before the comma, so
// "Cook, Illinois" becomes "Cook County, Illinois"; a name without a comma is left alone.
std::string TUserAveEditor::OverlapName(TGroup g, int idx) const {
    std::string name = KindOfGroup(db_, g).FullAreaName(idx, false);
    if (g == Counties && Lower(name).find("county") == std::string::npos) {
        const auto comma = name.find(',');
        if (comma != std::string::npos)
            name.replace(comma, 1, " County,");
    }
    return name;
}

// `within`: areas of the list lie within the one added (else it lies within a listed one).
bool TUserAveEditor::Overlaps(TGroup g, int idx, bool& within) const {
    const auto& states = lists_[States - 1];
    const auto& counties = lists_[Counties - 1];
    const auto& cities = lists_[Cities - 1];
    const auto listed = [](const TAreaList& l, int i) {
        return std::any_of(l.begin(), l.end(), [i](const TAreaEntry& e) { return e.index == i; });
    };
    within = true;
    if (g == States) {
        // The index test skips missing members, whose index of -2 is no position in the database.
        for (const auto& e : cities)
            if (e.index >= 0 && db_.cities.GetStateIdx(e.index) == idx)
                return true;
        for (const auto& e : counties)
            if (e.index >= 0 && db_.counties.GetStateIdx(e.index) == idx)
                return true;
        return false;
    }
    if (g == Counties) {
        for (const auto& e : cities)
            if (e.index >= 0 && db_.cities.GetCountyIdx(e.index) == idx)
                return true;
        // No listed area lies in this county, so the only overlap left is a listed state that
        // contains it. `within` has a meaning only when the result is true.
        within = false;
        return listed(states, db_.counties.GetStateIdx(idx));
    }
    within = false;
    return listed(states, db_.cities.GetStateIdx(idx)) ||
           listed(counties, db_.cities.GetCountyIdx(idx));
}

// Sorting brings equal entries together, and each one removed also lowers total_, which counts the
// members of all lists together.
void TUserAveEditor::SortAndDedupe(TGroup g) {
    auto& l = lists_[static_cast<std::size_t>(g - 1)];
    std::stable_sort(l.begin(), l.end(), [](const TAreaEntry& a, const TAreaEntry& b) {
        return base::UpperCaseText(a.name) < base::UpperCaseText(b.name);
    });
    for (std::size_t i = 1; i < l.size();) {
        // After an erase i stays put, so a run of three equal entries shrinks to one: the first
        // two passes erase, and the third compares the survivor with the next name.
        if (l[i - 1] == l[i]) {
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(i - 1));
            --total_;
        } else {
            ++i;
        }
    }
}

void TUserAveEditor::AddAreas(TGroup g, const std::vector<TPickedArea>& chosen) {
    bool averageMet = false;
    for (const TPickedArea& a : chosen) {
        // Tested before each area, so with 99 members and three chosen, the first is added and the
        // second brings the warning and ends the loop. Duplicates count here until the list is
        // merged at the end.
        if (total_ >= kMaxUserAveAreas) {
            messages_.Warning(
                fmt::format("A maximum of {} areas has been reached.", kMaxUserAveAreas));
            break;
        }
        if (g == Cities && db_.cities.Rec(a.index) != nullptr && db_.cities.Rec(a.index)->userDef) {
            if (!averageMet)
                messages_.Information(
                    "User-Defined Averages cannot be used in other User-Defined Averages.");
            // Every average chosen is skipped, but the message appears once per call.
            averageMet = true;
            continue;
        }
        if (g == States) {
            const TStateDataRec s = db_.states.GetDataRec(a.index);
            if (s.code == 0 || s.code == 69 || s.code == 70 ||
                base::UpperCaseText(db_.states.GetAreaName(a.index)).starts_with("ALL ")) {
                messages_.Information("The area selected is not a valid state.");
                continue;
            }
        }
        const std::string n = OverlapName(g, a.index);
        bool within = false;
        if (Overlaps(g, a.index, within)) {
            const std::string first = within
                                          ? "Areas within " + n + " already exist in this average"
                                          : "Areas in this average already contain " + n;
            if (!messages_.Confirm(first +
                                   ".\r\rOverlapping areas can cause unintended results when "
                                   "calculating the average.\r\rAre you sure you want to include " +
                                   n + " in this average?"))
                continue;
        }
        // A single area passes at once; a state or county must hold cities, or it would add
        // nothing to the average.
        const bool holdsCities = g == Cities || db_.cities.HasCities(KindOfGroup(db_, g), a.index);
        if (!holdsCities) {
            messages_.Information("The area " + n + " currently does not contain " +
                                  "cities in the database and therefore will be excluded from the "
                                  "average.");
            continue;
        }
        lists_[static_cast<std::size_t>(g - 1)].push_back(
            {KindOfGroup(db_, g).FullAreaName(a.index, false), a.index});
        ++total_;
    }
    SortAndDedupe(g);
    modified_ = true;
}

void TUserAveEditor::DeleteAreas(TGroup g, const std::vector<int>& rows) {
    if (rows.empty()) {
        messages_.Information("You must first select one or more areas.");
        return;
    }
    if (!messages_.Confirm("Are you sure you want to delete the selected areas?"))
        return;
    auto& l = lists_[static_cast<std::size_t>(g - 1)];
    std::vector<int> sorted = rows;
    // Descending order keeps the remaining row numbers valid: for rows 1 and 3, row 3 goes first
    // and row 1 has not moved.
    std::sort(sorted.rbegin(), sorted.rend());
    for (int r : sorted)
        if (r >= 0 && r < static_cast<int>(l.size())) {
            l.erase(l.begin() + r);
            --total_;
        }
    modified_ = true;
}

// Restores the deleted average on display, or starts a new one. askName returns nullopt to cancel,
// and the name it gives is used as it stands.
void TUserAveEditor::NewOrRestore(
    const std::function<std::optional<std::string>(bool restoring)>& askName) {
    for (auto& l : lists_) {
        const auto before = l.size();
        std::erase_if(l, [](const TAreaEntry& e) { return e.index == kMissingArea; });
        total_ -= static_cast<int>(before - l.size());
    }
    const bool restoring = restoring_;
    if (restoring && total_ <= 0) {
        messages_.Information("Please first add some areas to average");
        return;
    }
    const auto name = askName(restoring);
    if (!name)
        return;
    if (restoring) {
        // Marking the lists as modified makes SelectionChange store them under the new name.
        // shownDelIdx_ still points to the deleted entry, so Update writes to that entry's own
        // record.
        modified_ = true;
        defName_ = *name;
        if (!SelectionChange())
            return;
        // The restored average sorts under its new name, so its position is looked up again before
        // it is shown.
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (base::UpperCaseText(names_[i].name) == base::UpperCaseText(*name))
                selected_ = static_cast<int>(i);
    } else {
        // Edits to the previous average are saved first, while defName_ still names it. The new
        // entry then goes at the end of names_, unsorted until the names are next rebuilt.
        if (!SelectionChange())
            return;
        names_.push_back({*name, -1, -1, true});
        selected_ = static_cast<int>(names_.size()) - 1;
        isNew_ = true;
    }
    SelectionChange();
}

void TUserAveEditor::DeleteAverage() {
    if (!messages_.Confirm("Are you sure you want to delete selected average?"))
        return;
    aves_.Delete(defName_);
    LoadAverages();
    selected_ = names_.empty() ? -1 : 0;
    // Dropping the pending edits keeps SelectionChange from trying to store the average just
    // deleted.
    modified_ = false;
    isNew_ = false;
    SelectionChange();
}

platform::TModalResult TUserAveEditor::Ok() {
    platform::TModalResult result = platform::mrOk;
    // Tested before SelectionChange, which may refill the lists and change total_. An empty
    // average gives mrIgnore after the user agrees, and the stored one stays unchanged; with
    // nothing selected there is no question.
    if (total_ == 0) {
        result = platform::mrIgnore;
        if (selected_ >= 0 &&
            !messages_.Confirm("The current average does not contain any areas.  Exit "
                               "anyway?\r\r(Clicking \"Yes\" will restore the old average.)"))
            return platform::mrNone;
    }
    if (!SelectionChange())
        return platform::mrNone;
    return result;
}

// Gives the selected average's record, or nothing when there is no selection, the name is not
// among the live averages, or a stored member is no longer available.
std::optional<TCityDataRec> TUserAveEditor::Chosen() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(names_.size()))
        return std::nullopt;
    int found = -1;
    if (!aves_.Find(names_[static_cast<std::size_t>(selected_)].name + kUserDefinedSuffix, true,
                    false, found))
        return std::nullopt;
    TCityDataRec rec = aves_.GetDataRec(found);
    if (!aves_.AllAreasExist(rec))
        return std::nullopt;
    // Set on the local copy only. Names in the editor are UTF-8, so the name is converted to
    // Windows-1252 for the record.
    rec.city.Set(base::Utf8ToCp1252(names_[static_cast<std::size_t>(selected_)].name) +
                 kUserDefinedSuffix);
    return rec;
}

} // namespace movra::refdata::areas
