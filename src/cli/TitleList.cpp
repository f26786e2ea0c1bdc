/*
 * Reads titles from the first field of each line of a text or CSV stream. TTitleReader::Next takes
 * one line at a time from the stream buffer and returns a title or an error text, with the line
 * number; lines without a title are counted but passed over. ReadTitleRows collects rows until
 * Next has no more.
 */
#include "cli/TitleList.h"

#include "cli/TerminalText.h"

#include <fmt/format.h>

namespace movra::cli {

std::string FirstCsvField(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    std::string out;
    // Inside quotes a doubled quote stands for one, blanks are kept, and whatever follows the
    // closing quote is ignored: "Clerk, ""A""",5 gives Clerk, "A". A quote never closed takes the
    // rest of the line.
    if (i < line.size() && line[i] == '"') {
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

std::optional<TTitleRow> TTitleReader::Next() {
    std::streambuf* in = in_.rdbuf();
    while (!done_ && in) {
        std::string line;
        bool any = false, tooLong = false;
        for (;;) {
            // Reading the buffer directly leaves the stream's own end flag unset, so done_ has to
            // remember the end between calls.
            const auto c = in->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                done_ = true;
                break;
            }
            any = true;
            if (c == '\n')
                break;
            if (c == 0) {
                done_ = true;
                // line_ is raised only after a complete row, hence the 1 added here.
                return TTitleRow{
                    line_ + 1,
                    {},
                    "The row holds a NUL byte: this is no text file of titles, and the rest of "
                    "it is not read"};
            }
            // One byte more than the limit is kept, for a CR before the line feed.
            if (line.size() <= kMaxRowBytes)
                line += static_cast<char>(c);
            else
                tooLong = true;
        }
        // The end straight after a line feed is no extra row, while a last line without one is
        // still used.
        if (!any)
            break;
        ++line_;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A spreadsheet's "CSV UTF-8" starts with a byte order mark.
        if (line_ == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        // A row of exactly the limit plus its CR passes, since the CR is gone by now. A longer row
        // was read to its end without being stored, so the next call starts on a fresh line.
        if (tooLong || line.size() > kMaxRowBytes)
            return TTitleRow{
                line_,
                {},
                fmt::format("The row is longer than {} bytes and is skipped", kMaxRowBytes)};
        std::string title = FirstCsvField(AsUtf8(line));
        if (!title.empty())
            return TTitleRow{line_, std::move(title), {}};
    }
    return std::nullopt;
}

std::vector<TTitleRow> ReadTitleRows(std::istream& in) {
    std::vector<TTitleRow> rows;
    TTitleReader reader(in);
    while (auto row = reader.Next())
        rows.push_back(std::move(*row));
    return rows;
}

} // namespace movra::cli
