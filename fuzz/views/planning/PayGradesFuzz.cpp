// ZuPayGrades.dat: any bytes read to tables (and, when damaged, the line and what is wrong);
// the tables of a sound file are written and read back unchanged.
#include "views/planning/TPayGrades.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace pl = movra::views::planning;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pl::TPayGradesRead read = pl::ReadPayGradesText(text);
    if (read.errorLine < 0 || (read.errorLine == 0) != read.error.empty())
        std::abort();
    if (read.errorLine > 0)
        return 0;
    const pl::TPayGradesRead again = pl::ReadPayGradesText(pl::PayGradesText(read.tables));
    if (again.errorLine != 0 || again.tables.size() != read.tables.size())
        std::abort();
    for (std::size_t i = 0; i < read.tables.size(); ++i)
        if (again.tables[i].title != read.tables[i].title ||
            !(again.tables[i].grades == read.tables[i].grades))
            std::abort();
    return 0;
}
