#include "posformat/HybridFile.h"

#include "base/NumberFormat.h"
#include "posformat/TextFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace movra::posformat {
namespace {

bool Blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A name or title as one line or field of the file.
std::string Writable(std::string_view text, bool field) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < ' ')
            c = ' ';
    if (field && std::count(out.begin(), out.end(), '"') % 2 != 0)
        std::replace(out.begin(), out.end(), '"', '\'');
    return out;
}

std::int32_t ReadCode(std::string_view field) {
    const double v = base::RoundHalfEven(ReadHybridNumber(field));
    if (!(v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(v);
}

} // namespace

std::vector<std::string> SplitHybridFields(std::string_view line) {
    std::vector<std::string> fields;
    line = Trim(line);
    if (line.empty())
        return fields;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || (line[i] == '\t' && !quoted)) {
            fields.emplace_back(Trim(line.substr(start, i - start)));
            start = i + 1;
        } else if (line[i] == '"') {
            quoted = !quoted;
        }
    }
    return fields;
}

double ReadHybridNumber(std::string_view field) {
    std::string kept;
    for (char c : field)
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            kept += c;
    double v = 0;
    const char* end = kept.data() + kept.size();
    const auto [ptr, ec] = std::from_chars(kept.data(), end, v, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return 0;
    return v;
}

std::vector<THybridFileJob> DecodeHybridFile(std::string_view bytes) {
    const std::vector<std::string> lines = SplitLines(bytes);
    std::vector<THybridFileJob> jobs;
    for (std::size_t at = 0; at < lines.size(); at += 2) {
        THybridFileJob job;
        job.name = lines[at];
        if (at + 1 < lines.size()) {
            const std::vector<std::string> f = SplitHybridFields(lines[at + 1]);
            for (std::size_t k = 0; k + 2 < f.size(); k += 3)
                job.components.push_back({f[k], ReadCode(f[k + 1]), ReadHybridNumber(f[k + 2])});
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

std::string EncodeHybridFile(const std::vector<THybridFileJob>& jobs) {
    std::string out;
    for (const THybridFileJob& job : jobs) {
        out += Writable(job.name, false);
        out += "\r\n";
        for (const THybridFileComponent& c : job.components) {
            // A component is found by its title: one without a title cannot be read back (its
            // fields would shift onto the next component's).
            if (Trim(c.title).empty())
                continue;
            out += fmt::format("{}\t{}\t{:.3f}\t", Writable(c.title, true), c.dot, c.weight);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace movra::posformat
