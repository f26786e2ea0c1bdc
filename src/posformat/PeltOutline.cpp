#include "posformat/PeltOutline.h"

#include "codec/FormatError.h"
#include "posformat/TextFiles.h"

#include <fmt/format.h>
#include <stdexcept>

namespace movra::posformat {
namespace {

bool ValidDigits(std::string_view d) {
    if (d.size() != kDotDigits)
        return false;
    for (char c : d)
        if (c != '?' && (c < '0' || c > '9'))
            return false;
    return true;
}

void CheckNodes(const std::vector<TDotNode>& nodes) {
    if (nodes.size() > kDotIndexEntries)
        throw std::invalid_argument("more than 655 Pelt outline nodes");
    int previous = -1;
    for (const auto& n : nodes) {
        if (n.depth < 0 || n.depth > previous + 1)
            throw std::invalid_argument("Pelt outline node too deep: " + n.text);
        if (!ValidDigits(n.digits))
            throw std::invalid_argument("Pelt outline digits not three of 0-9 and ?: " + n.text);
        previous = n.depth;
    }
}

} // namespace

std::vector<std::uint8_t> EncodeDotOutline(const std::vector<TDotNode>& nodes) {
    CheckNodes(nodes);
    std::string out;
    for (const auto& n : nodes) {
        out.append(static_cast<std::size_t>(n.depth), '\t');
        out += n.text;
        out += "\r\n";
    }
    return {out.begin(), out.end()};
}

std::vector<std::uint8_t> EncodeDotIndex(const std::vector<TDotNode>& nodes) {
    CheckNodes(nodes);
    std::vector<std::uint8_t> out(kDotIndexSize, ' ');
    for (std::size_t k = 0; k < nodes.size(); ++k)
        for (std::size_t i = 0; i < kDotDigits; ++i)
            out[k * kDotDigits + i] = static_cast<std::uint8_t>(nodes[k].digits[i]);
    return out;
}

std::vector<TDotNode> DecodeDotFiles(std::span<const std::uint8_t> outline,
                                     std::span<const std::uint8_t> index) {
    if (index.size() != kDotIndexSize)
        throw codec::EFormatError(fmt::format("{}: {} bytes where {} are expected",
                                              kDotIndexFileName, index.size(), kDotIndexSize));
    std::vector<TDotNode> nodes;
    const std::string_view text(reinterpret_cast<const char*>(outline.data()), outline.size());
    std::size_t lineNo = 0;
    for (const auto& raw : SplitLines(text)) {
        ++lineNo;
        if (raw.empty())
            continue;
        auto fail = [&](const std::string& what) {
            throw codec::EFormatError(
                fmt::format("{}, line {}: {}", kDotOutlineFileName, lineNo, what));
        };
        std::string_view line = raw;
        TDotNode n;
        while (!line.empty() && line.front() == '\t') {
            ++n.depth;
            line.remove_prefix(1);
        }
        const int previous = nodes.empty() ? -1 : nodes.back().depth;
        if (n.depth > previous + 1)
            fail(nodes.empty() ? "the first node is not at the top of the outline"
                               : "the node lies more than one level below the node above it");
        if (nodes.size() >= kDotIndexEntries)
            fail(fmt::format("the outline has more nodes than the {} entries of {}",
                             kDotIndexEntries, kDotIndexFileName));
        const std::size_t k = nodes.size();
        n.digits.assign(reinterpret_cast<const char*>(index.data()) + k * kDotDigits, kDotDigits);
        if (!ValidDigits(n.digits))
            throw codec::EFormatError(
                fmt::format("{}, entry {}: \"{}\" is not three of the digits 0 to 9 and ?",
                            kDotIndexFileName, k + 1, n.digits));
        n.text = std::string(line);
        nodes.push_back(std::move(n));
    }
    return nodes;
}

} // namespace movra::posformat
