/*
 * Reads a whole source table into memory and splits it in a single pass over its characters. The
 * first record becomes a map from column name to position, and the remaining ones are kept as rows
 * of text. Callers look fields up by row and name and turn them into numbers separately.
 */
#include "Csv.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace movra::datakit {

TCsvTable TCsvTable::Load(const std::filesystem::path& path) {
    // Binary mode leaves line ends as they are; the parser handles CR and LF itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read source table " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.filename().string());
}

TCsvTable TCsvTable::Parse(std::string_view text, std::string name) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    // Tells a blank line from a record whose fields are empty: a lone comma or "" sets it, so such
    // a line counts, while a blank one is skipped.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            // With CR LF the CR closes the record and the LF then finds nothing to add.
            if (any || !field.empty()) {
                record.push_back(std::move(field));
                records.push_back(std::move(record));
            }
            field.clear();
            record.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted)
        throw std::runtime_error("source table " + name + " ends inside a quoted field");
    // Keeps a last line that has no line break.
    if (any || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    TCsvTable t;
    t.name_ = std::move(name);
    if (records.empty())
        throw std::runtime_error("source table " + t.name_ + " is empty");
    // When a column name occurs twice, emplace keeps the first position.
    for (std::size_t i = 0; i < records[0].size(); ++i)
        t.columns_.emplace(records[0][i], i);
    t.rows_.assign(std::make_move_iterator(records.begin() + 1),
                   std::make_move_iterator(records.end()));
    return t;
}

const std::string& TCsvTable::At(std::size_t row, std::string_view column) const {
    // Static because a reference to it is returned.
    static const std::string kEmpty;
    const auto it = columns_.find(std::string(column));
    if (it == columns_.end())
        throw std::runtime_error("source table " + name_ + " has no column " + std::string(column));
    const auto& r = rows_.at(row);
    return it->second < r.size() ? r[it->second] : kEmpty;
}

double ParseDouble(const std::string& s, const std::string& what) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        // Rejects trailing characters such as "12x"; an empty text makes stod throw and ends in
        // the same error.
        if (used == s.size())
            return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(fmt::format("{}: \"{}\" is not a number", what, s));
}

} // namespace movra::datakit
