/*
 * Pairs each of the three industry files with an encoder and a CSV dumper. An encoder takes one
 * member of the release's industryData and returns its bytes; a dumper decodes bytes and needs no
 * release. The records file and the overlay share the compensation columns, whose header and row
 * are built by two separate functions. These must walk halves, classes, curves and points in the
 * same order, or the columns shift without any error.
 */
#include "IndustryKinds.h"

#include "Csv.h"
#include "base/TextEncoding.h"

#include <fmt/format.h>
#include <ostream>

namespace movra::datakit {
namespace {

namespace rd = movra::refdata;

// ExecRow lists its curve pointers in this same order; a name added or moved here needs the same
// change there.
constexpr const char* kCurveNames[] = {"base", "bonus", "rsa",      "oa",       "nec",
                                       "cip",  "other", "npfpBase", "npfpBonus"};

std::string Text(const std::string& cp1252) {
    return CsvField(base::Cp1252ToUtf8(cp1252));
}

// Taking the array by reference keeps its declared length N in the type, which a pointer parameter
// would lose.
template <std::size_t N> std::string Chars(const char (&field)[N]) {
    return Text(rd::industry::FieldText(field));
}

// Each byte gives two digits, the leading zero kept (10 becomes "0A"), so the text is twice as
// long as the field.
std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (auto b : bytes)
        out += fmt::format("{:02X}", b);
    return out;
}

// Columns cur.c1.base.0 .. 1985.c6.npfpBonus.5 and the standard errors, then hiLoFac.
std::string ExecHeader() {
    // Gives 2 halves x 6 classes x (9 curves x 6 points + 1 error) = 660 columns, and hiLoFac
    // makes 661. The text begins with a comma because callers append it to columns of their own.
    std::string h;
    for (const char* half : {"cur", "1985"})
        for (int c = 1; c <= 6; ++c) {
            // The bound 6 has to equal kExecPoints, which ends the matching loop in ExecRow.
            for (const char* curve : kCurveNames)
                for (int p = 0; p < 6; ++p)
                    h += fmt::format(",{}.c{}.{}.{}", half, c, curve, p);
            h += fmt::format(",{}.c{}.stdErr", half, c);
        }
    return h + ",hiLoFac";
}

std::string ExecRow(const rd::industry::TExecCompData& d) {
    std::string out;
    for (const auto& half : d.eqs)
        for (const auto& c : half.cls) {
            // The list holds pointers so that no curve is copied, and its order is that of
            // kCurveNames.
            for (const auto* e : {&c.base, &c.bonus, &c.rsa, &c.oa, &c.nec, &c.cip, &c.other,
                                  &c.npfpBase, &c.npfpBonus})
                for (std::size_t p = 0; p < rd::industry::kExecPoints; ++p)
                    out += fmt::format(",{}", +e->pay[p]);
            // The unary plus hands the formatter a value instead of a reference to the record's
            // field.
            out += fmt::format(",{}", +c.stdErr);
        }
    return out + "," + Hex(d.hiLoFac);
}

// The header in DumpRecords names three coef and intr pairs per model, so a model must have
// exactly three bands.
std::string Bands(const rd::industry::TSicModDataEquas& m) {
    std::string out;
    for (const auto& b : m.band)
        out += fmt::format(",{},{}", +b.coef, +b.intr);
    return out;
}

void DumpRecords(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "offset,sic,pba,naic,sec,ntee,typ,desLen,des,mpsms";
    for (const char* m : {"sicModData", "IncentiveModData", "NpFpModData"})
        for (int b = 1; b <= 3; ++b)
            out << fmt::format(",{}.{}.coef,{}.{}.intr", m, b, m, b);
    out << ",FpOrgs,NpOrgs,NpFpBkPt,mSal100m,mSal1b,sicBreakPt,tolvaneNums" << ExecHeader() << '\n';
    std::size_t offset = 0;
    for (const auto& r : rd::industry::DecodeSicRecordFile(bytes)) {
        std::string nums;
        // Zero entries are left out, so 0, 12, 0, 7 prints as "12;7" and the slot a number came
        // from is not shown.
        for (std::size_t i = 0; i < rd::industry::kTolvaneNums; ++i)
            if (r.tolvaneNums[i] != 0) {
                if (!nums.empty())
                    nums += ';';
                nums += std::to_string(r.tolvaneNums[i]);
            }
        out << fmt::format("{},{},{},{},{},{},{},{},{},{}", offset, Chars(r.sic), Chars(r.pba),
                           Chars(r.naic), Chars(r.sec), Chars(r.ntee), Text(std::string(1, r.typ)),
                           r.des.len, Text(r.des.Get()), Hex(r.mpsms))
            << Bands(r.sicModData) << Bands(r.IncentiveModData) << Bands(r.NpFpModData)
            << fmt::format(",{},{},{},{},{},{},{}", +r.FpOrgs, +r.NpOrgs, +r.NpFpBkPt, +r.mSal100m,
                           +r.mSal1b, +r.sicBreakPt, nums)
            << ExecRow(r.execCompData) << '\n';
        // The offset is counted, not read from the file: the first record shows 0, the second
        // 3726.
        offset += rd::industry::kSicRecordSize;
    }
}

void DumpIndex(std::span<const std::uint8_t> bytes, std::ostream& out) {
    const auto file = rd::industry::DecodeSicIndexFile(bytes);
    out << "table,entry,code,sec,naics,spare,offset,depth,node\n";
    // Joins a table and its outline by position: entry i and node i share a row. Every row has
    // nine columns, whichever side is absent.
    auto table = [&](const char* name, const rd::industry::TSicIndexTable& t,
                     const std::string& outline) {
        const auto nodes = rd::industry::ParseOutline(outline);
        // Runs to the longer of the two lists, so a surplus on either side still shows up in the
        // dump.
        for (std::size_t i = 0; i < t.size() || i < nodes.size(); ++i) {
            // An offset of -1 marks an unused entry. Such an entry is skipped only when no outline
            // node shares its position.
            const bool used = i < t.size() && t[i].offset != -1;
            const bool node = i < nodes.size();
            if (!used && !node)
                continue;
            out << name << ',' << i;
            if (i < t.size())
                out << fmt::format(",{:04},{:04},{:06},{},{}", t[i].code, t[i].sec, t[i].naics,
                                   Hex(t[i].spare), t[i].offset);
            else
                out << ",,,,,";
            if (node)
                out << ',' << nodes[i].depth << ',' << Text(nodes[i].text);
            else
                out << ",,";
            out << '\n';
        }
    };
    table("code", file.primary, file.codeOutline);
    table("name", file.byName, file.nameOutline);
    table("spare", file.spare, "");
}

void DumpOverlay(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "pba,country" << ExecHeader() << '\n';
    // The code is taken by its fixed length, without looking for a terminator, and int{} makes the
    // country print as a number even if its type is one byte wide.
    for (const auto& r : rd::industry::DecodeSicIntlFile(bytes))
        out << Text(std::string(r.pba.data(), r.pba.size())) << ',' << int{r.country}
            << ExecRow(r.execCompData) << '\n';
}

} // namespace

// FileKinds() appends these entries in this order, which is therefore also the order in which
// WriteRelease writes them.
std::vector<TFileKind> IndustryFileKinds() {
    return {
        {rd::industry::kSicRecordFileName,
         [](const TReleaseData& r) {
             return rd::industry::EncodeSicRecordFile(r.industryData.records);
         },
         DumpRecords},
        {rd::industry::kSicIndexFileName,
         [](const TReleaseData& r) {
             return rd::industry::EncodeSicIndexFile(r.industryData.index);
         },
         DumpIndex},
        {rd::industry::kSicIntlFileName,
         [](const TReleaseData& r) {
             return rd::industry::EncodeSicIntlFile(r.industryData.overlay);
         },
         DumpOverlay},
    };
}

} // namespace movra::datakit
