#pragma once
// A small reader for the source tables: comma-separated, double-quoted fields with "" as an
// escaped quote, first line the column names. UTF-8 text; a byte-order mark is skipped.

#include "base/TextHelpers.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace movra::datakit {

class TCsvTable {
public:
    // Raises std::runtime_error naming the file when it cannot be read or a quote is open.
    static TCsvTable Load(const std::filesystem::path& path);
    static TCsvTable Parse(std::string_view text, std::string name);

    std::size_t Rows() const { return rows_.size(); }
    // The field of `column` in row `row`; std::runtime_error naming the table when the
    // column does not exist. Short rows read as empty fields.
    const std::string& At(std::size_t row, std::string_view column) const;
    bool HasColumn(std::string_view column) const { return columns_.contains(std::string(column)); }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::unordered_map<std::string, std::size_t> columns_;
    std::vector<std::vector<std::string>> rows_;
};

// Writes one CSV field, quoted when it holds a comma, quote or line break.
using base::CsvField;

// A field that must be a number as a whole; std::runtime_error naming `what` otherwise.
double ParseDouble(const std::string& s, const std::string& what);

} // namespace movra::datakit
