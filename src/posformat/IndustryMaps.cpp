#include "posformat/IndustryMaps.h"

#include "codec/FormatError.h"
#include "platform/AsciiText.h"
#include "posformat/TextFiles.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <stdexcept>
#include <string>

namespace movra::posformat {
namespace {

constexpr std::uint64_t kPeltSpan = 1'000'000'000ULL;

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::uint8_t> AsBytes(const std::string& s) {
    return {s.begin(), s.end()};
}

bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<std::string_view> SplitCommas(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(platform::TrimSpacesAndTabs(
            line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

[[noreturn]] void Malformed(const char* file, std::size_t lineNo, std::string_view what) {
    throw codec::EFormatError(fmt::format("{}: line {}: {}", file, lineNo, what));
}

std::uint32_t StateKey(char s0, char s1, std::uint16_t industry) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(platform::AsciiUpper(s0)))
            << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(platform::AsciiUpper(s1)))
            << 16) |
           industry;
}

} // namespace

std::optional<std::uint16_t> ParseIndustryCode(std::string_view text) {
    if (text.size() != 4 || !AllDigits(text))
        return std::nullopt;
    std::uint16_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::vector<std::uint8_t> EncodeJobIndustryMap(std::vector<TJobIndustryEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.industry != b.industry ? a.industry < b.industry : a.pelt < b.pelt;
    });
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const auto& e : entries) {
        if (e.industry > 9999 || e.pelt >= kPeltSpan)
            throw std::invalid_argument("industry map entry out of range");
        lines.push_back(fmt::format("{:04},{:09}", e.industry, e.pelt));
    }
    return AsBytes(JoinLinesCrLf(lines));
}

std::vector<std::uint8_t> EncodeStateMatrix(std::vector<TStateMatrixEntry> entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const auto& e : entries) {
        if (e.industry > 9999 || !IsLetter(e.state[0]) || !IsLetter(e.state[1]))
            throw std::invalid_argument("state matrix entry out of range");
        lines.push_back(fmt::format("{}{},{:04},{}", platform::AsciiUpper(e.state[0]),
                                    platform::AsciiUpper(e.state[1]), e.industry, e.count));
    }
    // The state and industry fields have fixed widths, so the text order is the key order.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return CompareNoCase(std::string_view(a).substr(0, 7), std::string_view(b).substr(0, 7)) <
               0;
    });
    return AsBytes(JoinLinesCrLf(lines));
}

std::vector<TJobIndustryEntry> DecodeJobIndustryMap(std::span<const std::uint8_t> bytes) {
    std::vector<TJobIndustryEntry> entries;
    const auto lines = SplitLines(AsText(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (platform::TrimSpacesAndTabs(lines[i]).empty())
            continue;
        const auto fields = SplitCommas(lines[i]);
        if (fields.size() != 2)
            Malformed(kJobIndustryMapFileName, i + 1, "expected an industry code and a Pelt code");
        const auto industry = ParseIndustryCode(fields[0]);
        if (!industry)
            Malformed(kJobIndustryMapFileName, i + 1, "the industry code is not four digits");
        if (fields[1].size() != 9 || !AllDigits(fields[1]))
            Malformed(kJobIndustryMapFileName, i + 1, "the Pelt code is not nine digits");
        std::uint32_t pelt = 0;
        std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), pelt);
        entries.push_back({*industry, pelt});
    }
    return entries;
}

std::vector<TStateMatrixEntry> DecodeStateMatrix(std::span<const std::uint8_t> bytes) {
    std::vector<TStateMatrixEntry> entries;
    const auto lines = SplitLines(AsText(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (platform::TrimSpacesAndTabs(lines[i]).empty())
            continue;
        const auto fields = SplitCommas(lines[i]);
        if (fields.size() != 3)
            Malformed(kStateMatrixFileName, i + 1,
                      "expected a state, an industry code and a number");
        if (fields[0].size() != 2 || !IsLetter(fields[0][0]) || !IsLetter(fields[0][1]))
            Malformed(kStateMatrixFileName, i + 1, "the state is not two letters");
        const auto industry = ParseIndustryCode(fields[1]);
        if (!industry)
            Malformed(kStateMatrixFileName, i + 1, "the industry code is not four digits");
        std::string_view number = fields[2];
        if (!number.empty() && number.front() == '+')
            number.remove_prefix(1);
        std::int32_t count = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
        if (number.empty() || ec != std::errc() || end != number.data() + number.size())
            Malformed(kStateMatrixFileName, i + 1, "the number is not a whole number in range");
        TStateMatrixEntry e;
        e.state[0] = platform::AsciiUpper(fields[0][0]);
        e.state[1] = platform::AsciiUpper(fields[0][1]);
        e.industry = *industry;
        e.count = count;
        entries.push_back(e);
    }
    return entries;
}

TIndustryMaps::TIndustryMaps(std::span<const TJobIndustryEntry> map,
                             std::span<const TStateMatrixEntry> matrix) {
    map_.reserve(map.size());
    for (const auto& e : map)
        map_.push_back(std::uint64_t{e.industry} * kPeltSpan + e.pelt);
    std::sort(map_.begin(), map_.end());
    matrix_.reserve(matrix.size());
    for (const auto& e : matrix)
        matrix_.push_back({StateKey(e.state[0], e.state[1], e.industry), e.count});
    std::stable_sort(matrix_.begin(), matrix_.end(),
                     [](const TCell& a, const TCell& b) { return a.key < b.key; });
}

bool TIndustryMaps::Typical(std::uint16_t industry, std::uint32_t pelt) const {
    if (industry > 9999 || pelt >= kPeltSpan)
        return false;
    return std::binary_search(map_.begin(), map_.end(), std::uint64_t{industry} * kPeltSpan + pelt);
}

std::vector<std::uint32_t> TIndustryMaps::TypicalPelts(std::uint16_t industry) const {
    std::vector<std::uint32_t> pelts;
    if (industry > 9999)
        return pelts;
    const std::uint64_t first = std::uint64_t{industry} * kPeltSpan;
    for (auto it = std::lower_bound(map_.begin(), map_.end(), first);
         it != map_.end() && *it < first + kPeltSpan; ++it)
        pelts.push_back(static_cast<std::uint32_t>(*it - first));
    return pelts;
}

std::optional<std::int32_t> TIndustryMaps::StateCount(char s0, char s1,
                                                      std::uint16_t industry) const {
    const std::uint32_t key = StateKey(s0, s1, industry);
    const auto it = std::lower_bound(matrix_.begin(), matrix_.end(), key,
                                     [](const TCell& c, std::uint32_t k) { return c.key < k; });
    if (it == matrix_.end() || it->key != key)
        return std::nullopt;
    return it->count;
}

} // namespace movra::posformat
