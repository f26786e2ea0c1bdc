#pragma once
// "Pelt Code Help" without the window: the occupational-group outline of MOVRADOT.OUT with the
// first three digits of each node from MOVRADOT.IDX, the worker-function digits 4 to 6 (the
// worker-function scale: data, people, things), and the Pelt code pattern they make.

#include "posformat/PeltOutline.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace movra::poslib {

inline constexpr const char* kAnyValue = "ANY VALUE";

// The names of the worker-function digits 0.. of each column: data (digit 4), people (digit
// 5), things (digit 6).
const std::array<std::vector<const char*>, 3>& WorkerFunctions();

class TPeltCodeHelp {
public:
    // Reads both files of the data folder (found without regard to case). A missing or
    // unreadable file raises the file stream's error; a damaged one codec::EFormatError.
    static TPeltCodeHelp Read(const std::filesystem::path& dataFolder);
    explicit TPeltCodeHelp(std::vector<posformat::TDotNode> nodes) : nodes_(std::move(nodes)) {}

    const std::vector<posformat::TDotNode>& Nodes() const { return nodes_; }

    // "???.???-???" with the selected node's three digits in front (node -1: none) and each
    // worker function's digit in places 5, 6 and 7 (-1: "ANY VALUE"); the last three places
    // stay "???".
    std::string CalculatedCode(int node, int data, int people, int things) const;

private:
    std::vector<posformat::TDotNode> nodes_;
};

// The nine-character pattern of a shown code: the text without its "." and "-".
std::string PeltPattern(std::string_view shownCode);

} // namespace movra::poslib
