/*
 * Turns a filled level view into an export table by reusing the experience export and replacing
 * its size value and row labels.
 */
#include "views/levels/LevelsExport.h"

#include "base/TextEncoding.h"
#include "views/experience/TableExport.h"

namespace movra::views::levels {

base::TExportTable ExportTable(TSalByLevelView& v) {
    base::TExportTable t = experience::ExportTable(v);
    const auto& org = v.Run().Profile();
    // Bound by reference, so the new size text lands in t itself.
    for (auto& [caption, value] : t.profileLines)
        if (caption == "Size")
            value = movra::base::Cp1252ToUtf8(base::ViewNumber(org.Size(true), 0) + " (" +
                                              org.SizeString() + ")");
    t.rowLabels.clear();
    for (int r = 1; r <= v.Table().DataRows(); ++r)
        t.rowLabels.push_back(v.RowLabel(r));
    return t;
}

} // namespace movra::views::levels
