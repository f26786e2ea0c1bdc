/*
 * Turns the job title remap of a release into file bytes and back into CSV text, and fills it from
 * a source table. The build step checks each row against release.positions, so the positions must
 * be loaded first.
 */
#include "RemapKind.h"

#include "Csv.h"
#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "engine/JobRemapFile.h"

#include <ostream>
#include <set>
#include <stdexcept>

namespace movra::datakit {

std::vector<TFileKind> RemapFileKinds() {
    return {
        {engine::kJobRemapFileName,
         [](const TReleaseData& r) { return engine::EncodeJobRemap(r.jobRemap); },
         [](std::span<const std::uint8_t> bytes, std::ostream& out) {
             out << "old_title,new_title\n";
             for (const auto& e : engine::ParseJobRemap(bytes))
                 out << CsvField(e.oldTitle) << ',' << CsvField(e.newTitle) << '\n';
         }},
    };
}

void BuildSampleJobRemap(const std::filesystem::path& sources, TReleaseData& release) {
    release.jobRemap.clear();
    // A source folder without the table (the position-only fixtures of tests) gives an empty
    // remap file.
    if (!std::filesystem::exists(sources / "job_remap.csv"))
        return;
    const auto table = TCsvTable::Load(sources / "job_remap.csv");
    std::set<std::string> titles;
    // Position titles are held in Windows-1252, so they are brought to UTF-8 before capitals are
    // taken; both sides of the comparison then ignore case.
    for (const auto& p : release.positions.records)
        titles.insert(base::UpperCaseText(base::Cp1252ToUtf8(p.title)));
    for (std::size_t row = 0; row < table.Rows(); ++row) {
        engine::TRemapEntry e{table.At(row, "old_title"), table.At(row, "new_title")};
        const auto where = table.Name() + " row " + std::to_string(row + 2) + ": ";
        if (!titles.contains(base::UpperCaseText(e.newTitle)))
            throw std::runtime_error(where + "new title \"" + e.newTitle +
                                     "\" is not a position of the release");
        // With both checks no new title is also an old one, so a single lookup is enough and
        // entries never chain.
        if (titles.contains(base::UpperCaseText(e.oldTitle)))
            throw std::runtime_error(where + "old title \"" + e.oldTitle +
                                     "\" is still a position of the release");
        release.jobRemap.push_back(std::move(e));
    }
}

} // namespace movra::datakit
