#include "base/FindSorted.h"

#include "base/TextCase.h"

namespace movra::base {

int FindSorted(int lo, int hi, const TFindProbe& probe, bool closestMatch) {
    int index = -1;
    while (hi >= lo) {
        // (lo + hi) div 2 rounded toward zero, without overflowing.
        const long long sum = static_cast<long long>(lo) + hi;
        index = static_cast<int>(sum / 2);
        const int r = probe(index);
        if (r < 0)
            lo = index + 1;
        else if (r > 0)
            hi = index - 1;
        else
            return index;
    }
    return closestMatch ? index : -1;
}

int FindSortedText(std::string_view key, int lo, int hi, bool closestMatch, bool exact,
                   const TFindGetText& getText) {
    const std::u16string upperKey = UpperCase16(key);
    const auto itemText = [&](int index) {
        std::u16string text = UpperCase16(getText(index));
        if (!exact && text.size() > upperKey.size())
            text.resize(upperKey.size());
        return text;
    };
    const int first = lo;
    return FindSorted(
        lo, hi,
        [&](int index) {
            const int c = itemText(index).compare(upperKey);
            if (c < 0)
                return -1;
            if (c > 0)
                return 1;
            // Not exact: keep going left until the previous item no longer matches, so the
            // search ends on the first matching item.
            if (!exact && index != first && !(itemText(index - 1) < upperKey))
                return 1;
            return 0;
        },
        closestMatch);
}

} // namespace movra::base
