/*
 * Reads and writes the word list and the industry crosswalk as lines of 8-bit text. Both decoders
 * cut the bytes with SplitLines and then take each line apart at its commas; both encoders build
 * whole lines, sort them with CompareNoCase and join them with CR LF. The word list has two
 * readers: one keeps normalized lines, the other yields word pairs and refuses a line without a
 * comma. In the crosswalk an empty line is structure, because it moves on to the next section.
 */
#include "posformat/TextFiles.h"

#include "codec/FormatError.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace movra::posformat {
namespace {

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::uint8_t> AsBytes(const std::string& s) {
    return {s.begin(), s.end()};
}

} // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
    return platform::CompareIgnoringAsciiCase(a, b);
}

// Empty lines in the middle are kept, which DecodeIndustriesFile relies on to find its sections.
// "A\r\n\r\nB" gives "A", "" and "B".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise count as a second line end
            // and add an empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Only text after the last line end is left here; when the text ends with a line end, start
    // equals the size and nothing is added.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// Only the text before the first comma is capitalized, so the replacement keeps its case:
// "color,Colour" becomes "COLOR,Colour". Lines without a comma stay as they are and are not an
// error here, unlike in DecodeInternationalWords.
std::vector<std::string> ParseInternationalWords(std::span<const std::uint8_t> bytes) {
    auto lines = SplitLines(AsText(bytes));
    for (auto& line : lines) {
        const auto comma = line.find(',');
        if (comma != std::string::npos)
            std::transform(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(comma),
                           line.begin(), platform::AsciiUpper);
    }
    // The data kit writes the lines in this order; a file in another order is sorted here.
    const auto before = [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; };
    // The check saves the sort when the order already holds. The stable sort keeps lines that
    // differ only in case in their file order.
    if (!std::is_sorted(lines.begin(), lines.end(), before))
        std::stable_sort(lines.begin(), lines.end(), before);
    return lines;
}

std::vector<std::uint8_t> EncodeInternationalWords(const std::vector<TIntlWord>& words) {
    std::vector<std::string> lines;
    lines.reserve(words.size());
    for (const auto& w : words)
        lines.push_back(w.american + "," + w.british);
    // Sorts the joined lines, comma included, which is the same order ParseInternationalWords
    // tests for.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
    return AsBytes(JoinLinesCrLf(lines));
}

std::vector<TIntlWord> DecodeInternationalWords(std::span<const std::uint8_t> bytes) {
    std::vector<TIntlWord> words;
    std::size_t lineNo = 0;
    for (const auto& line : SplitLines(AsText(bytes))) {
        ++lineNo;
        const auto comma = line.find(',');
        if (comma == std::string::npos)
            throw codec::EFormatError(
                fmt::format("{}: line {} has no comma", kIntlWordsFileName, lineNo));
        // A second comma ends the replacement and the rest of the line is dropped:
        // "COLOR,Colour,x" gives "COLOR" and "Colour".
        const auto next = line.find(',', comma + 1);
        words.push_back({line.substr(0, comma),
                         line.substr(comma + 1, next == std::string::npos ? std::string::npos
                                                                          : next - comma - 1)});
    }
    return words;
}

// A quote only toggles the state and is never copied, so a comma inside quotes stays in its field:
// "Mining, coal",12 gives the fields Mining, coal and 12. Blanks are trimmed after the quotes are
// gone, so those just inside the quotes go too.
TIndustryRow SplitIndustryFields(std::string_view line, bool& ok) {
    TIndustryRow fields;
    std::string cur;
    bool quoted = false;
    ok = true;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            fields.emplace_back(platform::TrimSpacesAndTabs(cur));
            cur.clear();
        } else
            cur += c;
    }
    // The last field has no comma after it and is added here; an empty line therefore gives one
    // empty field.
    fields.emplace_back(platform::TrimSpacesAndTabs(cur));
    ok = !quoted;
    return fields;
}

std::vector<std::uint8_t> EncodeIndustriesFile(const TIndustriesFile& file) {
    std::vector<std::string> lines;
    for (std::size_t s = 0; s < kIndustrySections; ++s) {
        // The separator is written even around an empty section, so later sections keep their
        // index when read back.
        if (s > 0)
            lines.emplace_back();
        std::vector<std::string> section;
        for (const auto& row : file.sections[s]) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (row[i].find('"') != std::string::npos)
                    throw std::invalid_argument("industry field holds a double quote: " + row[i]);
                line += (i ? ",\"" : "\"") + row[i] + "\"";
            }
            section.push_back(std::move(line));
        }
        // Sorting happens within one section on the finished lines, quotes included; rows never
        // move between sections.
        std::stable_sort(section.begin(), section.end(),
                         [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
        lines.insert(lines.end(), section.begin(), section.end());
    }
    return AsBytes(JoinLinesCrLf(lines));
}

TIndustriesFile DecodeIndustriesFile(std::span<const std::uint8_t> bytes) {
    TIndustriesFile file;
    std::size_t section = 0;
    std::size_t lineNo = 0;
    for (const auto& line : SplitLines(AsText(bytes))) {
        ++lineNo;
        // Each empty line advances by one, so two in a row leave a section empty.
        if (line.empty()) {
            ++section;
            continue;
        }
        // Stops before parsing, so an unterminated quote beyond the fifth section raises nothing.
        if (section >= kIndustrySections)
            break;
        bool ok = true;
        auto row = SplitIndustryFields(line, ok);
        if (!ok)
            throw codec::EFormatError(
                fmt::format("{}: line {} has an unterminated quote", kIndustriesFileName, lineNo));
        file.sections[section].push_back(std::move(row));
    }
    return file;
}

} // namespace movra::posformat
