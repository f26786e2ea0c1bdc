#pragma once
// The batch file of `movra price --csv`: position titles, one a row, as a spreadsheet saves
// them. The title is the row's first field: plain up to the first comma (blanks around it
// dropped), or in double quotes, where a comma is part of the title and "" stands for one
// quote. Rows whose first field is empty are skipped; CR LF and LF both end a row.

#include <istream>
#include <string>
#include <vector>

namespace movra::cli {

struct TTitleRow {
    int row = 0; // 1-based line number in the file
    std::string title;
};

std::string FirstCsvField(std::string line);
std::vector<TTitleRow> ReadTitleRows(std::istream& in);

} // namespace movra::cli
