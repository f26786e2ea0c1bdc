/*
 * Generates the industry part of the sample release from source tables and seeded numbers.
 * TIndustryModel first loads the tables into lookup maps and a list of outline nodes in code
 * order, then Build turns each node into a record with pay curves, and from the records derives
 * the index, the two outlines, the Canadian overlay and the crosswalk sections. The position of a
 * node in nodes_ is also the position of its record and of its entry in the primary index, so that
 * order must not change between the steps. The positions of the release have to be filled
 * beforehand, because the constructor collects their numbers by industry.
 */
#include "SampleIndustries.h"

#include "Csv.h"
#include "SeededNumbers.h"
#include "base/TextEncoding.h"
#include "codec/ReleaseFiles.h"
#include "platform/AsciiText.h"
#include "refdata/industry/TSicFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <set>
#include <stdexcept>

namespace movra::datakit {
namespace {

namespace rd = movra::refdata;
using rd::industry::TSicDataRecord;

// ---- deterministic numbers (the same scheme as the position model) ------------------------

constexpr auto Unit = SeededUnit;

// Converts text for the release files and raises an error that names the table, so that a
// character without a Windows-1252 form stops the build instead of being replaced unnoticed.
std::string Cp1252(const std::string& utf8, const std::string& what) {
    auto s = base::Utf8ToCp1252Exact(utf8);
    if (!s)
        throw std::runtime_error(
            fmt::format("{}: \"{}\" has a character outside Windows-1252", what, utf8));
    return *s;
}

// The length must be exactly n as well, so "0111" passes for 4 but "111" does not.
bool AllDigits(std::string_view s, std::size_t n) {
    return s.size() == n &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- ntee.json: code -> title ---------------------------------------------------------------
// The file is one object of objects; only the members' "title" strings are taken. A small
// scanner over JSON tokens is enough: strings (with escapes), punctuation and bare literals.

class TJsonTitles {
public:
    explicit TJsonTitles(std::string text) : s_(std::move(text)) {}

    // Walks the outer object by code and each inner object by key, keeping the "title" strings and
    // stepping over other values. A code that appears twice keeps its last title, and an empty
    // object gives no entry. Text after the outer closing brace is not looked at.
    std::map<std::string, std::string> Read() {
        std::map<std::string, std::string> out;
        Expect('{');
        for (Skip(); Peek() != '}';) {
            const auto code = String();
            Expect(':');
            Expect('{');
            for (Skip(); Peek() != '}';) {
                const auto key = String();
                Expect(':');
                if (key == "title")
                    out[code] = String();
                else
                    Value();
                // The loop condition looks at the current byte without skipping blanks, so blanks
                // are skipped both before and after the comma.
                if (Skip(); Peek() == ',')
                    ++p_;
                Skip();
            }
            ++p_;
            if (Skip(); Peek() == ',')
                ++p_;
            Skip();
        }
        return out;
    }

private:
    void Skip() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_])))
            ++p_;
    }
    // Every read of a required byte goes through this bounds check, so a file cut short ends in an
    // error with its position and not in a read past the text.
    char Peek() {
        if (p_ >= s_.size())
            Fail("ends early");
        return s_[p_];
    }
    void Expect(char c) {
        Skip();
        if (Peek() != c)
            Fail(fmt::format("'{}' expected", c));
        ++p_;
    }
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error(fmt::format("ntee.json: {} at byte {}", what, p_));
    }
    // Reads a string from its opening quote, after optional blanks, and leaves p_ just behind the
    // closing quote. The bytes between are copied as they are, so UTF-8 in the file passes through
    // unchanged.
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            const char c = Peek();
            ++p_;
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = Peek();
            ++p_;
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                // substr would quietly return fewer than four characters at the end of the text,
                // so the length is checked first.
                if (p_ + 4 > s_.size())
                    Fail("short \\u escape");
                const unsigned cp =
                    static_cast<unsigned>(std::stoul(s_.substr(p_, 4), nullptr, 16));
                p_ += 4;
                // Titles use Latin characters only; encode the code point as UTF-8.
                if (cp < 0x80)
                    out += static_cast<char>(cp);
                else if (cp < 0x800) {
                    out += static_cast<char>(0xC0 | (cp >> 6));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (cp >> 12));
                    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                }
                break;
            }
            // An escaped quote, backslash or slash stands for itself, so the character is added
            // without its backslash.
            default:
                out += e;
            }
        }
    }
    // Steps over one value of any kind by calling itself for nested arrays and objects. Strings go
    // through String() so that a brace or comma inside quotes does not end the value early.
    void Value() {
        Skip();
        const char c = Peek();
        if (c == '"') {
            String();
        } else if (c == '[' || c == '{') {
            const char close = c == '[' ? ']' : '}';
            ++p_;
            for (Skip(); Peek() != close;) {
                if (c == '{') {
                    String();
                    Expect(':');
                }
                Value();
                if (Skip(); Peek() == ',')
                    ++p_;
                Skip();
            }
            ++p_;
        } else {
            // A number, true, false or null runs up to the next delimiter, which stays unread for
            // the caller. At the end of the text the loop just stops, and the next Peek of the
            // caller raises the error.
            while (p_ < s_.size() && s_[p_] != ',' && s_[p_] != '}' && s_[p_] != ']')
                ++p_;
        }
    }

    std::string s_;
    std::size_t p_ = 0;
};

// ---- the model ------------------------------------------------------------------------------

struct TMajorGroup {
    // Build appends "0000" to this to form a six-digit code, so "10" becomes "100000".
    std::string nace; // two-digit NACE Rev. 2 division
    double payFactor = 1;
    // Copied to the record's typ; the value 'E' makes Record treat the industry as nonprofit.
    char measure = 'R';
};

// One line of the code outline. Depth is the nesting in that outline, while level tells the kinds
// apart: the national node and the divisions both have depth 0, major groups 1, three-digit groups
// 2, and industries and the duplicate 3. The code alone does not identify a node, because a
// division takes the code of its first major group.
struct TNode {
    int depth = 0;
    std::string code; // four digits
    std::string title;
    std::string outline; // text of the outline node
    char level = '4';    // 'N' national, 'D' division, '2', '3', '4', 'X' deliberate duplicate
};

// Executive classes 1..6: base salary at revenue of one million dollars, growth of the base
// per tenfold revenue (log10), bonus share at the smallest size and its rise per decade,
// stock award share per decade above ten million, and growth since 1985.
struct TClassModel {
    double base;
    double slope;
    double bonus0;
    double bonusRise;
    double stock;
    double since1985;
};
// The row number is the class number in cls, and Record reads class 0 as the chief executive, so
// the rows must keep their order. With a factor of 1 the first row gives a base of 95000 at one
// million of revenue and 95000 * 10^0.17, about 140500, at ten million.
constexpr TClassModel kClasses[rd::industry::kExecClasses] = {
    {95000, 0.170, 0.15, 0.120, 0.35, 2.6}, // chief executive
    {85000, 0.160, 0.12, 0.090, 0.22, 2.5}, // chief operating
    {75000, 0.155, 0.10, 0.080, 0.18, 2.4}, // chief financial
    {62000, 0.140, 0.08, 0.060, 0.12, 2.3}, // human resources
    {70000, 0.150, 0.09, 0.070, 0.15, 2.5}, // information
    {68000, 0.150, 0.10, 0.070, 0.14, 2.4}, // marketing
};
constexpr double kCanadaFactor = 0.85;

// Rounds to whole dollars and turns a negative amount into 0.
std::int32_t Dollars(double v) {
    return static_cast<std::int32_t>(std::lround(std::max(0.0, v)));
}

// Holds the loaded tables between the constructor, which does all the reading, and Build, which
// replaces industryData and industries in the release and leaves its other members alone.
class TIndustryModel {
public:
    TIndustryModel(const std::filesystem::path& dir, const TReleaseData& release);
    void Build(TReleaseData& release);

private:
    void LoadNodes(const TCsvTable& sic);
    // Needs the index besides the node because the NAICS code of a group is searched for in the
    // nodes that follow it.
    TSicDataRecord Record(const TNode& node, std::size_t index) const;
    rd::industry::TExecCompData Exec(double factor, bool nonprofit, const std::string& key) const;
    double FactorOf(const std::string& code) const;

    // Stays 0 when release.csv has no row with the key "seed".
    std::uint64_t seed_ = 0;
    std::vector<TNode> nodes_; // code order, the code outline's nodes
    std::map<std::string, TMajorGroup> majors_;
    std::map<std::string, std::string> naicsOf_;                 // SIC -> first NAICS 2022 code
    std::map<std::string, std::string> naicsTitle_;              // NAICS -> title
    // The file order matters: where several SIC codes share a NAICS code, Build keeps the first
    // pair.
    std::vector<std::pair<std::string, std::string>> crosswalk_; // (SIC, NAICS) in file order
    std::map<std::string, std::string> nteeOf_; // SIC -> stored NTEE (may hold a blank)
    std::map<std::string, std::string> nteeTitle_;
    std::vector<std::pair<std::string, std::string>> nace_;         // division, title
    std::map<std::string, std::vector<std::uint16_t>> positionsOf_; // SIC -> tolvane numbers
};

// Loads the tables in an order that lets later ones be checked against earlier ones: the NTEE
// titles come before the table that refers to them. The outline nodes are built last.
TIndustryModel::TIndustryModel(const std::filesystem::path& dir, const TReleaseData& release) {
    auto table = [&](const char* name) { return TCsvTable::Load(dir / name); };
    const auto rel = table("release.csv");
    // The seed is read through a double, which holds whole numbers exactly up to 2^53. If the key
    // is repeated, the last row counts.
    for (std::size_t i = 0; i < rel.Rows(); ++i)
        if (rel.At(i, "key") == "seed")
            seed_ = static_cast<std::uint64_t>(ParseDouble(rel.At(i, "value"), "release.csv seed"));

    const auto groups = table("industry_major_groups.csv");
    for (std::size_t i = 0; i < groups.Rows(); ++i) {
        TMajorGroup g;
        g.nace = groups.At(i, "nace");
        g.payFactor =
            ParseDouble(groups.At(i, "pay_factor"), "industry_major_groups.csv pay_factor");
        const auto& m = groups.At(i, "measure");
        // The pay factor must be above zero because it multiplies every salary of the group, and
        // measure must be a single character because only one is stored.
        if (!AllDigits(g.nace, 2) || m.size() != 1 || g.payFactor <= 0)
            throw std::runtime_error("industry_major_groups.csv: bad row for " +
                                     groups.At(i, "sic2"));
        g.measure = m[0];
        majors_[groups.At(i, "sic2")] = g;
    }
    const auto cross = table("sic1987_naics2022.csv");
    for (std::size_t i = 0; i < cross.Rows(); ++i) {
        const auto& sic = cross.At(i, "sic1987");
        const auto& naics = cross.At(i, "naics2022");
        // Rows without a full six-digit NAICS code have nothing to map to and are left out of all
        // three lookups.
        if (!AllDigits(naics, 6))
            continue;
        // try_emplace keeps the first entry, so an industry split over several NAICS codes is
        // represented by the one listed first, while crosswalk_ keeps all the pairs.
        naicsOf_.try_emplace(sic, naics);
        naicsTitle_.try_emplace(naics, cross.At(i, "naics2022_title"));
        crosswalk_.emplace_back(sic, naics);
    }
    // Titles of this table overwrite those taken from the crosswalk; a code that only the
    // crosswalk has keeps its title from there.
    const auto naics = table("naics2022_all.csv");
    for (std::size_t i = 0; i < naics.Rows(); ++i)
        if (naics.At(i, "Level") == "6")
            naicsTitle_[naics.At(i, "code")] = naics.At(i, "title");
    {
        const auto json = codec::ReadWholeFile(dir / "ntee.json");
        if (!json)
            throw std::runtime_error("cannot read source table " + (dir / "ntee.json").string());
        nteeTitle_ = TJsonTitles(std::string(json->begin(), json->end())).Read();
    }
    const auto ntee = table("industry_ntee.csv");
    for (std::size_t i = 0; i < ntee.Rows(); ++i) {
        const auto& code = ntee.At(i, "ntee");
        std::string read = code;
        // A blank in the code is read as a zero only to find the title: "B4 " is looked up as
        // "B40". The map keeps the code with its blank, as the record stores it.
        std::replace(read.begin(), read.end(), ' ', '0');
        if (code.size() != 3 || !nteeTitle_.contains(read))
            throw std::runtime_error("industry_ntee.csv: unknown NTEE code \"" + code + "\"");
        nteeOf_[ntee.At(i, "sic")] = code;
    }
    const auto nace = table("nace_rev2_divisions.csv");
    for (std::size_t i = 0; i < nace.Rows(); ++i)
        nace_.emplace_back(nace.At(i, "division"), nace.At(i, "title"));

    // Numbers outside 1 to 65535 would not survive the cast to 16 bits and are left out, as are
    // positions without an industry. The code is padded to match the node codes, so 111 becomes
    // "0111".
    for (const auto& p : release.positions.records)
        if (p.sic != 0 && p.tolvane > 0 && p.tolvane <= 0xFFFF)
            positionsOf_[fmt::format("{:04}", p.sic)].push_back(
                static_cast<std::uint16_t>(p.tolvane));

    LoadNodes(table("sic1987_all.csv"));
}

// Turns the SIC table into outline nodes, adding a division node in front of the first row of each
// division. The rows must be in code order with each division in one block, since a division that
// came back after another would get a second node.
void TIndustryModel::LoadNodes(const TCsvTable& sic) {
    // The national node has to be first, because Build uses entry 0 of the primary index for the
    // top of the name outline.
    nodes_.push_back({0, "0000", "All Industries", "All Industries", 'N'});
    // The table has no rows for divisions J and K; 99 belongs to K.
    const std::map<std::string, std::string> extraDivisions = {
        {"J", "Division J Public Administration"},
        {"K", "Division K Nonclassifiable Establishments"}};
    std::map<std::string, std::string> divisionTitle = extraDivisions;
    // Division titles are collected in a pass of their own, so the division rows may stand
    // anywhere in the table. A title found here replaces the fixed one.
    for (std::size_t i = 0; i < sic.Rows(); ++i)
        if (sic.At(i, "Level") == "1")
            divisionTitle[sic.At(i, "code")] = sic.At(i, "title");
    std::string division;
    for (std::size_t i = 0; i < sic.Rows(); ++i) {
        const auto& level = sic.At(i, "Level");
        if (level == "1")
            continue;
        const auto& code = sic.At(i, "code");
        std::string title = sic.At(i, "title");
        while (!title.empty() && title.front() == ' ')
            title.erase(0, 1);
        while (!title.empty() && title.back() == ' ')
            title.pop_back();
        // Codes beginning with 99 are moved to K whatever division the table gives, which starts a
        // new division node at the first of them.
        std::string div = code.substr(0, 2) == "99" ? "K" : sic.At(i, "division");
        if (div != division) {
            division = div;
            if (!divisionTitle.contains(div))
                throw std::runtime_error("sic1987_all.csv: no title for division " + div);
            // A division has no number of its own and borrows that of its first major group: if
            // its first row is "01", its code is "0100", the same as that of the group node that
            // follows.
            const std::string first = code.substr(0, 2) + "00";
            nodes_.push_back({0, first, divisionTitle[div], divisionTitle[div], 'D'});
        }
        if (level != "2" && level != "3" && level != "4")
            throw std::runtime_error("sic1987_all.csv: unknown level " + level);
        std::string code4 = code;
        // Short codes are filled with zeros on the right, so "01" becomes "0100" and "011" becomes
        // "0110". The outline text keeps the short form.
        code4.resize(4, '0');
        // Level '2' gives depth 1 and level '4' gives depth 3. The check above guarantees that
        // level is one of the three digits.
        const int depth = level[0] - '1';
        nodes_.push_back({depth, code4, title, code + " " + title, level[0]});
        // The group itself is stored as "9990" after padding, so this node repeats its code on
        // purpose. The level 'X' keeps it out of the name list and the other steps that take only
        // industries.
        if (code == "999") // a code kept from an earlier release beside its group
            nodes_.push_back({3, "9990", "Nonclassifiable Establishments, Former Code",
                              "9990 Nonclassifiable Establishments, Former Code", 'X'});
    }
    // Build writes one primary index entry per node without a further check, so the limit is
    // enforced here.
    if (nodes_.size() > rd::industry::kSicIndexEntries)
        throw std::runtime_error("more industries than the index holds");
}

// Returns the pay level of a code relative to the national figures. The seeded part depends on the
// code alone, so a division and its first major group get the same factor. With a group factor of
// 1.2 and a seeded number of 0.25 the result is 1.2 * 0.975 = 1.17.
double TIndustryModel::FactorOf(const std::string& code) const {
    if (code == "0000")
        return 1.0;
    const auto it = majors_.find(code.substr(0, 2));
    if (it == majors_.end())
        throw std::runtime_error("industry_major_groups.csv lacks SIC major group " +
                                 code.substr(0, 2));
    // Each industry within ±5 % of its major group.
    return it->second.payFactor * (0.95 + 0.10 * Unit(seed_, "ind" + code));
}

// Fills both halves of the pay data, eqs[0] with current curves and eqs[1] with those of 1985, for
// each class and revenue point. Point k stands for 10^k million dollars of revenue. The key seeds
// the small variations, so each record needs its own.
rd::industry::TExecCompData TIndustryModel::Exec(double f, bool nonprofit,
                                                 const std::string& key) const {
    rd::industry::TExecCompData d{};
    for (std::size_t c = 0; c < rd::industry::kExecClasses; ++c) {
        const auto& m = kClasses[c];
        auto& cur = d.eqs[0].cls[c];
        auto& old = d.eqs[1].cls[c];
        for (std::size_t k = 0; k < rd::industry::kExecPoints; ++k) {
            const double x = static_cast<double>(k); // log10 of revenue in millions
            const double base = m.base * f * std::pow(10.0, m.slope * x);
            // Stock begins above ten million of revenue. The floor of 0 is needed at k = 0, where
            // x - 1 is negative and std::pow with the exponent 1.3 would give NaN.
            const double stock = nonprofit ? 0.0 : m.stock * std::pow(std::max(0.0, x - 1), 1.3);
            // The nine amounts must stand in the same order as the pointers in curves and olds
            // below, since one index p links the three lists.
            const double parts[9] = {base,
                                     base * (m.bonus0 + m.bonusRise * x),
                                     base * stock,
                                     base * stock * 0.5,
                                     base * (0.04 + 0.05 * x) * (nonprofit ? 0.3 : 1.0),
                                     base * 0.02 * x,
                                     base * (0.02 + 0.01 * x),
                                     base * 0.88,
                                     base * (m.bonus0 + m.bonusRise * x) * 0.35};
            rd::industry::TExecEquation* curves[9] = {&cur.base,  &cur.bonus,    &cur.rsa,
                                                      &cur.oa,    &cur.nec,      &cur.cip,
                                                      &cur.other, &cur.npfpBase, &cur.npfpBonus};
            rd::industry::TExecEquation* olds[9] = {&old.base,  &old.bonus,    &old.rsa,
                                                    &old.oa,    &old.nec,      &old.cip,
                                                    &old.other, &old.npfpBase, &old.npfpBonus};
            // The key holds only the record and the class, so the growth is the same at every
            // revenue point and for each pay part. The 1985 curves are therefore the current ones
            // divided by a constant, apart from rounding.
            const double growth =
                m.since1985 * (0.95 + 0.10 * Unit(seed_, fmt::format("{}c{}", key, c)));
            for (std::size_t p = 0; p < 9; ++p) {
                curves[p]->pay[k] = Dollars(parts[p]);
                olds[p]->pay[k] = Dollars(parts[p] / growth);
            }
        }
        // The seeded part adds 0 to 4 in steps of a tenth, so class 0 lies between 18.0 and 22.0.
        // The 1985 half is set 2 points wider.
        cur.stdErr = 18.0 + 2.0 * static_cast<double>(c) +
                     std::round(40.0 * Unit(seed_, fmt::format("{}se{}", key, c))) / 10.0;
        old.stdErr = cur.stdErr + 2.0;
    }
    return d;
}

// Builds the whole record of one node from the lookups, the pay factor and seeded numbers. It
// reads nodes_ beyond the given index, so all nodes must be loaded first.
TSicDataRecord TIndustryModel::Record(const TNode& node, std::size_t index) const {
    auto r = rd::industry::ZeroSicRecord();
    const std::string& code = node.code;
    const bool national = node.level == 'N';
    const std::string major = code.substr(0, 2);
    const auto group = national ? TMajorGroup{} : majors_.at(major);
    rd::industry::SetField(r.sic, code);
    // The PBA code is the major group in four digits, so 2834 gets 2800. Build copies it into the
    // Canadian overlay.
    rd::industry::SetField(r.pba, national ? "0000" : major + "00");

    // NAICS: the industry's own; for a group, that of its first industry with one.
    std::string naics = "000000";
    if (!national)
        for (std::size_t i = index; i < nodes_.size(); ++i) {
            // The search ends at the next node of the same or a lower depth, so a group takes a
            // code only from its own industries, and an industry without one keeps "000000". A
            // division is exempt, because its major groups lie deeper but a search without a hit
            // runs on past its end.
            if (i > index && nodes_[i].depth <= node.depth && node.level != 'D')
                break;
            if (auto it = naicsOf_.find(nodes_[i].code);
                nodes_[i].level == '4' && it != naicsOf_.end()) {
                naics = it->second;
                break;
            }
        }
    rd::industry::SetField(r.naic, naics);
    // SEC codes: manufacturing (20-39) and finance (60-67) keep the four-digit code, the
    // others the code of their three-digit group.
    const int m = national ? 0 : std::stoi(major);
    // For example 2834 stays 2834, while 0111 becomes 0110.
    const bool keep = (m >= 20 && m <= 39) || (m >= 60 && m <= 67);
    rd::industry::SetField(r.sec, national ? "0000" : keep ? code : code.substr(0, 3) + "0");
    const auto ntee = nteeOf_.find(code);
    rd::industry::SetField(r.ntee,
                           node.level == '4' && ntee != nteeOf_.end() ? ntee->second : "000");
    r.typ = national ? 'R' : group.measure;
    r.des.Set(Cp1252(node.title, "sic1987_all.csv"));

    const double f = FactorOf(code);
    const bool nonprofit = r.typ == 'E';
    // A division and its first major group share a code, so the level in front of it gives them
    // different seeds: "D0100" and "20100".
    r.execCompData = Exec(f, nonprofit, node.level + code);
    for (std::size_t b = 0; b < rd::industry::kIndustryBands; ++b) {
        // The weight grows from 0.5 by 0.25 per band, so a factor of 1.2 gives a multiplier of 1.1
        // in band 0 and 1.2 in band 2.
        const double w = 0.5 + 0.25 * static_cast<double>(b);
        // Adding 0.0 turns a negative zero into a plain one. It arises in band 0 when f is below
        // 1, and would otherwise be stored with its sign bit set.
        r.sicModData.band[b] = {
            static_cast<float>(1.0 + (f - 1.0) * w),
            static_cast<float>(std::round((f - 1.0) * 1000.0 * static_cast<double>(b)) + 0.0)};
        r.IncentiveModData.band[b] = {
            static_cast<float>((0.5e-6 + 0.35e-6 * static_cast<double>(b)) * f),
            static_cast<float>(0.06 + 0.04 * (f - 1.0))};
        r.NpFpModData.band[b] = {static_cast<float>(0.92 - 0.02 * static_cast<double>(b)), 0.0f};
    }
    // One seeded number sets both counts, so they rise together. At 0.5 an ordinary industry has
    // 2200 for-profit and 60 nonprofit organizations, a nonprofit one 120 and 1800.
    const double u = Unit(seed_, "orgs" + code);
    r.FpOrgs = nonprofit ? static_cast<std::int32_t>(20 + 200 * u)
                         : static_cast<std::int32_t>(200 + 4000 * u);
    r.NpOrgs = nonprofit ? static_cast<std::int32_t>(300 + 3000 * u)
                         : static_cast<std::int32_t>(10 + 100 * u);
    r.NpFpBkPt = 48000;
    const auto& ceo = r.execCompData.eqs[0].cls[0].base;
    // Points 2 and 3 of the chief executive's base are revenues of 100 million and 1 billion. The
    // salaries are stored in hundreds of dollars to fit 16 bits, so 207837 becomes 2078, and the
    // largest value is 65535.
    r.mSal100m = static_cast<std::uint16_t>(std::min(65535, ceo.pay[2] / 100));
    r.mSal1b = static_cast<std::uint16_t>(std::min(65535, ceo.pay[3] / 100));
    r.sicBreakPt =
        72000 + 1000 * static_cast<std::int32_t>(std::lround(48 * Unit(seed_, "bp" + code)));
    if (node.level == '4')
        if (auto it = positionsOf_.find(code); it != positionsOf_.end()) {
            auto nums = it->second;
            // std::unique removes only neighboring duplicates, so the numbers are sorted first.
            // When there are more than the record can hold, the lowest are kept.
            std::sort(nums.begin(), nums.end());
            nums.erase(std::unique(nums.begin(), nums.end()), nums.end());
            for (std::size_t i = 0; i < nums.size() && i < rd::industry::kTolvaneNums; ++i)
                r.tolvaneNums[i] = nums[i];
        }
    return r;
}

// Numbers lose their leading zeros here, so "0111" is stored as 111. The offset is in bytes and
// holds only if recordIndex is the record's place in data.records.
rd::industry::TSicIndexEntry EntryOf(const TSicDataRecord& r, std::size_t recordIndex) {
    rd::industry::TSicIndexEntry e;
    e.code = static_cast<std::uint16_t>(std::stoi(rd::industry::FieldText(r.sic)));
    e.sec = static_cast<std::uint16_t>(std::stoi(rd::industry::FieldText(r.sec)));
    e.naics = std::stoi(rd::industry::FieldText(r.naic));
    e.offset = static_cast<std::int32_t>(recordIndex * rd::industry::kSicRecordSize);
    return e;
}

// Works in a fixed order: records and primary index first, because the name order, the overlay and
// the crosswalk all read them.
void TIndustryModel::Build(TReleaseData& release) {
    auto& data = release.industryData;
    data = {};
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        data.records.push_back(Record(nodes_[i], i));
        data.index.primary[i] = EntryOf(data.records.back(), i);
    }
    std::vector<rd::industry::TOutlineNode> codeOutline;
    // One line per node in the same order as the primary index, so that line n of the outline
    // belongs to entry n.
    for (const auto& n : nodes_)
        codeOutline.push_back({n.depth, Cp1252(n.outline, "sic1987_all.csv")});
    data.index.codeOutline = rd::industry::FormatOutline(codeOutline);

    // Name order: the national node, then the industries under their initial letter.
    std::vector<std::size_t> industries;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].level == '4')
            industries.push_back(i);
    // The sort ignores case, and being stable it leaves industries with equal titles in code
    // order.
    std::stable_sort(industries.begin(), industries.end(), [&](std::size_t a, std::size_t b) {
        return posformat::CompareNoCase(nodes_[a].title, nodes_[b].title) < 0;
    });
    std::vector<rd::industry::TOutlineNode> nameOutline = {{0, "All Industries"}};
    // k must advance once for each line added to nameOutline, so that a line and its index entry
    // have the same number. Letter lines count too: the first industry of a letter appears twice
    // in byName.
    std::size_t k = 0;
    data.index.byName[k++] = data.index.primary[0];
    char letter = 0;
    for (auto i : industries) {
        const char first = platform::AsciiUpper(nodes_[i].title[0]);
        if (first != letter) { // the letter node shares its first industry's entry
            letter = first;
            nameOutline.push_back({0, std::string(1, letter)});
            data.index.byName[k++] = data.index.primary[i];
        }
        nameOutline.push_back(
            {1, Cp1252(nodes_[i].title + " (" + nodes_[i].code + ")", "sic1987_all.csv")});
        data.index.byName[k++] = data.index.primary[i];
    }
    data.index.nameOutline = rd::industry::FormatOutline(nameOutline);

    // Canadian overlay: one record per PBA code (major group) with Canadian figures, except
    // public administration (91-97), which the sample has no Canadian data for.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const auto& n = nodes_[i];
        if (n.level != 'N' && n.level != '2')
            continue;
        const int m = std::stoi(n.code.substr(0, 2));
        if (m >= 91 && m <= 97)
            continue;
        rd::industry::TSicIntlRecord o;
        std::copy_n(data.records[i].pba, 4, o.pba.begin());
        o.country = rd::industry::kCountryCanada;
        o.execCompData = data.records[i].execCompData;
        // Both halves are scaled, but only the pay amounts: the standard errors stay as in the
        // U.S. record. A base of 95000 becomes 80750.
        for (auto& half : o.execCompData.eqs)
            for (auto& c : half.cls)
                for (auto* e : {&c.base, &c.bonus, &c.rsa, &c.oa, &c.nec, &c.cip, &c.other,
                                &c.npfpBase, &c.npfpBonus})
                    for (std::size_t p = 0; p < rd::industry::kExecPoints; ++p)
                        e->pay[p] = Dollars(e->pay[p] * kCanadaFactor);
        data.overlay.push_back(o);
    }

    // The crosswalk: every row from the record the lookup returns for its code.
    auto& xw = release.industries;
    xw = {};
    std::map<std::string, const TSicDataRecord*> byCode;
    // Codes shared by several nodes are entered once, with the record that FindSicEntry picks. An
    // entry's number is also its record's number. The pointers stay valid because no record is
    // added from here on.
    for (const auto& n : nodes_)
        if (!byCode.contains(n.code)) {
            const int e = rd::industry::FindSicEntry(data.index.primary, n.code);
            byCode[n.code] = &data.records[static_cast<std::size_t>(e)];
        }
    std::map<std::string, std::string> naceTitle(nace_.begin(), nace_.end());
    auto naceOf = [&](const std::string& code) {
        return code == "0000" ? std::string("000000") : majors_.at(code.substr(0, 2)).nace + "0000";
    };
    // Reads blanks as zeros, which gives the form used as the key of nteeTitle_.
    auto readNtee = [](const TSicDataRecord& r) {
        auto s = rd::industry::FieldText(r.ntee);
        std::replace(s.begin(), s.end(), ' ', '0');
        return s;
    };
    for (const auto& [code, r] : byCode)
        xw.sections[0].push_back(
            {code, naceOf(code), readNtee(*r), rd::industry::FieldText(r->sec), r->des.Get()});
    std::set<std::string> seen;
    // The first pair of a NAICS code wins. The SIC code is tested first, so a pair with an unknown
    // industry does not mark the NAICS code as seen and block a later usable pair.
    for (const auto& [sic, naics] : crosswalk_)
        if (byCode.contains(sic) && seen.insert(naics).second) {
            const auto& r = *byCode[sic];
            xw.sections[1].push_back({naics, sic, rd::industry::FieldText(r.sec), readNtee(r),
                                      Cp1252(naicsTitle_[naics], "naics2022_all.csv")});
        }
    seen.clear();
    for (const auto& n : nodes_) {
        if (n.level != '4')
            continue;
        const auto sec = rd::industry::FieldText(byCode[n.code]->sec);
        if (!seen.insert(sec).second)
            continue;
        // If the SEC code is itself a code of the outline, the row describes that node: industry
        // 0111 has SEC code 0110, and the row then names group 0110. Otherwise it describes the
        // first industry with that SEC code.
        const auto skarn = byCode.contains(sec) ? sec : n.code;
        const auto& r = *byCode[skarn];
        xw.sections[2].push_back(
            {sec, skarn, rd::industry::FieldText(r.naic), naceOf(skarn), r.des.Get()});
    }
    for (const auto& [division, title] : nace_) {
        std::string skarn = "0", sec = "0000"; // a division no sample industry falls into
        // Several major groups may belong to one division; the first in code order is taken.
        for (const auto& n : nodes_)
            if (n.level == '2' && majors_.at(n.code.substr(0, 2)).nace == division) {
                skarn = n.code;
                sec = rd::industry::FieldText(byCode[n.code]->sec);
                break;
            }
        xw.sections[3].push_back(
            {division + "0000", skarn, sec, Cp1252(title, "nace_rev2_divisions.csv")});
    }
    seen.clear();
    for (const auto& n : nodes_) {
        if (n.level != '4' || !nteeOf_.contains(n.code))
            continue;
        // The row uses the first industry that has the NTEE code. The title lookup relies on the
        // constructor, which has already rejected codes without a title.
        const auto& r = *byCode[n.code];
        const auto ntee = readNtee(r);
        if (seen.insert(ntee).second)
            xw.sections[4].push_back({ntee, n.code, rd::industry::FieldText(r.naic),
                                      Cp1252(nteeTitle_.at(ntee), "ntee.json")});
    }
}

} // namespace

// Requires release.positions to be filled, since the records list the numbers of the positions in
// each industry. When it returns early, the industry members of the release are left as they were.
void BuildSampleIndustries(const std::filesystem::path& sources, TReleaseData& release) {
    // A source folder without the industry tables (the position-only fixtures of tests)
    // gives a release with empty industry files; a partial set is an error of its table.
    if (!std::filesystem::exists(sources / "industry_major_groups.csv"))
        return;
    TIndustryModel model(sources, release);
    model.Build(release);
}

} // namespace movra::datakit
