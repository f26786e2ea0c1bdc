// The text rules of the Benchmark List's CSV import: any bytes become Windows-1252 text whose
// records and fields split without fault; a record's fields written back as CSV fields split
// to the same fields; the header's columns lie among the fields; a salary read is a valid
// amount or marked invalid.
#include "base/TextHelpers.h"
#include "views/benchmark/BenchmarkCsv.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace bm = movra::views::benchmark;
    const std::string text =
        bm::CsvTextAsCp1252(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text.size() > size)
        std::abort();
    int records = 0;
    for (const bm::TCsvRecord& rec : bm::SplitCsvRecords(text)) {
        if (++records > 2000)
            break;
        const auto fields = bm::SplitCsvFields(rec.text);
        const bm::TCsvHeader h = bm::DetectCsvHeader(fields);
        if (h.titleCol >= static_cast<int>(fields.size()) ||
            h.salaryCol >= static_cast<int>(fields.size()))
            std::abort();
        std::string joined;
        for (std::size_t i = 0; i < fields.size(); ++i)
            joined += (i ? "," : "") + movra::base::CsvField(fields[i]);
        const auto back = bm::SplitCsvFields(joined);
        // Blanks and tabs at a field's edges are trimmed, inside quotes too.
        bool edges = false;
        for (const auto& f : fields)
            edges = edges || (!f.empty() && (f.front() == ' ' || f.front() == '\t' ||
                                             f.back() == ' ' || f.back() == '\t'));
        if (!edges && back != fields)
            std::abort();
        for (const auto& f : fields)
            if (const auto s = bm::ParseCsvSalary(f))
                if (s->valid &&
                    (!std::isfinite(s->value) || s->value < 0 || s->value > bm::kMaxImportedSalary))
                    std::abort();
    }
    return 0;
}
