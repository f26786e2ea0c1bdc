// The import's in-place reading of a CSV file against the splitting functions: for any bytes,
// the text viewed is the converted text, the scanner gives the same records, lines and fields
// (read from its spans and alone), and a salary read is the one strtod reads from the same
// digits.
#include "views/benchmark/BenchmarkCsv.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace bm = movra::views::benchmark;

// The salary rule read by strtod alone.
std::optional<bm::TCsvSalary> StrtodSalary(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            kept += c;
    if (kept.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(kept.c_str(), &end);
    bm::TCsvSalary s;
    if (end != kept.c_str() + kept.size() || !std::isfinite(v) || v < 0 ||
        v > bm::kMaxImportedSalary) {
        s.valid = false;
        return s;
    }
    s.value = v;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string storage;
    const std::string_view text = bm::CsvTextView(bytes, storage);
    if (text != bm::CsvTextAsCp1252(bytes))
        std::abort();
    const auto want = bm::SplitCsvRecords(text);
    bm::TCsvRecordScanner scan(text);
    bm::TCsvRecordView rec;
    std::string buffer;
    std::size_t records = 0;
    for (const bm::TCsvRecord& w : want) {
        if (!scan.Next(rec) || rec.text != w.text || rec.line != w.line ||
            rec.nul != (w.text.find('\0') != std::string::npos))
            std::abort();
        if (++records > 500)
            return 0;
        const auto fields = bm::SplitCsvFields(w.text);
        for (std::size_t col = 0; col <= fields.size() && col < 40; ++col) {
            const auto got = rec.Field(col, buffer);
            if (got.has_value() != (col < fields.size()) || (got && *got != fields[col]))
                std::abort();
            const auto alone = bm::CsvFieldAt(w.text, col, buffer);
            if (alone.has_value() != (col < fields.size()) || (alone && *alone != fields[col]))
                std::abort();
            if (col < fields.size()) {
                const auto s = bm::ParseCsvSalary(fields[col]);
                const auto r = StrtodSalary(fields[col]);
                if (s.has_value() != r.has_value() ||
                    (s && (s->valid != r->valid || s->value != r->value)))
                    std::abort();
            }
        }
    }
    if (scan.Next(rec))
        std::abort();
    return 0;
}
