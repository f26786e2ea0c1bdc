/*
 * Finds the positions that share a Pelt code and turns them into one joined text or a list of
 * titles. AltTitlePositions scans the records of the shared block; the other two functions fill in
 * a query for it and fetch the titles of the indices it returns. No result is kept between calls.
 */
#include "poslib/TAltTitles.h"

#include <algorithm>

namespace movra::poslib {

std::vector<std::uint16_t> AltTitlePositions(const TPosDatabase& db, const TAltTitleQuery& query) {
    std::vector<std::uint16_t> out;
    const TPosSharedData& data = db.Shared();
    const unsigned count = std::min<unsigned>(data.count, kMaxPositions);
    for (unsigned i = 0; i < count; ++i) {
        const TPosDataRec& rec = data.recs[i];
        // Indices count from 1: recs[0] is position 1, so an exceptIndex of 0 excludes nothing.
        const auto index = static_cast<std::uint16_t>(i + 1);
        if (rec.dot != query.peltCode || index == query.exceptIndex)
            continue;
        if (query.exceptTitle && rec.name.Get() == *query.exceptTitle)
            continue;
        if (query.country && !db.PosInCountry(index, *query.country, false))
            continue;
        out.push_back(index);
    }
    return out;
}

std::string AltTitlesText(const TPosDatabase& db, std::uint16_t index) {
    const TPosDataRec rec = db.Record(index);
    // Hybrid jobs share the code -1, so a scan would list other hybrids as alternates.
    if (rec.dot == -1)
        return kNoAltTitles;
    TAltTitleQuery query;
    query.peltCode = rec.dot;
    query.exceptIndex = index;
    query.country = static_cast<std::uint8_t>(db.Shared().country);
    std::string text;
    for (std::uint16_t q : AltTitlePositions(db, query)) {
        if (!text.empty())
            text += "; ";
        text += db.Record(q).name.Get();
    }
    return text.empty() ? kNoAltTitles : text;
}

std::vector<std::string> RetrieveAltTitles(const TPosDatabase& db, int high, std::string_view title,
                                           std::int32_t code) {
    std::vector<std::string> titles;
    if (high < 0)
        return titles;
    TAltTitleQuery query;
    query.peltCode = code;
    query.exceptTitle = std::string(title);
    for (std::uint16_t q : AltTitlePositions(db, query)) {
        // Tested before the add: with high = 2 the sizes 0, 1 and 2 pass, which gives three
        // titles.
        if (static_cast<int>(titles.size()) > high)
            break;
        titles.push_back(db.Record(q).name.Get());
    }
    return titles;
}

} // namespace movra::poslib
