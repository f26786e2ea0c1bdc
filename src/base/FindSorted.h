#pragma once
// Binary searches over indexes of a sorted collection that the caller reaches through a
// function (the caller's data travels in the closure).

#include <functional>
#include <string>
#include <string_view>

namespace movra::base {

// Compares the item at `index` with the searched one: negative when the item sorts before it,
// zero when they match, positive when it sorts after.
using TFindProbe = std::function<int(int index)>;
// The text of the item at `index` (UTF-8).
using TFindGetText = std::function<std::string(int index)>;

// Searches lo..hi. Returns the matching index; when nothing matches, the last index probed
// with closestMatch (-1 for an empty range), else -1.
int FindSorted(int lo, int hi, const TFindProbe& probe, bool closestMatch);

// The first index in lo..hi whose text, in capitals, begins with `key` in capitals (equals it
// with `exact`; then any equal item may be returned). Texts are compared as UTF-16 code units;
// the items must be sorted that way. Result and closestMatch as for FindSorted.
int FindSortedText(std::string_view key, int lo, int hi, bool closestMatch, bool exact,
                   const TFindGetText& getText);

} // namespace movra::base
