#pragma once
// The user-defined average editor without drawing: its name list (live averages, and the
// deleted ones when asked), the three area lists of the shown average (states, counties,
// areas; entries no longer in the database carry kMissingArea and are shown in red), the
// rules for adding areas (the limit, invalid states, overlaps, areas holding no cities), and
// the storing of a changed average whenever the user moves on. Everything stored goes through
// TUserAves. The dialog shows this state and sends the user's commands.

#include "platform/TMessages.h"
#include "refdata/areas/AreaPicker.h"
#include "refdata/areas/TUserAves.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace movra::refdata::areas {

// The average-name dialog's check of a typed name: the box to show (the dialog then stays
// open), or nullopt when the name can be taken.
std::optional<std::string> CheckAverageName(const TUserAves& aves, std::string_view name);

struct TAverageNameTexts {
    std::string caption, prompt;
};
TAverageNameTexts AverageNameTexts(bool restoring);

class TUserAveEditor {
public:
    // The lists of the editor, in the order of the average's member groups.
    enum TGroup : int { States = 1, Counties = 2, Cities = 3 };

    struct TNameEntry {
        std::string name;
        int idx = -1;    // among the averages; -1 for a deleted or a new entry
        int delIdx = -1; // among the deleted averages; -1 for a live one
        bool isNew = false;
    };

    // `lombaData`: the sibling's area files are in use (only they hold counties).
    TUserAveEditor(TAreaDBase& db, TUserAves& aves, platform::TMessages& messages, bool lombaData);

    // Fills the name list and shows `selectName` (the first entry when there is none).
    void Open(bool loadDeleted, std::string_view selectName);

    const std::vector<TNameEntry>& Names() const { return names_; }
    int Selected() const { return selected_; }
    const TAreaList& List(TGroup g) const { return lists_[g - 1]; }
    int Total() const { return total_; }
    bool Modified() const { return modified_; }
    bool LoadDeleted() const { return loadDeleted_; }
    bool DeletedCheckEnabled() const { return !aves_.Deleted().empty(); }
    bool NoticeShown() const { return noticeShown_; }
    const std::string& NoticeText() const { return notice_; }
    std::string NewCaption() const { return restoring_ ? "&Restore" : "&New"; }
    bool ButtonsEnabled() const { return buttonsEnabled_; }
    bool DeleteAverageEnabled() const { return buttonsEnabled_ && !restoring_; }
    bool CountiesEnabled() const { return buttonsEnabled_ && lombaData_; }

    // Shows another entry of the name list, storing the shown average first when it changed
    // and holds areas. False (the selection stays) when storing failed.
    bool Select(int entry);
    void SetLoadDeleted(bool on);
    // The areas the area input dialog gave, for list `g`, by the adding rules.
    void AddAreas(TGroup g, const std::vector<TPickedArea>& chosen);
    // Removes rows of list `g` after asking.
    void DeleteAreas(TGroup g, const std::vector<int>& rows);
    // "&New" or "&Restore"; `askName` runs the average-name dialog (its argument: restoring)
    // and gives the typed name, nullopt on Cancel.
    void NewOrRestore(const std::function<std::optional<std::string>(bool restoring)>& askName);
    void DeleteAverage();
    // "OK": mrOk or mrIgnore closes the dialog (the shown change stored first); mrNone stays.
    platform::TModalResult Ok();
    // The selected average's record with its full name, when it was chosen and all its areas
    // exist.
    std::optional<TCityDataRec> Chosen() const;

private:
    void LoadAverages();
    void FillListBoxes();
    bool StoreShown();
    bool SelectionChange();
    int SelectedDelIdx() const;
    std::string OverlapName(TGroup g, int idx) const;
    bool Overlaps(TGroup g, int idx, bool& within) const;
    void SortAndDedupe(TGroup g);

    TAreaDBase& db_;
    TUserAves& aves_;
    platform::TMessages& messages_;
    bool lombaData_;
    std::vector<TNameEntry> names_;
    int selected_ = -1;
    std::array<TAreaList, 3> lists_;
    int total_ = 0;
    bool modified_ = false;
    bool isNew_ = false;
    bool loadDeleted_ = false;
    bool restoring_ = false;
    bool buttonsEnabled_ = false;
    bool noticeShown_ = false;
    std::string notice_;
    std::string defName_;
    int shownDelIdx_ = -1;
};

} // namespace movra::refdata::areas
