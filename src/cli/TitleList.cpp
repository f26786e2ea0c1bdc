/*
 * Turns position titles in CSV form into numbered rows: ReadTitleRows reads line by line and has
 * FirstCsvField cut out each title.
 */
#include "cli/TitleList.h"

namespace movra::cli {

std::string FirstCsvField(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    std::string out;
    if (i < line.size() && line[i] == '"') {
        // The field "Buyer ""A"", Senior" yields Buyer "A", Senior; whatever follows the closing
        // quote is ignored.
        for (++i; i < line.size(); ++i) {
            if (line[i] != '"')
                out += line[i];
            else if (i + 1 < line.size() && line[i + 1] == '"')
                out += line[++i];
            else
                break;
        }
        return out;
    }
    const std::size_t comma = line.find(',', i);
    out = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t'))
        out.pop_back();
    return out;
}

std::vector<TTitleRow> ReadTitleRows(std::istream& in) {
    std::vector<TTitleRow> rows;
    std::string line;
    for (int row = 1; std::getline(in, line); ++row) {
        std::string title = FirstCsvField(std::move(line));
        if (!title.empty())
            rows.push_back({row, std::move(title)});
    }
    return rows;
}

} // namespace movra::cli
