#pragma once
// The batch file of `movra price --csv`: position titles, one a row, as a spreadsheet saves
// them. The title is the row's first field: plain up to the first comma (blanks around it
// dropped), or in double quotes, where a comma is part of the title and "" stands for one
// quote. Rows whose first field is empty are skipped; CR LF and LF both end a row.
//
// A row that is valid UTF-8 is taken as it is (a byte order mark before the first row
// dropped); any other row is read as Windows-1252, so every title comes out as UTF-8. TTitleReader
// reads one row at a time, holding one row at most, so a file of any length (or a stream without
// end) is read in the same memory. A row longer than kMaxRowBytes is reported and skipped; a NUL
// byte means the file is no text file of titles (a binary file, a device), which is reported and
// ends the file.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace movra::cli {

// The longest row read, without its line break.
inline constexpr std::size_t kMaxRowBytes = 64 * 1024;

struct TTitleRow {
    int row = 0; // 1-based line number in the file
    std::string title;
    std::string error; // a row that could not be read: what is wrong (the title is empty)
};

std::string FirstCsvField(std::string line);

class TTitleReader {
public:
    // `in` must outlive the reader.
    explicit TTitleReader(std::istream& in) : in_(in) {}
    // The next row with a title or the next row that could not be read; nullopt at the end.
    std::optional<TTitleRow> Next();

private:
    std::istream& in_;
    int line_ = 0;
    bool done_ = false;
};

// Every row of `in` (tests and the fuzz harness).
std::vector<TTitleRow> ReadTitleRows(std::istream& in);

} // namespace movra::cli
