/*
 * Writes and reads the manifest text, holding both directions to the same path rules.
 * IsManifestPath judges each path, and a set ordered without regard to case catches duplicates.
 * The two directions differ in how they refuse: bad entries given to the writer are an invalid
 * argument, while bad text given to the parser is a format error that names its line. Neither
 * returns a partial result.
 */
#include "codec/ReleaseManifest.h"

#include "codec/FormatError.h"
#include "platform/AsciiText.h"

#include <fmt/format.h>
#include <optional>
#include <set>
#include <stdexcept>

namespace movra::codec {
namespace {

constexpr std::size_t kMostPathChars = 1024;

// Paths compared as the release files are found: without regard to ASCII case.
struct TNoCaseLess {
    // The set treats two paths as equal when neither sorts before the other, so "Data/A.bin" and
    // "data/a.BIN" count as one.
    bool operator()(const std::string& a, const std::string& b) const {
        return platform::CompareIgnoringAsciiCase(a, b) < 0;
    }
};

[[noreturn]] void Bad(std::size_t line, std::string_view what) {
    throw EFormatError(fmt::format("{}: line {}: {}", kReleaseManifestName, line, what));
}

// Accepts one spelling for each number: no sign, no blank and no leading zero except "0" itself.
// Twenty digits is the length of the largest 64-bit value.
std::optional<std::uint64_t> ParseSize(std::string_view digits) {
    if (digits.empty() || digits.size() > 20 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying, as unsigned arithmetic would wrap silently. With
        // v = 1844674407370955161 a next digit 5 just fits (UINT64_MAX), while 6 lowers the limit
        // to 1844674407370955160 and is refused.
        if (v > (UINT64_MAX - d) / 10)
            return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

} // namespace

bool IsManifestPath(std::string_view path) {
    if (path.empty() || path.size() > kMostPathChars || path.front() == ' ' || path.back() == ' ')
        return false;
    for (const char c : path)
        if (c < 0x20 || c > 0x7E || c == '\\')
            return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // For the last part slash is npos; the count is then huge and substr cuts it at the end of
        // the path.
        const std::string_view part = path.substr(start, slash - start);
        // An empty part covers a leading '/', a doubled '/' and a trailing '/': "a/" leaves start
        // at the end, where the part is empty.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::string FormatReleaseManifest(const std::vector<TManifestEntry>& entries) {
    std::string out = std::string(kReleaseManifestHeader) + "\n";
    std::set<std::string, TNoCaseLess> seen;
    for (const auto& e : entries) {
        if (!IsManifestPath(e.path))
            throw std::invalid_argument(fmt::format("not a manifest path: \"{}\"", e.path));
        if (!seen.insert(e.path).second)
            throw std::invalid_argument(fmt::format("manifest path given twice: {}", e.path));
        out += fmt::format("{} {} {}\n", Sha256Hex(e.sum), e.size, e.path);
    }
    return out;
}

std::vector<TManifestEntry> ParseReleaseManifest(std::string_view text) {
    if (text.size() > kReleaseManifestMostBytes)
        throw EFormatError(fmt::format("{}: {} bytes is too large for a manifest",
                                       kReleaseManifestName, text.size()));
    std::vector<TManifestEntry> out;
    std::set<std::string, TNoCaseLess> seen;
    std::size_t at = 0;
    for (std::size_t line = 1; at < text.size(); ++line) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            Bad(line, "the line has no line end");
        const std::string_view l = text.substr(at, end - at);
        // Moved on before the header's continue below, which would otherwise read the first line
        // again.
        at = end + 1;
        if (line == 1) {
            if (l != kReleaseManifestHeader)
                Bad(line, fmt::format("not \"{}\"", kReleaseManifestHeader));
            continue;
        }
        // The first two blanks split the line and later ones belong to the path: "<digest> 12 my
        // file.txt" gives the path "my file.txt".
        const std::size_t gap1 = l.find(' ');
        const std::size_t gap2 = gap1 == std::string_view::npos ? gap1 : l.find(' ', gap1 + 1);
        if (gap2 == std::string_view::npos)
            Bad(line, "not a digest, a size and a path");
        TManifestEntry e;
        const auto sum = ParseSha256Hex(l.substr(0, gap1));
        if (!sum)
            Bad(line, "the digest is not 64 lowercase hexadecimal digits");
        e.sum = *sum;
        const auto size = ParseSize(l.substr(gap1 + 1, gap2 - gap1 - 1));
        if (!size)
            Bad(line, "the size is not a whole number of bytes");
        e.size = *size;
        e.path = std::string(l.substr(gap2 + 1));
        if (!IsManifestPath(e.path))
            Bad(line, "the path is not a path within the release");
        if (!seen.insert(e.path).second)
            Bad(line, fmt::format("{} is listed twice", e.path));
        out.push_back(std::move(e));
    }
    // An empty text never enters the loop, so its lack of a header is reported here. A text with
    // just the header is valid and gives no entries.
    if (text.empty())
        Bad(1, fmt::format("not \"{}\"", kReleaseManifestHeader));
    return out;
}

} // namespace movra::codec
