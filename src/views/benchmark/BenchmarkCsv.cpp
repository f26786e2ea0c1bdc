/*
 * Reads a CSV file from raw bytes to titles and salaries in two ways that follow the same quoting
 * rules. CsvTextView or CsvTextAsCp1252 first settles the encoding; the text is then cut either
 * into copies by SplitCsvRecords and SplitCsvFields, or in place by TCsvRecordScanner, whose
 * records hand out fields through Field. The in-place way returns views, so the text, and the
 * buffer a field was unquoted into, must stay unchanged while a view is in use. DetectCsvHeader
 * and ParseCsvSalary work on the resulting fields.
 */
#include "views/benchmark/BenchmarkCsv.h"

#include "base/TextEncoding.h"
#include "platform/AsciiText.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace movra::views::benchmark {

namespace {

// The top bit of each of eight bytes: ASCII bytes have it clear, so one AND tests a whole word,
// whatever the byte order.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The length of the run of ASCII bytes that begins the text, eight bytes at a time.
std::size_t AsciiPrefix(std::string_view s) {
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        // Copied with memcpy because the text need not be aligned for a 64-bit read.
        std::memcpy(&w, s.data() + i, 8);
        if (w & kHighBits)
            break;
    }
    // Finishes the last bytes, or finds the exact place inside the word that stopped the loop:
    // with ten ASCII bytes before an accented one, the first word passes and this loop moves i
    // from 8 to 10.
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view s) {
    std::size_t i = AsciiPrefix(s);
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
        // A sequence cut off by the end of the text is malformed; the test also keeps the reads
        // below inside the view.
        if (i + std::size_t(n) >= s.size())
            return false;
        for (int k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((c >> 6) != 2)
                return false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // These ranges can't be told from the lead byte alone: E0 80 80 decodes to 0, an overlong
        // form, and ED A0 80 to 0xD800, a surrogate.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += std::size_t(n) + 1;
    }
    return true;
}

} // namespace

// The encoding is decided for the text as a whole: a single malformed sequence makes all of it
// Windows-1252. A byte E9 followed by a comma is enough, since the comma is no continuation byte.
std::string CsvTextAsCp1252(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return IsUtf8(bytes) ? movra::base::Utf8ToCp1252(bytes, '?') : std::string(bytes);
}

std::string_view CsvTextView(std::string_view bytes, std::string& storage) {
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // In this case `storage` is left untouched and the result depends on `bytes` alone; otherwise
    // `storage` must outlive the view.
    if (AsciiPrefix(text) == text.size())
        return text;
    storage = CsvTextAsCp1252(bytes);
    return storage;
}

namespace {

// The bytes the record scanner stops at (quotes, commas, line breaks and NUL) among 64 bytes
// from `p`: bit k set for a stop at p[k].
std::uint64_t StopsOf64(const char* p) {
#if defined(__SSE2__)
    std::uint64_t mask = 0;
    // Reads all 64 bytes from `p`, so the caller must guarantee that they exist. Each part yields
    // 16 bits, widened before the shift: a comma at p[20] is bit 4 of part 1 and lands on bit 20.
    for (int part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))),
                         _mm_cmpeq_epi8(v, _mm_setzero_si128()));
        mask |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(stops))) << (16 * part);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int k = 0; k < 64; ++k) {
        const char c = p[k];
        if (c == '"' || c == ',' || c == '\r' || c == '\n' || c == '\0')
            mask |= std::uint64_t{1} << k;
    }
    return mask;
#endif
}

// A field's text from its bytes: its quotes removed ("" inside quotes standing for one "),
// then blanks and tabs trimmed.
std::string_view Unquote(std::string_view raw, std::size_t quotes, std::string& buffer) {
    // `quotes` must be the number of quote characters in `raw`; it selects the cheapest way, and
    // the first two return views into `raw` without touching the buffer.
    if (quotes == 0)
        return platform::TrimSpacesAndTabs(raw);
    if (quotes == 2) {
        // One quoted part: when only blanks stand around it, it is the text.
        if (raw.front() == '"' && raw.back() == '"')
            return platform::TrimSpacesAndTabs(raw.substr(1, raw.size() - 2));
        const std::size_t a = raw.find('"'), b = raw.rfind('"');
        if (platform::TrimSpacesAndTabs(raw.substr(0, a)).empty() &&
            platform::TrimSpacesAndTabs(raw.substr(b + 1)).empty())
            return platform::TrimSpacesAndTabs(raw.substr(a + 1, b - a - 1));
    }
    // Text mixed with quotes or doubled quotes has to be rebuilt. For "a ""b""" the first quote
    // opens, each inner pair adds one quote, and the last closes, leaving a "b".
    buffer.clear();
    bool quoted = false;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        const char c = raw[k];
        if (c == '"') {
            if (quoted && k + 1 < raw.size() && raw[k + 1] == '"') {
                buffer += '"';
                ++k;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        buffer += c;
    }
    return platform::TrimSpacesAndTabs(buffer);
}

} // namespace

std::optional<std::string_view> TCsvRecordView::Field(std::size_t col, std::string& buffer) const {
    // Spans exist for the first kSpans fields only. A count of kSpans + 1 means there are more,
    // and a later column is then searched for from the start of the record.
    if (col < fields && col < kSpans) {
        const TSpan& s = spans[col];
        return Unquote(text.substr(s.begin, s.end - s.begin), s.quotes, buffer);
    }
    if (fields <= kSpans)
        return std::nullopt;
    return CsvFieldAt(text, col, buffer);
}

std::uint64_t TCsvRecordScanner::StopsAt(std::size_t base) const {
    if (base + 64 <= text_.size())
        return StopsOf64(text_.data() + base);
    // The last bytes, padded with a byte that is no stop.
    char tail[64];
    // Zero would not do as padding, because NUL is itself a stop and would be reported past the
    // end of the text.
    std::memset(tail, 'a', sizeof tail);
    std::memcpy(tail, text_.data() + base, text_.size() - base);
    return StopsOf64(tail);
}

// The mask and chunk position survive between calls, since one block of 64 bytes may hold the
// stops of several records. A line break at the very end of the text gives no further empty
// record, but an empty line before it is a record with one empty field.
bool TCsvRecordScanner::Next(TCsvRecordView& record) {
    const std::size_t n = text_.size();
    if (at_ >= n)
        return false;
    const std::size_t start = at_;
    record.line = line_;
    record.fields = 0;
    record.nul = false;
    bool quoted = false;
    std::size_t fieldStart = 0, quotes = 0;
    // Closes the field that ends at `end` (relative to the record's start).
    auto closeField = [&](std::size_t end) {
        if (record.fields < TCsvRecordView::kSpans)
            record.spans[record.fields] = {fieldStart, end, quotes};
        // The count stops at kSpans + 1, which is enough for Field to know that a rescan may find
        // the column.
        if (record.fields <= TCsvRecordView::kSpans)
            ++record.fields;
        fieldStart = end + 1;
        quotes = 0;
    };
    // The stops are taken from a mask of 64 bytes at a time; those before `low` (the LF of a
    // CR LF already passed) are dropped.
    std::size_t low = start;
    for (;;) {
        while (stops_ == 0) {
            // No stop is left: the rest of the text is the last record, even if a quote is still
            // open.
            if (chunkEnd_ >= n) {
                closeField(n - start);
                record.text = text_.substr(start);
                at_ = n;
                return true;
            }
            stops_ = StopsAt(chunkEnd_);
            chunk_ = chunkEnd_;
            chunkEnd_ += 64;
        }
        const std::size_t i = chunk_ + static_cast<std::size_t>(std::countr_zero(stops_));
        // Clears the lowest set bit, so the stops come out in text order: binary 10100 becomes
        // 10000.
        stops_ &= stops_ - 1;
        // In "a\r\nb" the first record ends at index 1 and the next starts at 3, but the bit of
        // the LF at 2 is still set and must be dropped, or it would end an empty record.
        if (i < low)
            continue;
        const char c = text_[i];
        if (c == '"') {
            quoted = !quoted;
            ++quotes;
            continue;
        }
        if (c == '\0') {
            record.nul = true;
            continue;
        }
        // Looks in the text rather than the mask, so a pair split across two blocks is still
        // recognised.
        const bool crlf = c == '\r' && i + 1 < n && text_[i + 1] == '\n';
        if (quoted) {
            if (c == '\r' || c == '\n') {
                // A break inside quotes belongs to the field but still counts as a line, so later
                // records report their true line; moving `low` past the LF keeps a CR LF from
                // counting twice.
                ++line_;
                if (crlf)
                    low = i + 2;
            }
            continue;
        }
        if (c == ',') {
            closeField(i - start);
            continue;
        }
        ++line_;
        closeField(i - start);
        record.text = text_.substr(start, i - start);
        at_ = i + (crlf ? 2 : 1);
        return true;
    }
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
            // Clearing puts the moved-from string back into a known empty state.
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

// The result has at least one field: an empty record gives one empty string.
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

std::optional<std::string_view> CsvFieldAt(std::string_view record, std::size_t col,
                                           std::string& buffer) {
    // Find the field's span: commas outside quotes end fields ("" inside quotes toggles twice,
    // so counting every quote keeps the state right).
    std::size_t start = 0, field = 0, quotes = 0;
    bool quoted = false;
    std::size_t i = 0;
    for (; i < record.size(); ++i) {
        const char c = record[i];
        if (c == '"') {
            quoted = !quoted;
            ++quotes;
        } else if (c == ',' && !quoted) {
            // Stopping here leaves i on the closing comma, while for the last field it ends at the
            // record's size; i - start is the field's length in both cases. For column 1 of
            // a,"b,c",d start is 2 and i is 7.
            if (field == col)
                break;
            ++field;
            start = i + 1;
            quotes = 0;
        }
    }
    if (field != col)
        return std::nullopt;
    return Unquote(record.substr(start, i - start), quotes, buffer);
}

TCsvHeader DetectCsvHeader(const std::vector<std::string>& fields) {
    TCsvHeader h;
    int job = -1, title = -1, income = -1;
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const std::string f = platform::AsciiUpperCopy(fields[std::size_t(i)]);
        auto has = [&f](const char* w) { return f.find(w) != std::string::npos; };
        // Later matches overwrite this one, while JOB, TITLE and INCOME keep their first match and
        // serve only as fallbacks. The header "Job Title", "Base Salary", "Position" gives title
        // column 2 and salary column 1.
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
    // A whole amount of at most 15 digits (nearly every row of a list) is exact in a double, as
    // strtod would give it.
    std::uint64_t whole = 0;
    int digits = 0;
    bool plain = true;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Digits past the fifteenth are counted but not added, so `whole` can't overflow and
            // the count sends the text to strtod. "$52,300" gives 52300 from five digits.
            if (++digits <= 15)
                whole = whole * 10 + std::uint64_t(c - '0');
        } else if (c == '-' || c == '.') {
            // A sign or a decimal point needs the full number parser below.
            plain = false;
            break;
        }
    }
    if (plain && digits == 0)
        return std::nullopt;
    if (plain && digits <= 15) {
        TCsvSalary s;
        const double v = static_cast<double>(whole);
        if (v > kMaxImportedSalary)
            s.valid = false;
        else
            s.value = v;
        return s;
    }
    std::string kept;
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            kept += c;
    if (kept.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(kept.c_str(), &end);
    TCsvSalary s;
    // strtod must consume everything kept: "1-2" stops at the second sign and a lone "-" converts
    // nothing, so both are invalid rather than empty.
    if (end != kept.c_str() + kept.size() || !std::isfinite(v) || v < 0 || v > kMaxImportedSalary) {
        s.valid = false;
        return s;
    }
    s.value = v;
    return s;
}

} // namespace movra::views::benchmark
