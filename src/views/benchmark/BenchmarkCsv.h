#pragma once
// The text side of the Benchmark List's CSV import, without the position database: the file's
// bytes as Windows-1252 text, its records and fields, the header's title and salary columns and
// the salary of a row. TBenchmarkView::ImportCsv looks the titles up and enters the rows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::views::benchmark {

// The file's text as Windows-1252: UTF-8 (a byte-order mark dropped) converted, characters
// without a Windows-1252 byte becoming "?"; bytes that are not UTF-8 taken as Windows-1252.
std::string CsvTextAsCp1252(std::string_view bytes);
// The same text without a copy where none is needed: plain ASCII (after a byte-order mark) is
// its own Windows-1252 text and is viewed in `bytes`; anything else is converted into
// `storage` and viewed there.
std::string_view CsvTextView(std::string_view bytes, std::string& storage);

// One record of the file and the line it begins on (1-based).
struct TCsvRecord {
    std::string text;
    int line = 0;
};
// The records of a text: split at line breaks (CR LF, LF or CR) outside double quotes, so a
// quoted field may hold a line break. A quote left open runs to the end of the text.
std::vector<TCsvRecord> SplitCsvRecords(std::string_view text);

// A record read in place by TCsvRecordScanner: its text (a view into the scanned text), the
// line it begins on, and where its first fields lie, found on the same pass.
struct TCsvRecordView {
    std::string_view text;
    int line = 0;
    // Field `col` as SplitCsvFields(text) gives it (see CsvFieldAt); nullopt when the record
    // has fewer fields. Viewed in `text` or, for a field with quotes inside, in `buffer`.
    std::optional<std::string_view> Field(std::size_t col, std::string& buffer) const;

    struct TSpan {
        std::size_t begin = 0, end = 0; // in text, the quotes and blanks included
        std::size_t quotes = 0;
    };
    static constexpr std::size_t kSpans = 8;
    TSpan spans[kSpans];
    std::size_t fields = 0; // the fields of the record, up to kSpans + 1 (more than kSpans)
    bool nul = false;       // the record holds a NUL byte
};

// The same records as SplitCsvRecords, read one at a time in place for a whole list's import.
class TCsvRecordScanner {
public:
    explicit TCsvRecordScanner(std::string_view text) : text_(text) {}
    // The next record; false after the last. `record.text` is valid while the text is.
    bool Next(TCsvRecordView& record);

private:
    // The stops (quotes, commas, line breaks, NUL) of the 64 bytes from `base`.
    std::uint64_t StopsAt(std::size_t base) const;

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    // The stops not yet passed of the bytes [chunk_, chunkEnd_), one bit a byte.
    std::size_t chunk_ = 0, chunkEnd_ = 0;
    std::uint64_t stops_ = 0;
};

// The fields of a record: split at commas outside double quotes, each trimmed of blanks and
// tabs, its quotes removed ("" inside quotes stands for one ").
std::vector<std::string> SplitCsvFields(std::string_view record);
// Field `col` (0-based) of a record as SplitCsvFields gives it, without building the others;
// nullopt when the record has fewer fields. A field without quotes is viewed in `record`; one
// with quotes is unquoted into `buffer` and viewed there (valid until `buffer` changes).
std::optional<std::string_view> CsvFieldAt(std::string_view record, std::size_t col,
                                           std::string& buffer);

// The columns of a header (0-based; -1 for none): the title column is the field containing
// "POSITION" (the last such), else the first containing "JOB", else the first containing
// "TITLE"; the salary column the field containing "SALARY" (the last such), else the first
// containing "INCOME". Fields are compared in capitals.
struct TCsvHeader {
    int titleCol = -1;
    int salaryCol = -1;
};
TCsvHeader DetectCsvHeader(const std::vector<std::string>& fields);

// A row's salary: the text reduced to its digits, "-" and "."; nullopt for an empty result.
// `valid` is false for a text that is not one number, a negative one or one above
// kMaxImportedSalary (the row is then imported without its salary and listed).
inline constexpr double kMaxImportedSalary = 100000000.0;
struct TCsvSalary {
    double value = 0;
    bool valid = true;
};
std::optional<TCsvSalary> ParseCsvSalary(std::string_view text);

} // namespace movra::views::benchmark
