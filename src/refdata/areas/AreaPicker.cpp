#include "refdata/areas/AreaPicker.h"

#include "base/FindSorted.h"
#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <fmt/format.h>

namespace movra::refdata::areas {

namespace {

std::string Grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

// Whether entry `parent` of the parent kind holds area `index` of `kind`.
bool Holds(const TAreaDBase& db, TAreaKind parentKind, int parent, TAreaKind kind, int index) {
    const TArea& a = AreaOfKind(db, kind);
    switch (parentKind) {
    case TAreaKind::Countries:
        return a.GetCountryIdx(index) == parent;
    case TAreaKind::States:
        return a.GetStateIdx(index) == parent;
    case TAreaKind::Counties:
        return a.GetCountyIdx(index) == parent;
    default:
        return false;
    }
}

int RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v)); // the default mode rounds halves to even
}

double Radians(std::uint16_t hundredths) {
    return static_cast<double>(hundredths) / 100.0 * 3.14159 / 180.0;
}

} // namespace

TAreaKind KindOf(const TAreaDBase& db, const TArea& area) {
    if (&area == &db.counties)
        return TAreaKind::Counties;
    if (&area == &db.states)
        return TAreaKind::States;
    if (&area == &db.countries)
        return TAreaKind::Countries;
    if (db.userAves && &area == db.userAves.get())
        return TAreaKind::UserAverages;
    return TAreaKind::Cities;
}

const TArea& AreaOfKind(const TAreaDBase& db, TAreaKind kind) {
    switch (kind) {
    case TAreaKind::Countries:
        return db.countries;
    case TAreaKind::States:
        return db.states;
    case TAreaKind::Counties:
        return db.counties;
    case TAreaKind::UserAverages:
        if (db.userAves)
            return *db.userAves;
        return db.cities;
    default:
        return db.cities;
    }
}

// ---- the input dialog ------------------------------------------------------------------

TAreaInputTexts AreaInputTexts(const TArea& area) {
    const std::string type = area.GetTypeName();
    return {"Input " + type, "Enter Beginning Letters of " + type, type + " Found"};
}

int AreaInputRow(const TAreaDBase& db, const TArea& area, std::string_view text) {
    int found = -1;
    if (area.Find_Alt(text, false, false, found))
        return area.MapToVData(found);
    // "Portland, OR": the first area of that state whose name begins with the text before
    // the comma.
    const auto comma = text.rfind(',');
    if (&area != &db.cities || comma == std::string_view::npos)
        return -1;
    const int state = db.states.FindAbbrev(base::TrimBlanks(text.substr(comma + 1)));
    if (state < 0)
        return -1;
    const std::string prefix = base::UpperCaseText(base::TrimBlanks(text.substr(0, comma)));
    if (prefix.empty())
        return -1;
    for (int v = 0; v < area.VCount(); ++v) {
        const int i = area.VDataIdx(v);
        if (area.GetStateIdx(i) == state &&
            base::UpperCaseText(area.GetAreaName(i)).starts_with(prefix))
            return v;
    }
    return -1;
}

int AreaInputTopRow(int row, int currentTop) {
    return row > 4 ? row - 5 : std::min(currentTop, std::max(row, 0));
}

// ---- the browse menu -------------------------------------------------------------------

TBrowseMenuState BrowseMenuState(const TAreaDBase& db, const TBrowseMenuInput& in) {
    TBrowseMenuState s;
    const int parent = in.parentKind ? static_cast<int>(*in.parentKind) : 0;
    const int final = static_cast<int>(in.finalKind);
    s.header = in.firstCall || !in.parentKind
                   ? "From The Entire Database:"
                   : "From Selected " + AreaOfKind(db, *in.parentKind).GetTypeNamePlural(-1);

    s.addToTable = !in.firstCall && !in.editAve;
    s.createAverage = !in.firstCall && !in.editAve && in.parentKind != TAreaKind::UserAverages;

    const auto browse = [&](int number) {
        if (!in.firstCall && number <= parent)
            return false;
        return number <= final;
    };
    s.countries = browse(1);
    s.states = browse(2);
    s.counties = browse(3);
    s.cities = browse(4);
    s.userAverages = browse(5);
    s.radius = browse(0);

    if (in.parentKind == TAreaKind::Countries) {
        const bool northAmerica =
            std::any_of(in.parentList.begin(), in.parentList.end(), [](const TPickedArea& p) {
                return p.name == "United States" || p.name == "Canada";
            });
        if (!northAmerica)
            s.counties = false;
    } else if (in.parentKind == TAreaKind::States) {
        const int us = db.countries.USCountryIdx;
        if (std::any_of(in.parentList.begin(), in.parentList.end(), [&](const TPickedArea& p) {
                return db.states.GetCountryIdx(p.index) != us;
            }))
            s.counties = false;
    }
    s.userAverages = in.firstCall && in.finalKind == TAreaKind::Cities && !in.editAve;
    if (in.radiusSearch || in.finalKind != TAreaKind::Cities)
        s.radius = false;
    if (in.radiusSearch) {
        s.userAverages = false;
        if (!in.radiusListShown)
            s.addToTable = s.createAverage = false;
    }
    if (!in.chosenListGiven)
        s.addToTable = false;
    return s;
}

// ---- the browse grid -------------------------------------------------------------------

std::string TBrowseGrid::TotalText() const {
    return "Total Areas = " + Grouped(static_cast<long long>(cells.size()));
}

TBrowseGrid FillBrowseGrid(const TAreaDBase& db, TAreaKind kind,
                           std::optional<TAreaKind> parentKind,
                           const std::vector<TPickedArea>& parentList,
                           const std::function<bool(int index)>& filter, const std::string& title) {
    TBrowseGrid grid;
    const TArea& area = AreaOfKind(db, kind);
    const bool withParents = parentKind && !parentList.empty();
    const bool fullNames =
        !withParents || (parentKind == TAreaKind::Countries && kind != TAreaKind::States);
    const auto keep = [&](int i) {
        if (kind == TAreaKind::States && db.states.GetDataRec(i).code == 0)
            return false;
        if (kind == TAreaKind::Cities) {
            const TCityDataRec* rec = db.cities.Rec(i);
            if (rec != nullptr && !rec->userDef &&
                (rec->CountyIdx == kCountyStateAverage || rec->CountyIdx == kCountyNationalAverage))
                return false;
        }
        return true;
    };
    for (int v = 0; v < area.VCount(); ++v) {
        const int i = area.VDataIdx(v);
        if (!keep(i))
            continue;
        if (!withParents) {
            if (!filter || filter(i))
                grid.cells.push_back({area.FullAreaName(i, false), i});
            continue;
        }
        for (const TPickedArea& p : parentList) {
            if (!Holds(db, *parentKind, p.index, kind, i))
                continue;
            std::string text = fullNames ? area.FullAreaName(i, false) : area.GetAreaName(i);
            if (!fullNames && parentList.size() > 1)
                text += ", " + AreaOfKind(db, *parentKind).GetAreaName(p.index);
            grid.cells.push_back({std::move(text), i});
        }
    }
    if (!title.empty()) {
        grid.title = title;
    } else if (!withParents) {
        grid.title = "All Tolvane " + area.GetTypeNamePlural(-1) + " in Database";
    } else {
        const TArea& parentArea = AreaOfKind(db, *parentKind);
        const bool statesOfOneCountry = kind == TAreaKind::States &&
                                        parentKind == TAreaKind::Countries &&
                                        parentList.size() == 1;
        grid.title = "All Tolvane " + area.GetTypeNamePlural(statesOfOneCountry ? 0 : -1);
        if (parentList.size() > 1)
            grid.title += " in Selected " + parentArea.GetTypeNamePlural(-1);
        else
            grid.title += " in the " + parentArea.GetTypeName() + " of " +
                          parentArea.GetAreaName(parentList.front().index);
    }
    return grid;
}

int BrowseGridSearch(const TBrowseGrid& grid, std::string_view text) {
    if (grid.cells.empty())
        return -1;
    if (text.empty())
        return 0;
    const std::string key = base::UpperCaseText(text);
    for (std::size_t n = 0; n < grid.cells.size(); ++n)
        if (base::UpperCaseText(grid.cells[n].name).starts_with(key))
            return static_cast<int>(n);
    return -1;
}

int BrowseGridTopRow(int row) {
    return row >= 8 ? row - 7 : 0;
}

bool TSelectedAreas::Add(const std::vector<TPickedArea>& areas) {
    for (const TPickedArea& a : areas) {
        const auto at = std::lower_bound(
            entries_.begin(), entries_.end(), a,
            [](const TPickedArea& x, const TPickedArea& y) { return x.name < y.name; });
        if (at != entries_.end() && at->name == a.name && at->index == a.index)
            continue; // the same entry again
        if (static_cast<int>(entries_.size()) >= kMostSelectedAreas)
            return false;
        entries_.insert(at, a);
    }
    return true;
}

void TSelectedAreas::Remove(const std::vector<int>& rows) {
    std::vector<int> sorted = rows;
    std::sort(sorted.rbegin(), sorted.rend());
    for (int r : sorted)
        if (r >= 0 && r < static_cast<int>(entries_.size()))
            entries_.erase(entries_.begin() + r);
}

std::string TooManySelectedText() {
    return fmt::format("A maximum of {} areas have been selected.", kMostSelectedAreas);
}

// ---- the radius dialog -----------------------------------------------------------------

int MilesToKilometres(float miles) {
    return RoundHalfEven(static_cast<double>(miles) * 1.6093);
}

int KilometresToMiles(float km) {
    return RoundHalfEven(static_cast<double>(km) * 0.62137);
}

bool WithinRadius(const TCityDataRec& centre, const TCityDataRec& area, double miles) {
    if (area.userDef)
        return false;
    const double latC = Radians(centre.latitude), lonC = Radians(centre.longitude);
    const double latA = Radians(area.latitude), lonA = Radians(area.longitude);
    const double c = std::cos(latA) * std::cos(latC) *
                         (std::cos(lonC) * std::cos(lonA) + std::sin(lonC) * std::sin(lonA)) +
                     std::sin(latA) * std::sin(latC);
    return c >= std::cos(miles / 3959.0);
}

std::vector<int> CitiesWithinRadius(const TCities& cities, const TCityDataRec& centre,
                                    double miles) {
    std::vector<int> out;
    for (const int i : cities.VData())
        if (WithinRadius(centre, *cities.Rec(i), miles))
            out.push_back(i);
    return out;
}

std::string RadiusListTitle(int miles, const std::string& centreFullName) {
    return "Listing Of Cities Within " + Grouped(miles) + " Miles Of " + centreFullName;
}

// ---- the ZIP code search -----------------------------------------------------------------

TZipSearchResult SearchZip(const TAreaDBase& db, const std::vector<TZipCodeFileRec>& records,
                           std::string_view typed) {
    TZipSearchResult r;
    if (base::TrimBlanks(typed).empty()) {
        r.message = "Please enter a Zip Code";
        return r;
    }
    const int at = FindZipRecord(records, NormalizeZipKey(typed));
    if (at < 0) {
        r.message = "ZIP Code not found.";
        return r;
    }
    const TZipCodeFileRec& rec = records[static_cast<std::size_t>(at)];
    const int i = db.cities.FindTolvaneNum(rec.tolvaneCityCode);
    if (i < 0) {
        r.message = "Tolvane Closest Matching Area is not available.  Please see Options|Filter "
                    "Areas menu.";
        return r;
    }
    r.index = i;
    r.areaName = db.cities.FullAreaName(i, false);
    r.postOffice = base::Cp1252ToUtf8(rec.poCity.Get()) + ", " +
                   db.states.ExpandAbbrev(base::Cp1252ToUtf8(rec.poState.Get()));
    r.canadian = db.IsCanadianCity(*db.cities.Rec(i));
    return r;
}

// ---- import lines not recognized ---------------------------------------------------------

std::string ImportNotFoundHeading(const std::string& fileName) {
    std::string text = "The data listed below, in the file @file, was not recognized by the import "
                       "process.   You may save this listing to a file or copy it to the Windows "
                       "clipboard.";
    const std::string quoted = "\"" + fileName + "\"";
    std::string upper = base::UpperCaseText(text);
    for (std::size_t at = upper.find("@FILE"); at != std::string::npos;
         at = upper.find("@FILE", at + quoted.size())) {
        text.replace(at, 5, quoted);
        upper.replace(at, 5, quoted);
    }
    return text;
}

} // namespace movra::refdata::areas
