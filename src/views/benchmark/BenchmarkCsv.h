#pragma once
// The text side of the Benchmark List's CSV import, without the position database: the file's
// bytes as Windows-1252 text, its records and fields, the header's title and salary columns and
// the salary of a row. TBenchmarkView::ImportCsv looks the titles up and enters the rows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::views::benchmark {

// The file's text as Windows-1252: UTF-8 (a byte-order mark dropped) converted, characters
// without a Windows-1252 byte becoming "?"; bytes that are not UTF-8 taken as Windows-1252.
std::string CsvTextAsCp1252(std::string_view bytes);

// One record of the file and the line it begins on (1-based).
struct TCsvRecord {
    std::string text;
    int line = 0;
};
// The records of a text: split at line breaks (CR LF, LF or CR) outside double quotes, so a
// quoted field may hold a line break. A quote left open runs to the end of the text.
std::vector<TCsvRecord> SplitCsvRecords(std::string_view text);

// The fields of a record: split at commas outside double quotes, each trimmed of blanks and
// tabs, its quotes removed ("" inside quotes stands for one ").
std::vector<std::string> SplitCsvFields(std::string_view record);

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
