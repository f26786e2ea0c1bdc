/*
 * Writes one outline, release.peltOutline, as two files, dumps either of them as CSV, and builds
 * the sample outline from SOC tables. BuildSamplePeltOutline must run before the writers, which
 * only encode what the vector holds. It collects the broad groups in code order and numbers them
 * from 200, putting major and minor headings in front of them at depths 0 and 1.
 */
#include "PeltKinds.h"

#include "Csv.h"
#include "base/TextEncoding.h"
#include "posformat/PeltOutline.h"

#include <fmt/format.h>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>

namespace movra::datakit {
namespace {

namespace pf = movra::posformat;

// A title that cannot be converted exactly stops the build, so no character is silently replaced
// in the outline.
std::string Cp1252(const std::string& utf8) {
    const auto text = base::Utf8ToCp1252Exact(utf8);
    if (!text)
        throw std::runtime_error("soc2018_all.csv: a title is not Windows-1252 text: " + utf8);
    return *text;
}

std::string Text(const std::string& bytes) {
    return CsvField(base::Cp1252ToUtf8(bytes));
}

// The dump reads the outline's own file and the index beside it.
void DumpOutline(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "node,depth,text\n";
    // DecodeDotFiles wants both files, but a dumper is handed the bytes of one. An index of the
    // right size filled with '0' characters takes the other's place; its digits are not among the
    // printed columns.
    std::vector<std::uint8_t> index(pf::kDotIndexSize, '0');
    std::size_t k = 0;
    for (const auto& n : pf::DecodeDotFiles(bytes, index))
        out << fmt::format("{},{},{}\n", k++, n.depth, Text(n.text));
}

void DumpIndex(std::span<const std::uint8_t> bytes, std::ostream& out) {
    // The loop below reads at computed positions without checking the span, so the size must be
    // settled first.
    if (bytes.size() != pf::kDotIndexSize)
        throw codec::EFormatError(fmt::format("{}: {} bytes where {} are expected",
                                              pf::kDotIndexFileName, bytes.size(),
                                              pf::kDotIndexSize));
    out << "entry,digits\n";
    // Entries follow one another without separators: entry k is the kDotDigits characters starting
    // at k * kDotDigits.
    for (std::size_t k = 0; k < pf::kDotIndexEntries; ++k)
        out << fmt::format(
            "{},{}\n", k,
            CsvField(std::string(reinterpret_cast<const char*>(bytes.data()) + k * pf::kDotDigits,
                                 pf::kDotDigits)));
}

} // namespace

std::vector<TFileKind> PeltFileKinds() {
    return {
        {pf::kDotOutlineFileName,
         [](const TReleaseData& r) { return pf::EncodeDotOutline(r.peltOutline); }, DumpOutline},
        {pf::kDotIndexFileName,
         [](const TReleaseData& r) { return pf::EncodeDotIndex(r.peltOutline); }, DumpIndex},
    };
}

void BuildSamplePeltOutline(const std::filesystem::path& sources, TReleaseData& release) {
    // Cleared before the early return, so a missing table leaves an empty outline even if the
    // release already held one.
    release.peltOutline.clear();
    if (!std::filesystem::exists(sources / "soc2018_all.csv"))
        return;
    const auto all = TCsvTable::Load(sources / "soc2018_all.csv");
    const auto detailed = TCsvTable::Load(sources / "soc2018_6digit.csv");
    // The Pelt group digits as the position model gives them: 200 + the place of the broad
    // group among the broad groups of the detailed occupations, in code order.
    std::map<std::string, std::string> broadOf, title;
    // Titles are kept for rows of every level, since headings need them too; only detailed
    // occupations are mapped to a broad group.
    for (std::size_t i = 0; i < all.Rows(); ++i) {
        title[all.At(i, "code")] = all.At(i, "title");
        if (all.At(i, "Hierarchical_structure") == "Detailed")
            broadOf[all.At(i, "code")] = all.At(i, "soc5d");
    }
    std::map<std::string, std::string> firstTitle; // a broad group's first occupation
    // The set drops duplicates and sorts by code, and the numbering below follows that order. One
    // more broad group in the table therefore shifts the number of each group after it.
    std::set<std::string> broads;
    for (std::size_t i = 0; i < detailed.Rows(); ++i) {
        const auto& code = detailed.At(i, "soc2018_code");
        // A code absent from the full table gets its broad group by replacing the last digit:
        // "11-1011" becomes "11-1010".
        const auto broad = broadOf.contains(code) ? broadOf[code] : code.substr(0, 6) + "0";
        broads.insert(broad);
        // emplace keeps the first title seen for a group; it serves as the name when the full
        // table has no title for the broad code.
        firstTitle.emplace(broad, detailed.At(i, "soc2018_title"));
    }
    auto& nodes = release.peltOutline;
    nodes.push_back({0, "189 Executives", "189"});
    std::string major, minor;
    int group = 200;
    for (const auto& b : broads) {
        // For "11-1010" the major code is "11-0000" and the minor code "11-1000". Equal prefixes
        // are adjacent in the sorted set, so comparing with the previous group is enough to emit
        // each heading once.
        const std::string m = b.substr(0, 2) + "-0000";
        const std::string n = b.substr(0, 4) + "000";
        if (m != major) {
            major = m;
            minor.clear();
            nodes.push_back({0, Cp1252(title.contains(m) ? title[m] : m), "???"});
        }
        if (n != minor) {
            minor = n;
            nodes.push_back({1, Cp1252(title.contains(n) ? title[n] : n), "???"});
        }
        const std::string name = title.contains(b) ? title[b] : firstTitle[b];
        nodes.push_back({2, fmt::format("{} {}", group, Cp1252(name)), fmt::format("{}", group)});
        ++group;
    }
    // Headings count towards the limit as well as groups, because each node takes one index entry.
    if (nodes.size() > pf::kDotIndexEntries)
        throw std::runtime_error(fmt::format("the Pelt outline has {} nodes; {} fit the index",
                                             nodes.size(), pf::kDotIndexEntries));
}

} // namespace movra::datakit
