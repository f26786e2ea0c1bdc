/*
 * Turns CSV text into import lines and reads salary fields; finding the areas is left to the
 * caller. ParseAreaCsv converts the whole text first, then walks it line by line: the first line
 * with text fixes the column positions, and each later one is split by SplitCsvFields and picked
 * apart by those positions. Salaries stay text until ImportSalary is called on them.
 */
#include "views/geographic/AreaImport.h"

#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "platform/AsciiText.h"

#include <cmath>
#include <cstdlib>

namespace movra::views::geographic {

std::vector<std::string> SplitCsvFields(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // A doubled quote counts as a character only inside quotes. The line "Springfield,
            // IL",50000 gives the two fields Springfield, IL and 50000.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else
                quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(base::TrimBlanks(field));
            field.clear();
        } else
            field += c;
    }
    // The last field has no comma after it, so it is added here: a line ending in a comma gets an
    // empty last field, and an empty line gives one empty field.
    fields.push_back(base::TrimBlanks(field));
    return fields;
}

namespace {

// Converts all of the text or none of it: when the exact conversion gives nothing, the bytes are
// kept unchanged.
std::string AsCp1252(std::string_view text) {
    if (auto exact = base::Utf8ToCp1252Exact(text))
        return *exact;
    return std::string(text);
}

// A column the header lacks (-1) and a line too short to reach it both give an empty field.
std::string Field(const std::vector<std::string>& f, int col) {
    return col >= 0 && std::size_t(col) < f.size() ? f[std::size_t(col)] : std::string();
}

bool Blank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    return true;
}

} // namespace

TParsedAreaCsv ParseAreaCsv(std::string_view csvText) {
    TParsedAreaCsv out;
    std::string_view csv = csvText;
    // The byte order mark has no Windows-1252 character, so it has to go before the conversion.
    if (csv.starts_with("\xEF\xBB\xBF"))
        csv.remove_prefix(3);
    const std::string text = AsCp1252(csv);
    std::size_t at = 0;
    int number = 0;
    bool header = false;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        // Blank lines are counted too, so the number matches the line's place in the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (Blank(line)) {
            if (end == text.size())
                break;
            continue;
        }
        const std::vector<std::string> fields = SplitCsvFields(line);
        if (!header) {
            header = true;
            TImportColumns& c = out.columns;
            int income = -1;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const std::string f = platform::AsciiUpperCopy(fields[i]);
                const int col = static_cast<int>(i);
                // The tests are independent, so one heading can serve several columns: a quoted
                // "City, State" sets both city and state to the same position.
                if (f.find("CITY") != std::string::npos)
                    c.city = col;
                if (f.find("STATE") != std::string::npos)
                    c.state = col;
                if (f.find("ZIP") != std::string::npos)
                    c.zip = col;
                if (f.find("COUNTRY") != std::string::npos)
                    c.country = col;
                if (f.find("SALARY") != std::string::npos)
                    c.salary = col;
                if (income < 0 && f.find("INCOME") != std::string::npos)
                    income = col;
            }
            // Income is used only when no heading contains SALARY, wherever the two stand.
            if (c.salary < 0)
                c.salary = income;
            out.headerOk = c.city >= 0 || c.zip >= 0;
            if (!out.headerOk)
                return out;
            continue;
        }
        TImportLine l;
        l.lineNumber = number;
        l.text = base::TrimBlanks(line);
        l.city = Field(fields, out.columns.city);
        l.state = Field(fields, out.columns.state);
        l.zip = Field(fields, out.columns.zip);
        l.country = Field(fields, out.columns.country);
        l.salary = Field(fields, out.columns.salary);
        out.lines.push_back(std::move(l));
        if (end == text.size())
            break;
    }
    return out;
}

// Currency signs, commas and blanks drop out: "$52,000.50" is read as 52000.5.
std::optional<double> ImportSalary(std::string_view field) {
    std::string kept;
    for (char c : field)
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            kept += c;
    if (kept.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(kept.c_str(), &end);
    // The number must use up all the kept characters, so "50-60", "1.2.3" and a lone "-" are
    // refused.
    if (end != kept.c_str() + kept.size() || !std::isfinite(v) || v < 0 || v > 999999000.0)
        return std::nullopt;
    return v;
}

} // namespace movra::views::geographic
