#include "views/benchmark/BenchmarkCsv.h"

#include "base/TextEncoding.h"
#include "platform/AsciiText.h"

#include <cmath>
#include <cstdlib>

namespace movra::views::benchmark {

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + std::size_t(n) >= s.size())
            return false;
        for (int k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((c >> 6) != 2)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += std::size_t(n) + 1;
    }
    return true;
}

} // namespace

std::string CsvTextAsCp1252(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return IsUtf8(bytes) ? movra::base::Utf8ToCp1252(bytes, '?') : std::string(bytes);
}

std::vector<TCsvRecord> SplitCsvRecords(std::string_view text) {
    std::vector<TCsvRecord> out;
    std::string cur;
    bool quoted = false;
    int line = 1, start = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        if ((c == '\r' || c == '\n')) {
            const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            if (quoted) {
                cur += c;
                if (crlf)
                    cur += text[++i];
                ++line;
                continue;
            }
            if (crlf)
                ++i;
            out.push_back({std::move(cur), start});
            cur.clear();
            start = ++line;
            continue;
        }
        cur += c;
    }
    if (!cur.empty())
        out.push_back({std::move(cur), start});
    return out;
}

std::vector<std::string> SplitCsvFields(std::string_view record) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (c == '"') {
            if (quoted && i + 1 < record.size() && record[i + 1] == '"') {
                cur += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        if (c == ',' && !quoted) {
            out.emplace_back(platform::TrimSpacesAndTabs(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.emplace_back(platform::TrimSpacesAndTabs(cur));
    return out;
}

TCsvHeader DetectCsvHeader(const std::vector<std::string>& fields) {
    TCsvHeader h;
    int job = -1, title = -1, income = -1;
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const std::string f = platform::AsciiUpperCopy(fields[std::size_t(i)]);
        auto has = [&f](const char* w) { return f.find(w) != std::string::npos; };
        if (has("POSITION"))
            h.titleCol = i;
        if (job < 0 && has("JOB"))
            job = i;
        if (title < 0 && has("TITLE"))
            title = i;
        if (has("SALARY"))
            h.salaryCol = i;
        if (income < 0 && has("INCOME"))
            income = i;
    }
    if (h.titleCol < 0)
        h.titleCol = job >= 0 ? job : title;
    if (h.salaryCol < 0)
        h.salaryCol = income;
    return h;
}

std::optional<TCsvSalary> ParseCsvSalary(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            kept += c;
    if (kept.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(kept.c_str(), &end);
    TCsvSalary s;
    if (end != kept.c_str() + kept.size() || !std::isfinite(v) || v < 0 || v > kMaxImportedSalary) {
        s.valid = false;
        return s;
    }
    s.value = v;
    return s;
}

} // namespace movra::views::benchmark
