// The planning sheet's CSV import: any bytes give a header or none, at most `room` records
// whose texts fit their fields and carry no control characters.
#include "views/planning/TSalPlanSheet.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace pl = movra::views::planning;
    static const pl::TPayGrades grades;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int room = size > 0 ? data[0] % 8 : 0;
    const auto match = [](const std::string& t) -> std::optional<std::string> {
        return t.size() % 2 ? std::optional<std::string>(t) : std::nullopt;
    };
    const pl::TPlanCsv csv = pl::ReadPlanCsv(text, room, 43160, grades, match);
    if (static_cast<int>(csv.records.size()) > room || (!csv.headerOk && !csv.records.empty()))
        std::abort();
    for (const auto& r : csv.records) {
        if (r.EmpName.size() > 50 || r.TolvaneTitle.size() > 70 || r.PayGrade.size() > 2)
            std::abort();
        for (char c : r.EmpName + r.TolvaneTitle + r.PayGrade)
            if (static_cast<unsigned char>(c) < 32)
                std::abort();
        if (r.EmpName.empty() && r.TolvaneTitle.empty())
            std::abort();
    }
    return 0;
}
