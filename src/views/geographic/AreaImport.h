#pragma once
// The CSV files the Geographic List imports: a header line naming the columns CITY, STATE,
// ZIP, COUNTRY and SALARY (or INCOME), then one area a line. This part only reads the text;
// TAreaTableView::ImportCsv finds the areas and enters them.
//
// The header is the first line that is not empty, in capitals, split at the commas outside
// double quotes: a column whose name contains "CITY", "STATE", "ZIP" or "COUNTRY" is that
// column (a later match wins); the salary column contains "SALARY" (a later match wins), else
// the first containing "INCOME". A city or a ZIP column is required. Lines are split the same
// way, each field trimmed and its quotes removed ("" inside quotes is one quote). Text that is
// not UTF-8 is read as Windows-1252; fields come out in Windows-1252, as the areas hold names.

#include "refdata/areas/ZipData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::views::geographic {

inline constexpr const char* kImportHeaderText =
    "The CSV file selected does not contain valid header information.\r\rPlease label the "
    "relevant columns in the CSV file with these labels: CITY, STATE, ZIP CODE or ZIP, COUNTRY, "
    "SALARY.  The first row with text must be the row with one or more of these labels. \r\rIf "
    "a zip code is present, city and state are not required, and vice versa.  City and state "
    "may be in the same column if separated by a comma and surrounded by quotation marks.  "
    "Country is only required for cities not in the U.S. and Canada.  Salary is optional.";
inline constexpr const char* kImportNoneFoundText =
    "The CSV file selected does not contain any areas that can be found in the Quintrel's "
    "database.";
inline constexpr const char* kImportViewNotFoundText =
    "Not all areas in the CSV file could be identified. Would you like to view these areas?";
inline constexpr const char* kImportCapacityText =
    "The maximum number of rows of data has been exceeded.";
inline constexpr const char* kImportNotAvailableSuffix =
    " (selected position not available in area)";
inline constexpr const char* kImportOverwriteTitle = "Overwrite or Append To Data In Table";
inline constexpr const char* kImportOverwriteText =
    "Data in table already exists.  Overwrite or append imported data?";
inline constexpr const char* kImportLastRowText =
    "The last row of the table contains data so appending data is not possible.";
inline constexpr const char* kImportCannotOpenText = "Please close your file and try again.";
inline constexpr const char* kImportZipNotice =
    "Import data by Zip Code. ZIP Codes will be ignored otherwise.";

struct TImportColumns {
    int city = -1, state = -1, zip = -1, country = -1, salary = -1;
};

struct TImportLine {
    int lineNumber = 0; // 1 for the file's first line
    std::string text;   // the line as read (trimmed)
    std::string city, state, zip, country, salary;
};

struct TParsedAreaCsv {
    bool headerOk = false;
    TImportColumns columns;
    std::vector<TImportLine> lines; // the lines after the header that are not empty
};

// The fields of one line: split at commas outside double quotes, trimmed, quotes removed.
std::vector<std::string> SplitCsvFields(std::string_view line);
TParsedAreaCsv ParseAreaCsv(std::string_view csv);
// The salary field as an annual amount: its digits, "-" and "." read as a number; nullopt
// when that is no number, is negative or is beyond 999,999,000.
std::optional<double> ImportSalary(std::string_view field);

// What an import did.
struct TAreaImportResult {
    bool headerOk = false;
    int imported = 0;
    int firstRow = 0, lastRow = 0; // the rows entered
    bool capacityExceeded = false;
    // The lines not entered, with the reason appended where one is known, and the capacity
    // line last; the import-not-found list shows them.
    std::vector<std::string> notFound;
};

} // namespace movra::views::geographic
