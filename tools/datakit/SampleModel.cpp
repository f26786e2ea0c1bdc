/*
 * Turns the CSV tables of a source folder into a complete in-memory release. TModel reads and
 * checks the tables in its constructor; Build then lets Candidates choose the titles, gives them
 * Pelt codes, has Figures derive the position and salary records, and stores both sorted by title
 * together with the description text. BuildSampleRelease runs this first and then passes the same
 * release to the other builders, which extend it. Variation comes from draws addressed by seed and
 * text key instead of a running stream, so changing a key string changes the figures drawn from
 * it.
 */
#include "SampleModel.h"

#include "Csv.h"
#include "PeltKinds.h"
#include "RemapKind.h"
#include "SampleAreas.h"
#include "SampleDescriptions.h"
#include "SampleIndustries.h"
#include "SampleSurvey.h"
#include "SampleTitles.h"
#include "SearchKinds.h"
#include "SeededNumbers.h"
#include "base/TextEncoding.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace movra::datakit {
namespace {

using posformat::TPosFileRecord;
using posformat::TSalaryRecord;

// ---- deterministic numbers -------------------------------------------------------------

constexpr auto Hash = SeededHash;
constexpr auto Unit = SeededUnit;
// Standard normal by Box-Muller from two uniforms.
double Normal(std::uint64_t seed, std::string_view key) {
    // The floor keeps the logarithm finite when the draw is 0 and so bounds the result at about
    // 7.4 in size. The two suffixes give two separate draws from one key.
    const double u1 = std::max(Unit(seed, std::string(key) + "#1"), 1e-12);
    const double u2 = Unit(seed, std::string(key) + "#2");
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

// ---- model tables ------------------------------------------------------------------------

enum class ECategory {
    // Build passes the category to SampleDescription as its integer value, so reordering these
    // enumerators or inserting one in between changes the number handed over.
    management,
    professional,
    scientific,
    sales,
    clerical,
    trades,
    production,
    transport,
    service
};

// The match is exact and case-sensitive. An unlisted name ends the load with an error that names
// the table.
ECategory CategoryOf(const std::string& s, const std::string& table) {
    static const std::map<std::string, ECategory> kNames = {
        {"management", ECategory::management}, {"professional", ECategory::professional},
        {"scientific", ECategory::scientific}, {"sales", ECategory::sales},
        {"clerical", ECategory::clerical},     {"trades", ECategory::trades},
        {"production", ECategory::production}, {"transport", ECategory::transport},
        {"service", ECategory::service}};
    const auto it = kNames.find(s);
    if (it == kNames.end())
        throw std::runtime_error(fmt::format("{}: unknown category \"{}\"", table, s));
    return it->second;
}

// Defaults for the occupations that share the first two digits of a SOC code; median is annual pay
// in US dollars.
struct TMajorGroup {
    ECategory category{};
    int funcNum = 0;
    // Starting value only: Figures lowers it by one for entry levels, raises it by one for senior
    // and supervising levels and for executives, and keeps it within 1..9.
    int svp = 5;
    int bonus = 0; // hundredths of a percent at the middle point
    // Percent. Figures shifts it by up to 3 either way per title and clamps it to 5..60 before
    // storing it.
    int spread = 15;
    double median = 0;
};

// A level variant: how it changes the title, pay, experience and codes.
struct TLevel {
    const char* suffix; // appended to the base title; "" is the base title itself
    double pay;         // factor on the occupation's middle pay
    // 0 means no figure of its own: Figures then starts from 6 years.
    int years;          // middle years of experience (experience-based classes)
    int rank;           // 0 entry, 1 intermediate, 2 senior, 3 supervising
};

// Titles without a level carry this one. Figures and Build recognise them by the empty suffix, so
// a real level must not have an empty one.
constexpr TLevel kBase{"", 1.0, 0, 1};

// The order within each list matters: Candidates offers the levels in this order, so the later
// ones are the first to drop out when the position count is small. Suffixes bring their own comma
// or space because they are appended directly.
std::vector<TLevel> LevelsOf(ECategory c) {
    switch (c) {
    case ECategory::management:
        return {{", ASSISTANT", 0.78, 0, 0},
                {", SENIOR", 1.25, 0, 2},
                {", CORPORATE", 1.2, 0, 2},
                {", REGIONAL", 1.1, 0, 1},
                {", DIVISION", 1.05, 0, 1}};
    case ECategory::professional:
    case ECategory::scientific:
        return {
            {", SENIOR", 1.22, 12, 2},    {" I", 0.85, 3, 0},           {" II", 1.0, 6, 1},
            {" III", 1.18, 10, 2},        {", JUNIOR", 0.82, 3, 0},     {", LEAD", 1.3, 12, 2},
            {", PRINCIPAL", 1.45, 16, 2}, {" SUPERVISOR", 1.35, 14, 3}, {", TRAINEE", 0.72, 2, 0}};
    case ECategory::sales:
        return {{", SENIOR", 1.25, 10, 2},    {", TRAINEE", 0.7, 2, 0}, {", LEAD", 1.3, 10, 2},
                {" SUPERVISOR", 1.35, 12, 3}, {", INSIDE", 0.95, 5, 1}, {", OUTSIDE", 1.08, 6, 1}};
    case ECategory::clerical:
        return {{", SENIOR", 1.18, 10, 2}, {" I", 0.88, 3, 0},     {" II", 1.0, 5, 1},
                {" III", 1.12, 8, 2},      {", LEAD", 1.2, 10, 2}, {" SUPERVISOR", 1.3, 12, 3},
                {", TRAINEE", 0.78, 2, 0}};
    case ECategory::trades:
    case ECategory::production:
        return {{", SENIOR", 1.16, 12, 2},   {", APPRENTICE", 0.65, 2, 0}, {", LEAD", 1.22, 12, 2},
                {" SUPERVISOR", 1.3, 14, 3}, {", HELPER", 0.7, 2, 0},      {" I", 0.88, 3, 0},
                {" II", 1.0, 6, 1},          {" III", 1.12, 10, 2}};
    case ECategory::transport:
    case ECategory::service:
        return {{", SENIOR", 1.15, 8, 2},
                {", TRAINEE", 0.8, 2, 0},
                {", LEAD", 1.2, 8, 2},
                {" SUPERVISOR", 1.3, 10, 3}};
    }
    return {};
}

// Job level code by category and rank.
std::string C3Of(ECategory c, int rank) {
    // The columns follow TLevel::rank 0 to 3. A category added to the enum needs a row here, or
    // at() throws.
    static const std::map<ECategory, std::array<const char*, 4>> kCodes = {
        {ECategory::management, {"P3", "E1", "E2", "E1"}},
        {ECategory::professional, {"P1", "P2", "P3", "Z1"}},
        {ECategory::scientific, {"R1", "R2", "R3", "Z1"}},
        {ECategory::sales, {"S1", "S2", "S3", "S4"}},
        {ECategory::clerical, {"Q1", "Q2", "Q2", "Q3"}},
        {ECategory::trades, {"Q1", "Q4", "Q4", "Q5"}},
        {ECategory::production, {"Q1", "Q4", "Q4", "Q5"}},
        {ECategory::transport, {"Q1", "Q2", "Q2", "Q3"}},
        {ECategory::service, {"Q1", "Q2", "Q2", "Q3"}}};
    return kCodes.at(c)[static_cast<std::size_t>(std::clamp(rank, 0, 3))];
}

// Worker-function digits (data, people, things) of the Pelt code.
std::array<int, 3> WorkerFunctions(ECategory c, int rank) {
    // The category sets the three digits and the rank then adjusts them. A professional starts as
    // 2 6 7; senior gives 1 6 7, supervising 2 3 7 and entry 2 8 7, while an intermediate rank
    // leaves them alone.
    std::array<int, 3> f{};
    switch (c) {
    case ECategory::management:
        f = {1, 1, 7};
        break;
    case ECategory::professional:
        f = {2, 6, 7};
        break;
    case ECategory::scientific:
        f = {1, 6, 7};
        break;
    case ECategory::sales:
        f = {3, 5, 7};
        break;
    case ECategory::clerical:
        f = {3, 6, 7};
        break;
    case ECategory::trades:
        f = {5, 8, 1};
        break;
    case ECategory::production:
        f = {6, 8, 2};
        break;
    case ECategory::transport:
        f = {6, 8, 3};
        break;
    case ECategory::service:
        f = {6, 7, 7};
        break;
    }
    // The floor keeps this a single decimal digit, which Build relies on when it packs the three
    // into one number.
    if (rank == 2)
        f[0] = std::max(0, f[0] - 1);
    if (rank == 3)
        f[1] = 3;
    if (rank == 0)
        f[1] = 8;
    return f;
}

// A field of work appended to a base title after a comma. Its sic goes into the position record
// and its pay multiplies the occupation's middle pay.
struct TSpecialty {
    std::string name;
    std::uint16_t sic = 0;
    double pay = 1;
};

struct TOccupation {
    std::string code; // "13-2011"
    std::string title;
    int major = 0;
    std::string broad; // "13-2010"
    // 0 when the crosswalk has no row for the SOC code.
    std::uint16_t noc = 0;
};

// One generated title before selection.
struct TCandidate {
    std::string title;
    // This pointer and the specialty pointer refer to elements of the model's vectors, so those
    // vectors must not grow or be reordered while candidates are in use.
    const TOccupation* occ = nullptr;
    TLevel level = kBase;
    const TSpecialty* specialty = nullptr;
    int exec = 0;      // executive class 1..6, 0 for others
    int peltGroup = 0; // titles of one group share a Pelt code
    // Executives bring their code from the table; for the others it stays 0 until Build assigns
    // one.
    std::int32_t pelt = 0;
    std::string c3;
};

// The whole string must be used up: "12a" stops after two of three characters and is refused.
// Failures of stoi, including overflow, fall through to the same error, while a leading minus sign
// is accepted.
int ParseInt(const std::string& s, const std::string& what) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(s, &used);
        if (used == s.size())
            return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(fmt::format("{}: \"{}\" is not a whole number", what, s));
}

int SocNumber(const std::string& code) { // "13-2011" -> 132011
    if (code.size() != 7 || code[2] != '-')
        throw std::runtime_error("malformed SOC code " + code);
    return ParseInt(code.substr(0, 2) + code.substr(3), "SOC code");
}

// Fails on a character that cannot be represented instead of substituting another.
std::string ToCp1252(const std::string& utf8, const std::string& what) {
    auto s = base::Utf8ToCp1252Exact(utf8);
    if (!s)
        throw std::runtime_error(
            fmt::format("{}: \"{}\" has a character outside Windows-1252", what, utf8));
    return *s;
}

// ---- the model -------------------------------------------------------------------------

class TModel {
public:
    explicit TModel(const std::filesystem::path& dir) { Load(dir); }
    TReleaseData Build();

private:
    void Load(const std::filesystem::path& dir);
    std::vector<TCandidate> Candidates();
    double KeywordFactor(const std::string& occupationTitle) const;
    void Figures(const TCandidate& c, TPosFileRecord& pos, TSalaryRecord& sal, std::size_t seq);

    std::uint64_t seed_ = 0;
    // Number of titles wanted, executives included.
    std::size_t target_ = 0;
    codec::TReleaseDate date_;
    std::vector<TOccupation> occupations_;
    // Counts from 0 in sorted code order; Build adds 200 to get the leading digits of a Pelt code.
    std::map<std::string, int> broadIndex_;
    std::map<std::string, std::string> broadTitle_;
    std::map<int, TMajorGroup> majors_;
    std::vector<TSpecialty> specialties_;
    // Kept in table order because KeywordFactor stops at the first match.
    std::vector<std::pair<std::string, double>> payFactors_;  // keyword in capitals, factor
    std::vector<std::pair<std::string, std::string>> extras_; // title, SOC code
    // A fixed executive title. Its Pelt code and c3 are taken as given, where other titles have
    // theirs computed.
    struct TExec {
        int cls;
        std::string title;
        std::string soc;
        std::int32_t pelt;
        std::string c3;
    };
    std::vector<TExec> execs_;
    std::vector<posformat::TIntlWord> intl_;
};

// The order of the tables matters: the major groups, the NOC crosswalk and the broad groups must
// be in place before the detailed occupations are read, since each occupation is completed and
// checked against them.
void TModel::Load(const std::filesystem::path& dir) {
    auto table = [&](const char* name) { return TCsvTable::Load(dir / name); };

    const auto release = table("release.csv");
    // Unknown keys are passed over and a repeated key takes its last value. A missing seed row
    // leaves the seed at 0 without an error.
    for (std::size_t i = 0; i < release.Rows(); ++i) {
        const auto& key = release.At(i, "key");
        const auto& value = release.At(i, "value");
        if (key == "date") {
            auto d = codec::ParseReleaseDate(value);
            if (!d)
                throw std::runtime_error("release.csv: date is not MM/DD/YYYY: " + value);
            date_ = *d;
        } else if (key == "seed")
            seed_ = static_cast<std::uint64_t>(ParseInt(value, "release.csv seed"));
        else if (key == "positions")
            target_ = static_cast<std::size_t>(ParseInt(value, "release.csv positions"));
    }
    // A missing positions row leaves the target at 0 and is caught here. A negative count becomes
    // a huge unsigned number and fails the upper limit.
    if (date_.year == 0 || target_ == 0 || target_ > posformat::kMaxPositions)
        throw std::runtime_error("release.csv needs a date and a position count of 1..13000");

    const auto wages = table("soc_major_group_wage_levels.csv");
    std::map<int, double> median;
    for (std::size_t i = 0; i < wages.Rows(); ++i)
        median[ParseInt(wages.At(i, "soc_major"), "wage table")] =
            ParseDouble(wages.At(i, "approx_median_annual_usd"), "wage table");
    const auto groups = table("model_major_groups.csv");
    for (std::size_t i = 0; i < groups.Rows(); ++i) {
        const int major = ParseInt(groups.At(i, "soc_major"), "model_major_groups.csv");
        TMajorGroup g;
        g.category = CategoryOf(groups.At(i, "category"), "model_major_groups.csv");
        g.funcNum = ParseInt(groups.At(i, "func_num"), "model_major_groups.csv func_num");
        g.svp = ParseInt(groups.At(i, "svp"), "model_major_groups.csv svp");
        g.bonus = ParseInt(groups.At(i, "bonus_pct_hundredths"), "model_major_groups.csv bonus");
        g.spread = ParseInt(groups.At(i, "spread_pct"), "model_major_groups.csv spread");
        const auto& def = groups.At(i, "default_median_usd");
        // The wage table wins over the default column. The throw sits inside the conditional
        // expression, so it fires only for a group that has neither figure.
        g.median = median.contains(major) ? median[major]
                   : def.empty()          ? throw std::runtime_error(
                                                fmt::format("no median wage for SOC major group {}", major))
                                 : ParseDouble(def, "model_major_groups.csv default_median_usd");
        majors_[major] = g;
    }

    std::map<std::string, std::uint16_t> noc;
    const auto cross = table("noc2016_soc2018.csv");
    for (std::size_t i = 0; i < cross.Rows(); ++i) {
        const auto& soc = cross.At(i, "soc2018");
        // Several NOC codes can map to one SOC code; the first row in the table is kept.
        if (!noc.contains(soc))
            noc[soc] = static_cast<std::uint16_t>(ParseInt(cross.At(i, "noc2016"), "NOC code"));
    }

    // Only two levels of the hierarchy are used: detailed rows give the parent group of an
    // occupation, broad rows give the group's title.
    const auto all = table("soc2018_all.csv");
    std::map<std::string, std::string> broadOf;
    for (std::size_t i = 0; i < all.Rows(); ++i)
        if (all.At(i, "Hierarchical_structure") == "Detailed")
            broadOf[all.At(i, "code")] = all.At(i, "soc5d");
        else if (all.At(i, "Hierarchical_structure") == "Broad")
            broadTitle_[all.At(i, "code")] = all.At(i, "title");
    const auto detailed = table("soc2018_6digit.csv");
    std::set<std::string> broads;
    for (std::size_t i = 0; i < detailed.Rows(); ++i) {
        TOccupation o;
        o.code = detailed.At(i, "soc2018_code");
        o.title = detailed.At(i, "soc2018_title");
        o.major = ParseInt(o.code.substr(0, 2), "SOC code");
        // Without a parent in the table the last digit is replaced by 0: "13-2011" becomes
        // "13-2010".
        o.broad = broadOf.contains(o.code) ? broadOf[o.code] : o.code.substr(0, 6) + "0";
        o.noc = noc.contains(o.code) ? noc[o.code] : 0;
        // Checked here so that the later majors_.at lookups by occupation find their group.
        if (!majors_.contains(o.major))
            throw std::runtime_error("model_major_groups.csv lacks SOC major group " +
                                     o.code.substr(0, 2));
        broads.insert(o.broad);
        occupations_.push_back(std::move(o));
    }
    // The right side of the assignment is evaluated before the new entry is inserted, so numbering
    // starts at 0. The set is sorted, so adding a broad group moves the numbers, and with them the
    // Pelt codes, of the groups after it.
    for (const auto& b : broads)
        broadIndex_[b] = static_cast<int>(broadIndex_.size());
    // Build adds 200 to the index, so 700 groups take up 200..899 and the group part stays three
    // digits long.
    if (broadIndex_.size() > 700)
        throw std::runtime_error("too many broad occupation groups for the Pelt group digits");

    const auto specialtyTable = table("specialties.csv");
    for (std::size_t i = 0; i < specialtyTable.Rows(); ++i)
        specialties_.push_back(
            {specialtyTable.At(i, "specialty"),
             static_cast<std::uint16_t>(
                 ParseInt(specialtyTable.At(i, "sic"), "specialties.csv sic")),
             ParseDouble(specialtyTable.At(i, "pay_factor"), "specialties.csv pay_factor")});
    const auto factors = table("occupation_pay_factors.csv");
    for (std::size_t i = 0; i < factors.Rows(); ++i)
        payFactors_.emplace_back(
            platform::AsciiUpperCopy(factors.At(i, "keyword")),
            ParseDouble(factors.At(i, "factor"), "occupation_pay_factors.csv"));
    const auto extras = table("title_extras.csv");
    for (std::size_t i = 0; i < extras.Rows(); ++i)
        extras_.emplace_back(extras.At(i, "title"), extras.At(i, "soc"));
    const auto execs = table("executive_titles.csv");
    for (std::size_t i = 0; i < execs.Rows(); ++i) {
        TExec e{ParseInt(execs.At(i, "survey_code"), "executive_titles.csv survey_code"),
                execs.At(i, "title"), execs.At(i, "soc"),
                ParseInt(execs.At(i, "pelt"), "executive_titles.csv pelt"), execs.At(i, "c3")};
        // The class range keeps the index into the executive pay table valid and the axis codes
        // within 91..96.
        if (e.cls < 1 || e.cls > 6 || e.c3.size() != 2)
            throw std::runtime_error(
                "executive_titles.csv: class must be 1..6 and c3 two characters");
        execs_.push_back(std::move(e));
    }
    const auto intl = table("international_words.csv");
    for (std::size_t i = 0; i < intl.Rows(); ++i)
        intl_.push_back({ToCp1252(intl.At(i, "american"), "international_words.csv"),
                         ToCp1252(intl.At(i, "british"), "international_words.csv")});
}

// Builds a list of candidates per occupation, then fills the release from executives first and the
// lists after that. Executives are kept even if they alone exceed the target. The result may be
// shorter than the target when the lists run out.
std::vector<TCandidate> TModel::Candidates() {
    // Per occupation, candidates in priority order; the release takes rank 0 of every
    // occupation, then rank 1, and so on until the target count is reached.
    std::vector<std::vector<TCandidate>> per(occupations_.size());
    std::map<std::string, std::size_t> occIndex;
    for (std::size_t i = 0; i < occupations_.size(); ++i)
        occIndex[occupations_[i].code] = i;
    std::set<std::string> broadTitled;
    // Incremented before each use, so real groups start at 1 and 0 is left to executives.
    int group = 0;
    for (std::size_t i = 0; i < occupations_.size(); ++i) {
        const auto& occ = occupations_[i];
        const auto& major = majors_.at(occ.major);
        auto& list = per[i];
        const auto titles = TitlesOf(occ.title);
        // The base title, its alternates and its specialties share this group and hence one Pelt
        // code. A level takes a group of its own, since its rank can change the worker-function
        // digits.
        const int baseGroup = ++group;
        list.push_back({titles.base, &occ, kBase, nullptr, 0, baseGroup, 0, {}});
        // Extras follow directly after the base title, so they are chosen early.
        for (const auto& [title, soc] : extras_)
            if (soc == occ.code)
                list.push_back({title, &occ, kBase, nullptr, 0, baseGroup, 0, {}});
        for (const auto& a : titles.alternates)
            list.push_back({a, &occ, kBase, nullptr, 0, baseGroup, 0, {}});
        // The broad group's own title as an alternate of its first occupation ("COOK").
        if (broadTitled.insert(occ.broad).second && broadTitle_.contains(occ.broad))
            list.push_back(
                {TitlesOf(broadTitle_[occ.broad]).base, &occ, kBase, nullptr, 0, baseGroup, 0, {}});
        // Levels and specialties interleaved, specialties in an order of their own per
        // occupation.
        auto levels = LevelsOf(major.category);
        // Levels of a compound title go with its first noun: "ACCOUNTANT, SENIOR".
        const std::string levelStem =
            titles.base.find('/') != std::string::npos && !titles.alternates.empty()
                ? titles.alternates.front()
                : titles.base;
        // Only pointers are sorted; the specialties themselves stay where they are, which keeps
        // the pointers in the candidates valid.
        std::vector<const TSpecialty*> specialties;
        for (const auto& s : specialties_)
            specialties.push_back(&s);
        std::sort(specialties.begin(), specialties.end(),
                  [&](const TSpecialty* a, const TSpecialty* b) {
                      // Mixing the occupation code into the hash gives each occupation a different
                      // but repeatable order, so a low position count does not favour the same
                      // specialties everywhere.
                      return Hash(seed_, occ.code + a->name) < Hash(seed_, occ.code + b->name);
                  });
        std::size_t li = 0, si = 0;
        // One level, then up to two specialties, until both lists are used up. Four levels and six
        // specialties come out as L S S L S S L S S L.
        while (li < levels.size() || si < specialties.size()) {
            if (li < levels.size()) {
                const auto& lv = levels[li++];
                list.push_back({levelStem + lv.suffix, &occ, lv, nullptr, 0, ++group, 0, {}});
            }
            for (int k = 0; k < 2 && si < specialties.size(); ++k, ++si)
                list.push_back({titles.base + ", " + specialties[si]->name,
                                &occ,
                                kBase,
                                specialties[si],
                                0,
                                baseGroup,
                                0,
                                {}});
        }
    }

    std::vector<TCandidate> chosen;
    // Titles are unique across the whole release, not just within an occupation; the first to
    // claim a title keeps it.
    std::unordered_set<std::string> seen;
    for (const auto& e : execs_) {
        if (!occIndex.contains(e.soc))
            throw std::runtime_error("executive_titles.csv: unknown SOC code " + e.soc);
        TCandidate c{e.title, &occupations_[occIndex[e.soc]], kBase, nullptr, e.cls, 0, e.pelt,
                     e.c3};
        if (seen.insert(c.title).second)
            chosen.push_back(std::move(c));
    }
    // The loop over occupations only picks up extras with a matching code, so a mistyped code
    // would vanish silently without this check.
    for (const auto& [title, soc] : extras_)
        if (!occIndex.contains(soc))
            throw std::runtime_error("title_extras.csv: unknown SOC code " + soc);
    // With a target of 10, two executives and five occupations, rank 0 adds five titles and rank 1
    // adds three from the first three occupations.
    for (std::size_t rank = 0; chosen.size() < target_; ++rank) {
        bool any = false;
        for (auto& list : per) {
            if (rank >= list.size() || chosen.size() >= target_)
                continue;
            // Set before the duplicate test, so a round in which everything is rejected does not
            // end the search while longer lists remain.
            any = true;
            auto& c = list[rank];
            // A rejected title is not replaced in the same round; the occupation gets its next
            // turn at the next rank.
            if (c.title.size() > posformat::kMaxTitleLen || !seen.insert(c.title).second)
                continue;
            chosen.push_back(c);
        }
        if (!any)
            break;
    }
    return chosen;
}

// The pay factor of the first keyword (in table order) that the occupation title contains
// at a word start; 1 when none does.
double TModel::KeywordFactor(const std::string& occupationTitle) const {
    // The leading space lets a keyword match at the very start. "PORTER" matches "Porters" but not
    // "Reporters"; a word that follows a hyphen or slash does not count as a start.
    const std::string t = " " + platform::AsciiUpperCopy(occupationTitle);
    for (const auto& [keyword, factor] : payFactors_)
        if (t.find(" " + keyword) != std::string::npos)
            return factor;
    return 1.0;
}

// Derives both records of one title. The Pelt code must already be assigned because it is copied
// into each record. seq is the title's position in the selection, counted from 1. Population share
// and description position are left for Build to fill.
void TModel::Figures(const TCandidate& c, TPosFileRecord& pos, TSalaryRecord& sal,
                     std::size_t seq) {
    const auto& occ = *c.occ;
    const auto& major = majors_.at(occ.major);
    const std::string key = c.title;
    // Keyed by the occupation code, so all titles of one occupation move together. The random part
    // is limited to 0.7..1.4, but the keyword factor is applied after that limit and can go beyond
    // it.
    const double occFactor =
        std::clamp(std::exp(0.15 * Normal(seed_, occ.code)), 0.7, 1.4) * KeywordFactor(occ.title);
    const double specFactor = c.specialty ? c.specialty->pay : 1.0;
    // A median of 80000 with an occupation factor of 1.1 and a level factor of 1.22 gives 107360.
    const double mid = major.median * occFactor * c.level.pay * specFactor;
    auto money = [](double v) { return static_cast<std::int32_t>(std::lround(v / 10.0) * 10); };

    pos.title = ToCp1252(c.title, "title");
    pos.sic = c.specialty ? c.specialty->sic : 0;
    // The SOC number without its last digit: 132011 becomes 13201.
    pos.oes = SocNumber(occ.code) / 10;
    pos.soc = SocNumber(occ.code);
    pos.funcNum = static_cast<std::uint8_t>(major.funcNum);
    posformat::AddCountry(pos.availCntrys, 193); // United States
    posformat::AddCountry(pos.availCntrys, 30);  // Canada
    const bool international = c.exec > 0 || major.category == ECategory::management ||
                               major.category == ECategory::professional ||
                               major.category == ECategory::scientific;
    if (international)
        for (unsigned k = 1; k <= 240; ++k)
            posformat::AddCountry(pos.availCntrys, k);
    // A base of 5 becomes 4 for a trainee and 6 for a senior or an executive. The clamp also
    // guarantees that the value fits the single digit character written below.
    const int svp = std::clamp(major.svp +
                                   (c.level.rank == 0   ? -1
                                    : c.level.rank >= 2 ? 1
                                                        : 0) +
                                   (c.exec ? 1 : 0),
                               1, 9);
    pos.svp = static_cast<char>('0' + svp);
    pos.c3 = c.exec ? c.c3 : C3Of(major.category, c.level.rank);
    pos.dot = c.pelt;
    // Executives are numbered by class, 1..6, and the rest from 1001 up, so the two ranges cannot
    // meet. Executives of the same class share a number.
    pos.tolvane = c.exec ? c.exec : static_cast<std::int32_t>(1000 + seq);
    // Title rules on some plain titles: the industry name after, or its prefix before.
    pos.active = 0;
    if (!c.exec && !c.specialty && c.level.suffix[0] == 0) {
        const double u = Unit(seed_, key + "active");
        if (u < 0.03)
            pos.active = 2;
        else if (u < 0.06)
            pos.active = 4;
    }

    sal.dot = pos.dot;
    sal.noc = occ.noc;
    sal.tolvaneRef = static_cast<std::uint16_t>(pos.tolvane);
    // A key of its own keeps this choice independent of the other draws for the title; the split
    // is 85, 10 and 5 percent.
    const double su = Unit(seed_, key + "sic");
    sal.sicMethod = su < 0.85 ? 'A' : su < 0.95 ? 'B' : 'N';
    sal.vStdDev = static_cast<std::uint8_t>(
        std::clamp(major.spread + static_cast<int>(Unit(seed_, key + "spread") * 7) - 3, 5, 60));
    sal.dotExists = 1;
    // Executive classes 2 to 6 refer to class 1; class 1 and all other titles get 0.
    sal.reportTo = static_cast<std::uint8_t>(c.exec > 1 ? 1 : 0);
    sal.canSal = money(mid * (1.12 + 0.12 * Unit(seed_, key + "cad")));

    // Two kinds of pay curve: executives and management are paid by revenue, the rest by years of
    // experience.
    const bool revenue = c.exec || major.category == ECategory::management;
    if (revenue) {
        // Pay at 5, 10, 100, 1000 and 10000 million: a straight line in log-log with a slope
        // of e per decade, end lines continuing it at the same slope.
        double top = mid;
        // Executive pay comes from fixed amounts by class, varied by up to 10 percent, and not
        // from the major group's median. Entry 0 is a placeholder, as classes start at 1.
        if (c.exec) {
            static constexpr double kExecMid[7] = {0,      260000, 210000, 185000,
                                                   150000, 170000, 165000};
            top = kExecMid[c.exec] * (0.9 + 0.2 * Unit(seed_, key + "exec"));
        }
        const double e = c.exec ? 0.12 : 0.05 + 0.06 * Unit(seed_, key + "slope");
        static constexpr double kX[5] = {0.69897, 1, 2, 3, 4};
        // Subtracting 2 anchors the curve at 100 million, where pay equals top. With top at 260000
        // and a slope of 0.12, pay at 1000 million is 342750.
        for (int k = 0; k < 5; ++k)
            sal.salaries[static_cast<std::size_t>(k)] =
                money(top * std::pow(10.0, e * (kX[k] - 2)));
        // Log of pay in thousands, so 100000 gives 2. It uses the salaries already rounded, which
        // makes the end lines start exactly at the stored points.
        auto y = [&](int k) {
            return static_cast<float>(
                std::log10(sal.salaries[static_cast<std::size_t>(k)] / 1000.0));
        };
        // Each line holds a starting x, a starting y and a slope. The lower one starts at 5
        // million with slope e, the upper one at 10000 million with three quarters of it.
        sal.loLine = {static_cast<float>(kX[0]), y(0), static_cast<float>(e)};
        sal.hiLine = {4.0f, y(4), static_cast<float>(e * 0.75)};
        if (c.exec)
            sal.xAxis = static_cast<std::int8_t>(90 + c.exec);
        else if (occ.title.find("All Other") != std::string::npos)
            sal.xAxis = 99;
        else {
            // The hash gives 97..126; values from 99 up move by one, so 99 stays reserved for the
            // "All Other" titles and the highest, 127, still fits a signed byte. Occupations of
            // one broad group share the value.
            int x = 97 + static_cast<int>(Hash(seed_, occ.broad) % 30);
            sal.xAxis = static_cast<std::int8_t>(x >= 99 ? x + 1 : x);
        }
        // Replaces the earlier Canadian figure with one based on pay at 100 million. The key is
        // the same, so the factor of 1.12 to 1.24 is too.
        sal.canSal = money(sal.salaries[2] * (1.12 + 0.12 * Unit(seed_, key + "cad")));
    } else {
        // A shift of -1 to 2 years, keyed by occupation so that its levels move together. A level
        // of 12 years with a shift of 2 is stored as 14.
        const int jitter = static_cast<int>(Unit(seed_, occ.code + "years") * 4) - 1;
        const int years = std::clamp((c.level.years ? c.level.years : 6) + jitter, 2, 30);
        sal.xAxis = static_cast<std::int8_t>(years);
        const double below = 0.12 + 0.12 * Unit(seed_, key + "entry");
        const double above = 0.15 + 0.15 * Unit(seed_, key + "top");
        // With a middle of 60000 and 20 percent either way, the five points are 46080, 48000,
        // 60000, 72000 and 75600.
        sal.salaries[1] = money(mid * (1 - below));
        sal.salaries[2] = money(mid);
        sal.salaries[3] = money(mid * (1 + above));
        sal.salaries[0] = money(mid * (1 - below) * 0.96);
        sal.salaries[4] = money(mid * (1 + above) * 1.05);
        sal.loLine = {};
        sal.hiLine = {};
    }
    if (!c.exec) {
        const double b = major.bonus * c.level.pay;
        // The five points run from 75 to 125 percent of the middle bonus: 400 gives 300, 350, 400,
        // 450 and 500. The sixth entry repeats the fifth.
        for (std::size_t k = 0; k < 5; ++k)
            sal.bonusPcts[k] = static_cast<std::uint16_t>(
                std::lround(b * (0.75 + 0.125 * static_cast<double>(k))));
        sal.bonusPcts[5] = sal.bonusPcts[4];
    }
    // Level layout: 1 (six level rows) for plain titles of levelled work, 2 (all-incumbent
    // rows only) for plain service titles, 0 otherwise.
    const bool plain = !c.exec && !c.specialty && c.level.suffix[0] == 0;
    if (plain &&
        (major.category == ECategory::professional || major.category == ECategory::scientific ||
         major.category == ECategory::clerical || major.category == ECategory::trades))
        sal.sblScreenVer = 1;
    else if (plain && major.category == ECategory::service)
        sal.sblScreenVer = 2;
}

TReleaseData TModel::Build() {
    auto chosen = Candidates();

    // Pelt codes: group digits from the broad occupation, worker-function digits from the
    // category and level, then a serial per six-digit prefix; titles of one group share one.
    std::map<int, std::int32_t> groupCode;
    std::map<int, int> serial;
    for (auto& c : chosen) {
        if (c.exec)
            continue;
        // The first chosen title of a group fixes the code for the others. Members of a group have
        // the same occupation and level, so it does not matter which comes first.
        if (auto it = groupCode.find(c.peltGroup); it != groupCode.end()) {
            c.pelt = it->second;
            continue;
        }
        const auto f = WorkerFunctions(majors_.at(c.occ->major).category, c.level.rank);
        // Group index 5 with digits 1 6 7 gives 205167, and the first serial makes it 205167001.
        const int prefix =
            (200 + broadIndex_.at(c.occ->broad)) * 1000 + f[0] * 100 + f[1] * 10 + f[2];
        const int n = ++serial[prefix];
        // The serial has three digits; a thousandth would run into the prefix and collide with
        // another one.
        if (n > 999)
            throw std::runtime_error("more than 999 Pelt codes under one prefix");
        c.pelt = prefix * 1000 + n;
        groupCode[c.peltGroup] = c.pelt;
    }

    TReleaseData rel;
    rel.date = date_;
    rel.positions.date = rel.salaries.date = codec::FormatReleaseDate(date_);
    // Rows stay parallel to the chosen candidates, and the loops below index both with the same
    // number.
    std::vector<std::pair<TPosFileRecord, TSalaryRecord>> rows(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i)
        Figures(chosen[i], rows[i].first, rows[i].second, i + 1);

    // Share of the occupation's surveyed population per title (hundredths of a percent).
    std::map<int, std::size_t> titlesPerSoc;
    for (const auto& r : rows)
        ++titlesPerSoc[r.first.soc];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto n = titlesPerSoc[rows[i].first.soc];
        const bool first = chosen[i].level.suffix[0] == 0 && !chosen[i].specialty;
        // Titles without level or specialty get an extra part. With four titles in an occupation
        // such a title gets 1500 + 1000 = 2500 and the others 1500 each. Integer division drops
        // remainders, and n is at least 1 because the row itself was counted.
        rows[i].second.popPct = static_cast<std::uint16_t>(6000 / n + (first ? 4000 / n : 0));
    }

    // Indices are sorted instead of rows, so that each row can still be matched with its
    // candidate. The stable sort leaves titles that differ only in case in their order of
    // selection.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return posformat::CompareNoCase(rows[a].first.title, rows[b].first.title) < 0;
    });
    posformat::TDescriptionFileWriter descriptions;
    for (const std::size_t i : order) {
        auto& [p, s] = rows[i];
        const auto& c = chosen[i];
        // The description must be built before the position record is moved away below, because it
        // reads the title from it. Adding both records in the same pass keeps position and salary
        // at the same index.
        const auto at = descriptions.Add(
            SampleDescription({p.title, c.occ->title, broadTitle_[c.occ->broad],
                               static_cast<int>(majors_.at(c.occ->major).category), c.level.rank,
                               c.specialty ? c.specialty->name : std::string(), c.exec != 0}));
        s.desSeek = at.seek;
        s.desLen = at.len;
        rel.positions.records.push_back(std::move(p));
        rel.salaries.records.push_back(s);
    }
    rel.descriptions = descriptions.Take();
    rel.intlWords = intl_;
    return rel;
}

} // namespace

// The model must be built first, because the industry builder reads the positions already in the
// release. Errors from loading or building pass straight to the caller.
TReleaseData BuildSampleRelease(const std::filesystem::path& sources) {
    TModel model(sources);
    auto release = model.Build();
    BuildSampleIndustries(sources, release);
    BuildSampleJobRemap(sources, release);
    BuildSampleSearchMaps(release);
    BuildSamplePeltOutline(sources, release);
    // Small fixture source folders carry no area tables; their releases have no areas.
    if (std::filesystem::exists(sources / "sample_states.csv"))
        BuildSampleAreas(sources, release);
    BuildSampleSurvey(release);
    return release;
}

} // namespace movra::datakit
