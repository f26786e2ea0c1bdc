/*
 * Turns tab-indented outline text into a flat list of nodes in tree order, with parents held as
 * indexes into the same list. Read loads the index file, Decode picks the text and table of the
 * wanted order, and Build joins them: the node at position k takes entry k of the table. That
 * pairing ties a line of text to an industry code, and Find, FindCode and TopOf work on the
 * finished list.
 */
#include "refdata/industry/TIndustryOutline.h"

#include "base/TMyFileStream.h"
#include "codec/FormatError.h"
#include "codec/ReleaseFiles.h"
#include "refdata/industry/TSicFile.h"

#include <fmt/format.h>

namespace movra::refdata::industry {

// Works byte for byte, so the length stays the same. Most accented small letters lie 32 above
// their capitals (0xE9 becomes 0xC9), three lie 16 above (0x9A becomes 0x8A), and 0xFF maps to
// 0x9F. 0xF7 is the division sign and is left alone.
std::string UpperCase1252Text(std::string_view text) {
    std::string out(text);
    for (auto& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            ch = static_cast<char>(c - 32);
        else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
            ch = static_cast<char>(c - 32);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            ch = static_cast<char>(c - 16);
        else if (c == 0xFF)
            ch = static_cast<char>(0x9F);
    }
    return out;
}

TIndustryOutline TIndustryOutline::Build(std::string_view text, const TSicIndexTable& table,
                                         std::string_view fileName, std::string_view outlineName) {
    TIndustryOutline outline;
    auto& nodes = outline.nodes_;
    std::vector<int> lastAtDepth; // the latest node of each depth on the current path
    std::size_t lineNo = 0;
    auto add = [&](std::string_view line) {
        // Empty lines count for the error messages but make no node and use up no index entry.
        ++lineNo;
        if (line.empty())
            return;
        auto fail = [&](const std::string& what) {
            throw codec::EFormatError(
                fmt::format("{}, {}, line {}: {}", fileName, outlineName, lineNo, what));
        };
        TIndustryNode n;
        while (!line.empty() && line.front() == '\t') {
            ++n.depth;
            line.remove_prefix(1);
        }
        // The path length is the greatest depth allowed: after nodes at depths 0 and 1 it is 2, so
        // one more level fits. An empty path admits depth 0 alone.
        if (n.depth > static_cast<int>(lastAtDepth.size()))
            fail(nodes.empty() ? "the first node is not at the top of the outline"
                               : "the node lies more than one level below the node above it");
        // Checked before the node count is used as an index into the table.
        if (nodes.size() >= table.size())
            fail(fmt::format("the outline has more nodes than the {} index entries", table.size()));
        // Cutting the path to the node's depth leaves its parent last. With nodes 0, 1 and 2 at
        // depths 0, 1 and 2, a new node 3 at depth 1 cuts the path to node 0, which becomes its
        // parent; the path is then 0, 3.
        lastAtDepth.resize(static_cast<std::size_t>(n.depth));
        n.parent = n.depth > 0 ? lastAtDepth.back() : -1;
        if (n.parent >= 0)
            nodes[static_cast<std::size_t>(n.parent)].hasChildren = true;
        n.text = std::string(line);
        n.upper = UpperCase1252Text(n.text);
        n.entry = table[nodes.size()];
        lastAtDepth.push_back(static_cast<int>(nodes.size()));
        nodes.push_back(std::move(n));
    };
    ForEachOutlineLine(text, add);
    return outline;
}

TIndustryOutline TIndustryOutline::Decode(std::span<const std::uint8_t> indexBytes,
                                          TOutlineOrder order) {
    const auto file = DecodeSicIndexFile(indexBytes);
    if (order == TOutlineOrder::Code)
        return Build(file.codeOutline, file.primary, kSicIndexFileName, "code outline");
    return Build(file.nameOutline, file.byName, kSicIndexFileName, "name outline");
}

TIndustryOutline TIndustryOutline::Read(const std::filesystem::path& dataFolder,
                                        TOutlineOrder order) {
    const auto path = codec::FindReleaseFile(dataFolder, kSicIndexFileName)
                          .value_or(dataFolder / kSicIndexFileName);
    base::TMyFileStream stream(path.string(), base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
    stream.ReadBuffer(bytes.data(), bytes.size());
    stream.Close();
    return Decode(bytes, order);
}

int TIndustryOutline::Find(std::string_view upperText, std::size_t from) const {
    // An empty text would be found in any node. A start past the end, as after a hit on the last
    // node, skips the loop and also gives -1.
    if (upperText.empty())
        return -1;
    for (std::size_t i = from; i < nodes_.size(); ++i)
        if (nodes_[i].upper.find(upperText) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

int TIndustryOutline::FindCode(std::string_view code) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // An offset of -1 marks an unused entry, and the scan ends at the first one, so nodes
        // after it are not compared.
        if (nodes_[i].entry.offset == -1)
            break;
        if (IndexCodeText(nodes_[i].entry.code) == code)
            return static_cast<int>(i);
    }
    return -1;
}

int TIndustryOutline::TopOf(int node) const {
    // A parent's index is smaller than its child's, so the climb ends. A negative node is returned
    // unchanged, and one past the end throws std::out_of_range.
    while (node >= 0 && nodes_.at(static_cast<std::size_t>(node)).parent >= 0)
        node = nodes_[static_cast<std::size_t>(node)].parent;
    return node;
}

} // namespace movra::refdata::industry
