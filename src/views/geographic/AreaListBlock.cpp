/*
 * Converts the rows of the Geographic List to and from their block in the profile file. Writing
 * goes from EncodeAreaListBlock through EncodeAreaRow and closes with a terminator record. Reading
 * pulls one fixed-size record at a time from a byte source, tests it for the terminator and only
 * then decodes it; the version for bytes in memory merely wraps them in such a source.
 * EncodeAreaRow and DecodeAreaRow must keep the same field order, as the file carries no field
 * names.
 */
#include "views/geographic/AreaListBlock.h"

#include "codec/FormatError.h"
#include "refdata/profile/OrgFile.h"

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <string_view>

namespace movra::views::geographic {

namespace {

TAreaTableRec Terminator() {
    TAreaTableRec t = EmptyAreaRow();
    t.Data.city.Set(kAreaListTerminator);
    return t;
}

// The name is stored as a length byte followed by its characters at the start of the record, so
// the same test serves both record sizes. Whatever follows the name is ignored.
bool IsTerminatorName(std::span<const std::uint8_t> rec) {
    const std::string_view t(kAreaListTerminator);
    return rec[0] == t.size() && std::memcmp(rec.data() + 1, t.data(), t.size()) == 0;
}

float Amount(codec::TByteReader& in, std::string_view what) {
    const float v = in.F32(what);
    if (!std::isfinite(v))
        in.Fail(fmt::format("the {} is no number", what));
    return v;
}

// Any byte other than 0 becomes 1, so a row written back may differ from the byte read.
std::uint8_t Flag(codec::TByteReader& in, std::string_view what) {
    return in.U8(what) != 0 ? 1 : 0;
}

} // namespace

// Clears every byte, so unused characters of the names are written to the file as zeros.
TAreaTableRec EmptyAreaRow() {
    TAreaTableRec r;
    std::memset(&r, 0, sizeof r);
    return r;
}

void EncodeAreaRow(const TAreaTableRec& row, codec::TByteWriter& out) {
    refdata::profile::EncodeCityRec(row.Data, out);
    out.F32(row.Sal);
    out.F32(row.Act);
    out.F32(row.Col);
    out.U8(row.User);
    out.U8(row.UserSal);
    out.U8(row.UserCol);
    out.U8(row.UserArea);
}

TAreaTableRec DecodeAreaRow(codec::TByteReader& in) {
    TAreaTableRec r = EmptyAreaRow();
    r.Data = refdata::profile::DecodeCityRec(in);
    r.Sal = Amount(in, "survey salary");
    r.Act = Amount(in, "actual salary");
    r.Col = Amount(in, "cost-of-living salary");
    r.User = Flag(in, "frozen flag");
    r.UserSal = Flag(in, "typed salary flag");
    r.UserCol = Flag(in, "typed cost-of-living flag");
    r.UserArea = Flag(in, "typed area flag");
    return r;
}

std::vector<std::uint8_t> EncodeAreaListBlock(std::span<const TAreaTableRec> rows) {
    std::size_t n = rows.size();
    // Only nameless rows at the end are dropped; those in between are written so that later rows
    // keep their numbers. With names in rows 1 and 4, four rows and the terminator make 5 * 220 =
    // 1100 bytes.
    while (n > 0 && !RowHasName(rows[n - 1]))
        --n;
    codec::TByteWriter out;
    for (std::size_t i = 0; i < n; ++i)
        EncodeAreaRow(rows[i], out);
    EncodeAreaRow(Terminator(), out);
    return out.Take();
}

TAreaListContent ReadAreaListBlock(const TBlockSource& source, bool older,
                                   const std::string& fileName) {
    TAreaListContent content;
    const std::size_t size = older ? kOlderAreaRecSize : kAreaRecSize;
    std::vector<std::uint8_t> rec(size);
    for (int row = 1;; ++row) {
        // An older list that reaches 100 rows ends here, without a terminator being read.
        if (older && row > kOlderAreaListMax)
            break;
        std::size_t got = 0;
        // The source may deliver less than was asked for; only 0 means the end.
        while (got < size) {
            const std::size_t n = source(rec.data() + got, size - got);
            if (n == 0)
                break;
            got += n;
        }
        // Counts the terminator and dropped rows too: three rows give 4 * 220 = 880 bytes in the
        // current layout.
        content.bytesRead += got;
        if (got == 0 && row == 1)
            return content; // no block at all
        if (got < size)
            throw codec::EFormatError(
                got == 0
                    ? fmt::format("{}: the Geographic List ends without its last record "
                                  "after row {}",
                                  fileName, row - 1)
                    : fmt::format("{}: row {} of the Geographic List is cut off", fileName, row));
        if (IsTerminatorName(rec))
            break;
        codec::TByteReader in(rec, fmt::format("{}: row {} of the Geographic List", fileName, row));
        if (older) {
            std::string name = in.ShortString(60, "area name");
            content.names.push_back(std::move(name));
            continue;
        }
        TAreaTableRec r = DecodeAreaRow(in);
        // Rows past the capacity are still decoded, so a damaged one raises an error and reading
        // goes on to the terminator.
        if (row <= kAreaListCapacity)
            content.rows.push_back(r);
    }
    return content;
}

TAreaListContent DecodeAreaListBlock(std::span<const std::uint8_t> bytes, bool older,
                                     const std::string& fileName) {
    // Position in the bytes, kept between calls of the lambda; once it reaches the end, the lambda
    // returns 0.
    std::size_t at = 0;
    return ReadAreaListBlock(
        [&](std::uint8_t* buffer, std::size_t n) {
            const std::size_t k = std::min(n, bytes.size() - at);
            if (k > 0)
                std::memcpy(buffer, bytes.data() + at, k);
            at += k;
            return k;
        },
        older, fileName);
}

} // namespace movra::views::geographic
