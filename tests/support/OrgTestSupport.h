/*
 * Builds what an organization-profile test needs in one object. TTableAreas answers the profile's
 * area questions from in-memory maps, so no area files are read, while the industry records are
 * written to a temporary folder and read back through TSicFile. The TOrgWorld constructor then
 * creates the profile over the reader, the areas and the data date, and its hooks copy what the
 * profile reports into plain members for the test to inspect.
 */
#pragma once
// A small world for the organization profile: a few areas, an industry release with the
// national record and two industries, a private settings store, and hooks that record what
// the profile tells the rest of the program.

#include "DataDateFake.h"
#include "RefdataTestSupport.h"
#include "refdata/industry/TSicFile.h"
#include "refdata/profile/OrgFile.h"
#include "refdata/profile/TOrgData.h"

#include <map>
#include <memory>

namespace movra::refdata::test {

using movra::test::TTempSettings;

// Areas keyed by full name; the country table id is stored in cntryIdx.
class TTableAreas : public profile::TOrgAreas {
public:
    TTableAreas() {
        Add("United States Average", industry::kCountryUS, areas::kCountyNationalAverage, 1);
        Add("United Kingdom Average", industry::kCountryUK, areas::kCountyNationalAverage, 2);
        Add("Canada Average", industry::kCountryCanada, areas::kCountyNationalAverage, 3);
        Add("Portland, Oregon", industry::kCountryUS, 1, 4410, 38);
        Add("London, United Kingdom", industry::kCountryUK, 2, 5000);
        Add("My Mix, User-Defined", industry::kCountryUS, areas::kCountyNone, 0);
        // This bypasses Key(), so the name must be spelled in upper case; any other spelling would
        // make operator[] insert a second, empty area.
        areas_["MY MIX, USER-DEFINED"].userDef = 1;
    }
    // Adding a name again, in any letter case, replaces both its record and its state code.
    void Add(const std::string& name, std::uint8_t country, std::int16_t county, std::uint16_t code,
             std::uint16_t stateCode = 0) {
        areas::TCityDataRec r{};
        r.city.Set(name);
        r.cntryIdx = country;
        // StateIdx only tells whether there is a state (1 or -1); the code itself is kept in
        // states_.
        r.StateIdx = stateCode ? 1 : -1;
        r.CountyIdx = county;
        r.cityCode = code;
        // Makes equations that differ between areas: London's code 5000 leaves 2 modulo 7, giving
        // 1.02, while Portland's 4410 leaves 0, giving 1.00. The second value rises by 100 a
        // level.
        for (std::size_t i = 0; i < areas::kSalaryLevels; ++i)
            r.salEq[i] = {1.0f + 0.01f * static_cast<float>(code % 7), 100.0f * i};
        areas_[Key(name)] = r;
        states_[Key(name)] = stateCode;
    }
    // The state code stays behind, so a record copied before the removal still gets its answer
    // from StateCode.
    void Remove(const std::string& name) { areas_.erase(Key(name)); }

    std::optional<areas::TCityDataRec> FindArea(std::string_view fullName) override {
        auto it = areas_.find(Key(std::string(fullName)));
        if (it == areas_.end())
            return std::nullopt;
        return it->second;
    }
    std::string FullAreaName(const areas::TCityDataRec& c) override { return c.city.Get(); }
    bool AverageLacksAreas(const areas::TCityDataRec&) override { return averageLacksAreas; }
    // Throws std::out_of_range if a test has removed this area.
    areas::TCityDataRec USNationalAverage() override { return areas_.at("UNITED STATES AVERAGE"); }
    std::uint8_t CountryId(const areas::TCityDataRec& c) override { return c.cntryIdx; }
    // Looks up by the record's name, not StateIdx; a record whose name is not in the table gives
    // 0.
    std::uint16_t StateCode(const areas::TCityDataRec& c) override {
        auto it = states_.find(Key(c.city.Get()));
        return it == states_.end() ? 0 : it->second;
    }
    std::string CurSymbol(const areas::TCityDataRec& c) override {
        return c.cntryIdx == industry::kCountryUK ? "\xC2\xA3" : "$";
    }
    // The part after the first comma and space: "Portland, Oregon" gives "Oregon", and "Canada
    // Average" gives an empty text.
    std::string ParentText(const areas::TCityDataRec& c) override {
        const std::string n = c.city.Get();
        const auto comma = n.find(", ");
        return comma == std::string::npos ? "" : n.substr(comma + 2);
    }
    std::string ExpandAbbrev(const std::string& a) override { return a; }

    bool averageLacksAreas = false;

private:
    // The cast matters because std::toupper is undefined for negative char values.
    static std::string Key(std::string s) {
        for (char& ch : s)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    }
    std::map<std::string, areas::TCityDataRec> areas_;
    std::map<std::string, std::uint16_t> states_;
};

// Day number of 1 January 2018.
inline constexpr double kDataDate = 43101.0;

struct TOrgWorld {
    TOrgWorld() {
        // The pay figures 1000, 2000 and 3000 differ so that a test can tell from the pay which
        // record was read.
        auto national = MakeRecord("0000", "National Average", "0000", 1000);
        auto banks = MakeRecord("6020", "Commercial Banks", "6020", 2000);
        banks.typ = 'A';
        auto schools = MakeRecord("8211", "Elementary Schools", "8211", 3000);
        schools.typ = 'E';
        WriteIndustryFiles(release, {national, banks, schools},
                           MakeIndex({{0, 0}, {6020, 1}, {8211, 2}}), {});
        sic = std::make_unique<industry::TSicFile>(release.Path(), platform::Messages());
        org = std::make_unique<profile::TOrgData>(*sic, areas, dataDate, platform::Messages());
        // The hooks capture this, so the world must stay at its address. told keeps every call in
        // order; status and activity keep only the latest.
        org->hooks.sicAndState = [this](const std::string& code, const std::string& parent) {
            told.push_back(code + "|" + parent);
        };
        org->hooks.statusBar = [this](const std::array<std::string, 3>& p) { status = p; };
        org->hooks.activity = [this](const std::vector<std::pair<std::string, std::string>>& v) {
            activity = v;
        };
    }

    // A full profile in Portland, banking industry.
    profile::TOrgDiskData SampleData() {
        // Only returns the data and leaves org untouched. Portland must still be in the table,
        // since the lookup result is dereferenced directly.
        profile::TOrgDiskData d = profile::ZeroOrgDiskData();
        d.CoName.Set("Acme Savings");
        d.City = *areas.FindArea("Portland, Oregon");
        sic->ReadSicData("6020", industry::indSIC, d.SicData, industry::kCountryUS);
        d.Revenue = 250000000.0;
        d.Assets = 1500000000.0;
        d.FYBudget = 5000000.0;
        profile::SetRates(d, {3.1f, 3.2f, 3.3f, 3.4f, 3.5f, 3.6f, 3.7f, 3.8f});
        d.SalCalcType = 1;
        d.HiPct = 8;
        d.LoPct = 2;
        d.CurPayPeriod = 3;
        return d;
    }

    std::string Path(const std::string& name) const { return (files.Path() / name).string(); }

    // Declared first, so the store exists before sic and org are built and outlives them.
    TTempSettings settings;
    movra::test::TTempDir release{"quintrel-release"};
    movra::test::TTempDir files{"quintrel-profiles"};
    TTableAreas areas;
    movra::test::TDataDateFake dataDate{kDataDate};
    std::unique_ptr<industry::TSicFile> sic;
    std::unique_ptr<profile::TOrgData> org;
    std::vector<std::string> told;
    std::array<std::string, 3> status;
    std::vector<std::pair<std::string, std::string>> activity;
};

} // namespace movra::refdata::test
