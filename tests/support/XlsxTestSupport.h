#pragma once
// Reading an XLSX workbook back in the tests: the zip opened with libzip, the first worksheet's
// cells and the shared strings picked out of their XML (only what a written workbook holds:
// <c r="B3" t="s"><v>...</v></c>, <si><t>...</t></si>). And the check that a workbook holds a
// CSV's lines cell for cell, the figures as numbers.

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace movra::test {

struct TXlsxCell {
    bool isNumber = false;
    std::string text; // a string cell
    double number = 0;
};

// (row, column), both from 0.
using TXlsxCells = std::map<std::pair<int, int>, TXlsxCell>;

// A member of the zip; nullopt when missing.
inline std::optional<std::string> ZipMember(const std::string& zipBytes, const char* name) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &error);
    if (!src)
        throw std::runtime_error("zip source");
    zip_t* zip = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!zip) {
        zip_source_free(src);
        throw std::runtime_error(std::string("not a zip: ") + zip_error_strerror(&error));
    }
    std::optional<std::string> out;
    zip_stat_t st;
    if (zip_stat(zip, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(zip, name, 0)) {
            std::string bytes(st.size, '\0');
            if (zip_fread(f, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size))
                out = std::move(bytes);
            zip_fclose(f);
        }
    }
    zip_discard(zip);
    return out;
}

inline std::string XmlUnescape(const std::string& s) {
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        for (const auto& [entity, c] : kEntities)
            if (s.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                out += c;
                i += std::char_traits<char>::length(entity);
                done = true;
                break;
            }
        if (!done)
            out += s[i++];
    }
    return out;
}

// The text between the first <tag ...> and </tag> from `from`; npos-safe.
inline std::optional<std::string> XmlElement(const std::string& xml, const std::string& tag,
                                             std::size_t from, std::size_t* end = nullptr) {
    std::size_t open = xml.find("<" + tag, from);
    while (open != std::string::npos && xml[open + 1 + tag.size()] != '>' &&
           xml[open + 1 + tag.size()] != ' ' && xml[open + 1 + tag.size()] != '/')
        open = xml.find("<" + tag, open + 1);
    if (open == std::string::npos)
        return std::nullopt;
    const std::size_t gt = xml.find('>', open);
    if (xml[gt - 1] == '/') { // <tag/>
        if (end)
            *end = gt + 1;
        return std::string();
    }
    const std::size_t close = xml.find("</" + tag + ">", gt);
    if (end)
        *end = close + tag.size() + 3;
    return xml.substr(gt + 1, close - gt - 1);
}

inline std::string XmlAttribute(const std::string& startTag, const std::string& name) {
    const std::size_t at = startTag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + name.size() + 3;
    return startTag.substr(from, startTag.find('"', from) - from);
}

// The cells of the first worksheet.
inline TXlsxCells ReadXlsxCells(const std::string& xlsx) {
    std::vector<std::string> strings;
    if (const auto shared = ZipMember(xlsx, "xl/sharedStrings.xml")) {
        std::size_t at = 0, end = 0;
        while (const auto si = XmlElement(*shared, "si", at, &end)) {
            strings.push_back(XmlUnescape(XmlElement(*si, "t", 0).value_or("")));
            at = end;
        }
    }
    const auto sheet = ZipMember(xlsx, "xl/worksheets/sheet1.xml");
    if (!sheet)
        throw std::runtime_error("no xl/worksheets/sheet1.xml");
    TXlsxCells cells;
    for (std::size_t at = sheet->find("<c "); at != std::string::npos;
         at = sheet->find("<c ", at + 1)) {
        const std::string start = sheet->substr(at, sheet->find('>', at) - at);
        const std::string ref = XmlAttribute(start, "r");
        int col = 0;
        std::size_t k = 0;
        for (; k < ref.size() && ref[k] >= 'A' && ref[k] <= 'Z'; ++k)
            col = col * 26 + (ref[k] - 'A' + 1);
        const int row = std::stoi(ref.substr(k)) - 1;
        const std::string value = XmlElement(*sheet, "v", at).value_or("");
        TXlsxCell cell;
        const std::string type = XmlAttribute(start, "t");
        if (type == "s")
            cell.text = strings.at(std::stoul(value));
        else if (type == "str" || type == "inlineStr")
            cell.text = XmlUnescape(value);
        else {
            cell.isNumber = true;
            cell.number = std::stod(value);
        }
        cells[{row, col - 1}] = cell;
    }
    return cells;
}

// The fields of a CSV line (double quotes as the CSV writes them).
inline std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            out.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The lines of a CSV text (CR LF or LF).
inline std::vector<std::string> CsvLines(const std::string& csv) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t nl; (nl = csv.find('\n', from)) != std::string::npos; from = nl + 1)
        out.push_back(csv.substr(from, nl - (nl > from && csv[nl - 1] == '\r' ? 1 : 0) - from));
    if (from < csv.size())
        out.push_back(csv.substr(from));
    return out;
}

// The workbook holds the CSV's lines cell for cell: the fields of the lines from
// `firstNumberLine` on as numbers of the same value, the others as the same texts, and no
// other cell. An empty field is no cell.
inline void ExpectWorkbookHoldsCsv(const std::string& xlsx, const std::string& csv,
                                   std::size_t firstNumberLine) {
    const TXlsxCells cells = ReadXlsxCells(xlsx);
    const std::vector<std::string> lines = CsvLines(csv);
    std::size_t expected = 0;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        if (lines[r].empty())
            continue;
        const std::vector<std::string> fields = CsvFields(lines[r]);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            SCOPED_TRACE("line " + std::to_string(r + 1) + " field " + std::to_string(c + 1) +
                         ": " + fields[c]);
            const auto it = cells.find({static_cast<int>(r), static_cast<int>(c)});
            if (fields[c].empty()) {
                EXPECT_TRUE(it == cells.end());
                continue;
            }
            ++expected;
            ASSERT_TRUE(it != cells.end());
            ASSERT_EQ(it->second.isNumber, r >= firstNumberLine);
            if (it->second.isNumber)
                EXPECT_EQ(it->second.number, std::stod(fields[c]));
            else
                EXPECT_EQ(it->second.text, fields[c]);
        }
    }
    EXPECT_EQ(cells.size(), expected);
}

} // namespace movra::test
