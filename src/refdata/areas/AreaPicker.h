#pragma once
// What the area dialogs decide, without drawing: the input dialog's type-ahead, the browse
// menu's enabling rules, the browse grid's cells, title, search and selection, the radius
// dialog's fields and filter, and the ZIP code search. The Qt dialogs show these and send the
// user's actions back. Indexes are data indexes of the area database; texts are UTF-8.

#include "refdata/areas/AreaRecords.h"
#include "refdata/areas/ZipData.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::areas {

class TArea;
class TAreaDBase;
class TCities;

// The kinds of area as the browse menu numbers them.
enum class TAreaKind : int {
    Countries = 1,
    States = 2,
    Counties = 3,
    Cities = 4,
    UserAverages = 5
};

// The kind a container of the database stands for.
TAreaKind KindOf(const TAreaDBase& db, const TArea& area);
const TArea& AreaOfKind(const TAreaDBase& db, TAreaKind kind);

// An area as the lists carry it.
struct TPickedArea {
    std::string name;
    int index = -1;
    friend bool operator==(const TPickedArea&, const TPickedArea&) = default;
};

// ---- the input dialog ------------------------------------------------------------------

struct TAreaInputTexts {
    std::string caption; // "Input " + type name
    std::string prompt;  // "Enter Beginning Letters of " + type name
    std::string heading; // type name + " Found"
};
TAreaInputTexts AreaInputTexts(const TArea& area);

// The visible row the search text selects: the first visible entry whose full name begins
// with the text (the kind's own search, with its abbreviation retries and renamed areas). For
// areas, a text "Name, XX" whose XX is a state's abbreviation also finds the first area of
// that state whose name begins with Name ("Portland, OR"). -1 when nothing is found.
int AreaInputRow(const TAreaDBase& db, const TArea& area, std::string_view text);
// The top row of the list once `row` is selected: five rows show above a row past the fourth.
int AreaInputTopRow(int row, int currentTop);

// ---- the browse menu -------------------------------------------------------------------

struct TBrowseMenuInput {
    bool firstCall = true;
    std::optional<TAreaKind> parentKind; // none on the first call
    TAreaKind finalKind = TAreaKind::Cities;
    std::vector<TPickedArea> parentList;
    bool editAve = false;      // serving the user-defined average editor
    bool radiusSearch = false; // within a radius search
    bool radiusListShown = false;
    bool chosenListGiven = false; // the caller takes several areas
};

struct TBrowseMenuState {
    std::string header; // "From The Entire Database:" or "From Selected " + parent plural
    bool countries = false, states = false, counties = false, cities = false, radius = false,
         userAverages = false, addToTable = false, createAverage = false;
};
TBrowseMenuState BrowseMenuState(const TAreaDBase& db, const TBrowseMenuInput& in);

// ---- the browse grid -------------------------------------------------------------------

inline constexpr int kMostSelectedAreas = 9999;
inline constexpr int kBrowseGridColumns = 3;

struct TBrowseGrid {
    std::string title;
    std::vector<TPickedArea> cells; // cell n at row n / 3, column n % 3
    std::string TotalText() const;  // "Total Areas = 1,234"
};

// The cells of `kind` in the order of its visible list; with a parent list, an area once for
// every listed parent of `parentKind` that holds it; `filter` (when given) keeps an area.
// `title` replaces the built title (the radius lists).
TBrowseGrid FillBrowseGrid(const TAreaDBase& db, TAreaKind kind,
                           std::optional<TAreaKind> parentKind,
                           const std::vector<TPickedArea>& parentList,
                           const std::function<bool(int index)>& filter = {},
                           const std::string& title = {});
// The cell the search text selects: the first cell (in cell order) whose text begins with it;
// 0 for an empty text; -1 when none.
int BrowseGridSearch(const TBrowseGrid& grid, std::string_view text);
// The grid's top row once `row` is selected: seven rows show above a row of 8 or more, else 0.
int BrowseGridTopRow(int row);

// The "Selected Areas" list: sorted by name, no entry twice, at most kMostSelectedAreas.
class TSelectedAreas {
public:
    // Adds in order; false (and nothing more added) once the limit is reached: the caller
    // shows kTooManySelected.
    bool Add(const std::vector<TPickedArea>& areas);
    void Remove(const std::vector<int>& rows);
    void Clear() { entries_.clear(); }
    const std::vector<TPickedArea>& Entries() const { return entries_; }

private:
    std::vector<TPickedArea> entries_;
};
std::string TooManySelectedText(); // "A maximum of 9999 areas have been selected."

// ---- the radius dialog -----------------------------------------------------------------

// The two-way fields: each product taken to the nearest whole number, halves to even.
int MilesToKilometres(float miles);
int KilometresToMiles(float km);
inline constexpr int kMostRadiusMiles = 1000;
inline constexpr int kMostRadiusKilometres = 1609;

// The last centre and radius, for the run.
struct TRadiusMemory {
    std::string centre;
    int miles = 25;
};

// The great-circle test: the area is no user-defined average and lies within `miles` of the
// centre (coordinates in hundredths of a degree; pi as 3.14159; the Earth's radius 3959
// miles).
bool WithinRadius(const TCityDataRec& centre, const TCityDataRec& area, double miles);
// The visible areas within the radius, in visible order.
std::vector<int> CitiesWithinRadius(const TCities& cities, const TCityDataRec& centre,
                                    double miles);
std::string RadiusListTitle(int miles, const std::string& centreFullName);

// ---- the ZIP code search -----------------------------------------------------------------

struct TZipSearchResult {
    std::string message;    // a box to show instead of a result
    int index = -1;         // the area's data index; -1 when none
    std::string areaName;   // the closest matching area's full name
    std::string postOffice; // post-office city, ", " and the expanded state name
    bool canadian = false;  // the Canadian postal-code notice is shown
};
TZipSearchResult SearchZip(const TAreaDBase& db, const std::vector<TZipCodeFileRec>& records,
                           std::string_view typed);

// ---- import lines not recognized ---------------------------------------------------------

// The heading of the list of import lines that were not recognized, "@file" (in any case)
// replaced by the file's name in double quotes.
std::string ImportNotFoundHeading(const std::string& fileName);

} // namespace movra::refdata::areas
