#pragma once
// The industry browser's outlines: the trees stored in the industry index MovraWinPba.Idx,
// one in code order (its nodes belong to the entries of the primary index) and one in name
// order (the name index). Layout: docs/formats/industry-file.md.
//
// A damaged outline is an error naming the file, the outline and the line: a first node
// that is not at the top, a node more than one level below the node above it, or more nodes
// than the index has entries.

#include "refdata/industry/IndustryFiles.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::industry {

enum class TOutlineOrder { Code, Name };

struct TIndustryNode {
    int depth = 0;
    std::string text;  // as stored (Windows-1252)
    std::string upper; // in capitals, for the search
    int parent = -1;   // node index; -1 at the top
    bool hasChildren = false;
    TSicIndexEntry entry; // entry k of the outline's index table
};

// Windows-1252 text in capitals (ASCII and the accented letters of the code page).
std::string UpperCase1252Text(std::string_view text);

class TIndustryOutline {
public:
    TIndustryOutline() = default;
    // The tree of one outline section (plain text) over its index table. Raises
    // codec::EFormatError naming `fileName`, the outline and the line.
    static TIndustryOutline Build(std::string_view text, const TSicIndexTable& table,
                                  std::string_view fileName, std::string_view outlineName);
    // The outline of `order` from the index file's bytes.
    static TIndustryOutline Decode(std::span<const std::uint8_t> indexBytes, TOutlineOrder order);
    // Reads the index file of the data folder (a missing or short file raises the file
    // stream's error) and builds the outline of `order`.
    static TIndustryOutline Read(const std::filesystem::path& dataFolder, TOutlineOrder order);

    const std::vector<TIndustryNode>& Nodes() const { return nodes_; }
    std::size_t Size() const { return nodes_.size(); }
    const TIndustryNode& Node(std::size_t i) const { return nodes_.at(i); }

    // The first node at or after `from`, in tree order, whose text in capitals holds
    // `upperText` (already in capitals); -1 when none does or the text is empty.
    int Find(std::string_view upperText, std::size_t from = 0) const;
    // The first node (in tree order) whose entry's four-digit code is `code`, among the used
    // entries; -1 when none.
    int FindCode(std::string_view code) const;
    // The top-level node a node lies under (itself at the top).
    int TopOf(int node) const;

private:
    std::vector<TIndustryNode> nodes_;
};

} // namespace movra::refdata::industry
