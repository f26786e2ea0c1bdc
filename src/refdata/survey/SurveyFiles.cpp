/*
 * Converts between the survey files' bytes and vectors of records, and reads and writes the text
 * blocks of the survey list. Encoders append fields to a byte writer and the matching decoder
 * reads them back in the same order, so the two must change together with the record size. Files
 * made only of equal records are decoded through one template that checks the size first. The
 * graph points differ: a count leads, the records follow, and a table of names, reached through
 * offsets, ends the file.
 */
#include "refdata/survey/SurveyFiles.h"

#include "codec/ByteCursor.h"
#include "codec/FormatError.h"

#include <fmt/format.h>

namespace movra::refdata::survey {
namespace {

using codec::TByteReader;
using codec::TByteWriter;

// Builds the value from the last byte to the first, so the result does not depend on the machine's
// byte order: bytes 02 01 00 00 00 00 00 00 give 0x0102 = 258. The shifting is done unsigned,
// which also carries negative values through intact.
std::int64_t I64(TByteReader& in, std::string_view what) {
    const auto b = in.Bytes(8, what);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | b[static_cast<std::size_t>(i)];
    return static_cast<std::int64_t>(v);
}

void PutI64(TByteWriter& out, std::int64_t value) {
    auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i, v >>= 8)
        out.U8(static_cast<std::uint8_t>(v & 0xFF));
}

// The records of a file of fixed-size records; a size that is no multiple is an error.
template <typename Rec, typename ReadOne>
std::vector<Rec> DecodeRecords(std::span<const std::uint8_t> bytes, const std::string& fileName,
                               std::size_t size, ReadOne readOne) {
    // A truncated file is refused before a record is read. An empty file passes and gives no
    // records; 53 bytes with a size of 26 leave 1 over and raise the error.
    if (bytes.size() % size != 0)
        throw codec::EFormatError(fmt::format("{}: {} bytes is no whole number of {}-byte records",
                                              fileName, bytes.size(), size));
    TByteReader in(bytes, fileName);
    std::vector<Rec> out;
    out.reserve(bytes.size() / size);
    // readOne must consume exactly `size` bytes, or the records after it are read out of step.
    while (!in.AtEnd())
        out.push_back(readOne(in));
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodeOesAreas(const std::vector<TOesAreaRec>& recs) {
    TByteWriter out;
    for (const auto& r : recs) {
        // The fields add up to kOesAreaRecSize: 8 + 2 + 46 + 4 + 4 + 2 + 1 = 67, the name taking a
        // length byte and 45 characters.
        PutI64(out, r.code);
        out.U16(r.spare);
        out.ShortString(r.name, 45);
        out.I32(r.key);
        out.I32(r.offset);
        out.U16(r.count);
        out.U8(r.country);
    }
    return out.Take();
}

std::vector<TOesAreaRec> DecodeOesAreas(std::span<const std::uint8_t> bytes,
                                        const std::string& fileName) {
    return DecodeRecords<TOesAreaRec>(bytes, fileName, kOesAreaRecSize, [](TByteReader& in) {
        TOesAreaRec r;
        r.code = I64(in, "survey area code");
        r.spare = in.U16("spare");
        r.name = in.ShortString(45, "survey area name");
        r.key = in.I32("area key");
        r.offset = in.I32("data offset");
        r.count = in.U16("record count");
        r.country = in.U8("country id");
        // The offset is a signed field, so a damaged one can come out negative; it is refused
        // before a caller can use it as a position.
        if (r.offset < 0)
            in.Fail(fmt::format("negative data offset {}", r.offset));
        return r;
    });
}

std::vector<std::uint8_t> EncodeOesData(const std::vector<TOesDataRec>& recs) {
    TByteWriter out;
    for (const auto& r : recs) {
        PutI64(out, r.code);
        out.Bytes(r.rest);
    }
    return out.Take();
}

TOesDataRec DecodeOesDataRec(std::span<const std::uint8_t> bytes, const std::string& fileName,
                             std::size_t fileOffset) {
    // Longer input is refused as well as shorter. fileOffset plays no part in the reading; it only
    // tells the message where in the file the record was sought.
    if (bytes.size() != kOesDataRecSize)
        throw codec::EFormatError(
            fmt::format("{}: short survey record at byte {}", fileName, fileOffset));
    TByteReader in(bytes, fileName);
    TOesDataRec r;
    r.code = I64(in, "survey area code");
    r.rest = in.Array<18>("survey figures");
    return r;
}

std::vector<TOesDataRec> DecodeOesData(std::span<const std::uint8_t> bytes,
                                       const std::string& fileName) {
    return DecodeRecords<TOesDataRec>(bytes, fileName, kOesDataRecSize, [](TByteReader& in) {
        TOesDataRec r;
        r.code = I64(in, "survey area code");
        r.rest = in.Array<18>("survey figures");
        return r;
    });
}

std::vector<std::uint8_t> EncodeReliab(const std::vector<TReliabRec>& recs) {
    TByteWriter out;
    for (const auto& r : recs) {
        PutI64(out, r.code);
        out.U8(r.country);
        out.I32(r.soc);
        out.I32(r.observations);
        out.U16(r.compError);
        out.U16(r.popError);
    }
    return out.Take();
}

std::vector<TReliabRec> DecodeReliab(std::span<const std::uint8_t> bytes,
                                     const std::string& fileName) {
    return DecodeRecords<TReliabRec>(bytes, fileName, kReliabRecSize, [](TByteReader& in) {
        TReliabRec r;
        r.code = I64(in, "survey area code");
        r.country = in.U8("country id");
        r.soc = in.I32("SOC code");
        r.observations = in.I32("observations");
        r.compError = in.U16("compensation error");
        r.popError = in.U16("population error");
        return r;
    });
}

std::vector<std::uint8_t> EncodeSurvPop(const std::vector<TSurvPopRec>& recs) {
    TByteWriter out;
    for (const auto& r : recs) {
        PutI64(out, r.code);
        out.U8(r.country);
        out.I32(r.soc);
        out.I32(r.population);
        out.U16(r.spare);
    }
    return out.Take();
}

std::vector<TSurvPopRec> DecodeSurvPop(std::span<const std::uint8_t> bytes,
                                       const std::string& fileName) {
    return DecodeRecords<TSurvPopRec>(bytes, fileName, kSurvPopRecSize, [](TByteReader& in) {
        TSurvPopRec r;
        r.code = I64(in, "survey area code");
        r.country = in.U8("country id");
        r.soc = in.I32("SOC code");
        r.population = in.I32("surveyed population");
        r.spare = in.U16("spare");
        return r;
    });
}

// Takes two passes, since a record holds the place of its name: the first builds the name table
// and sets the offsets, the second writes the records, and the table goes last. Offsets passed in
// are ignored, and the caller's records stay unchanged because the vector is a copy. Names "Ann"
// and "Bo" get offsets 0 and 4, the length byte counting too.
std::vector<std::uint8_t> EncodeGraphPts(std::vector<TGraphPtRec> recs) {
    TByteWriter names;
    for (auto& r : recs) {
        r.nameOffset = static_cast<std::int32_t>(names.Size());
        // One length byte can state 255 at most, so a longer name is cut.
        const std::string name = r.name.substr(0, 255);
        names.U8(static_cast<std::uint8_t>(name.size()));
        names.Bytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    }
    TByteWriter out;
    out.I32(static_cast<std::int32_t>(recs.size()));
    for (const auto& r : recs) {
        out.I32(r.dotCode);
        out.U16(r.sic);
        PutI64(out, r.areaCode);
        out.U8(r.country);
        out.U8(r.level);
        out.U16(r.experience100);
        out.I32(r.salary);
        out.F64(r.date);
        out.I32(r.nameOffset);
        out.U8(r.source);
    }
    out.Bytes(names.Data());
    return out.Take();
}

std::vector<TGraphPtRec> DecodeGraphPts(std::span<const std::uint8_t> bytes,
                                        const std::string& fileName) {
    TByteReader in(bytes, fileName);
    const std::int32_t n = in.I32("record count");
    // Compared in 64 bits, and before the vector is allocated, so a corrupt count cannot ask for a
    // huge buffer. Two records need 70 bytes after the count.
    if (n < 0 || static_cast<std::uint64_t>(n) * kGraphPtRecSize > in.Remaining())
        throw codec::EFormatError(fmt::format(
            "{}: record count {} does not fit the file of {} bytes", fileName, n, bytes.size()));
    // Name offsets count from here: with n = 2 the table starts at byte 4 + 70 = 74.
    const std::size_t tableStart = 4 + static_cast<std::size_t>(n) * kGraphPtRecSize;
    const auto table = bytes.subspan(tableStart);
    std::vector<TGraphPtRec> out(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& r = out[i];
        r.dotCode = in.I32("occupational code");
        r.sic = in.U16("industry code");
        r.areaCode = I64(in, "area code");
        r.country = in.U8("country id");
        r.level = in.U8("level");
        r.experience100 = in.U16("experience");
        r.salary = in.I32("salary");
        r.date = in.F64("data date");
        r.nameOffset = in.I32("name offset");
        r.source = in.U8("source type");
        // With an empty table even offset 0 fails, so a record without a name still needs a zero
        // length byte to point at.
        if (r.nameOffset < 0 || static_cast<std::size_t>(r.nameOffset) >= table.size())
            throw codec::EFormatError(
                fmt::format("{}: record {}: name offset {} is past the name table of {} bytes",
                            fileName, i + 1, r.nameOffset, table.size()));
        const std::size_t at = static_cast<std::size_t>(r.nameOffset);
        const std::size_t len = table[at];
        // `at` is below the table's size here, so the subtraction cannot wrap. In a table of 10
        // bytes, a name at 6 may have at most 3 characters.
        if (len > table.size() - at - 1)
            throw codec::EFormatError(fmt::format(
                "{}: record {}: name at {} runs past the name table", fileName, i + 1, at));
        r.name.assign(reinterpret_cast<const char*>(table.data() + at + 1), len);
    }
    return out;
}

// Only the first two semicolons separate: "A ; B ; C; D" gives "A", "B" and "C; D". Without a
// semicolon the whole text is the title and the other parts stay empty.
TSvaEntry SplitSvaEntry(std::string_view text) {
    auto trim = [](std::string_view s) {
        // The unsigned comparison drops spaces and control characters but keeps Windows-1252
        // letters above 0x7F, which are negative where char is signed.
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
            s.remove_prefix(1);
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
            s.remove_suffix(1);
        return std::string(s);
    };
    TSvaEntry e;
    const auto first = text.find(';');
    e.title = trim(text.substr(0, first));
    if (first == std::string_view::npos)
        return e;
    const auto rest = text.substr(first + 1);
    const auto second = rest.find(';');
    e.source = trim(rest.substr(0, second));
    if (second != std::string_view::npos)
        e.address = trim(rest.substr(second + 1));
    return e;
}

std::vector<std::string> DecodeSvaBlock(std::span<const std::uint8_t> file, std::int64_t seek,
                                        std::int64_t len, const std::string& fileName) {
    // The start is tested before it is subtracted, so the remainder cannot wrap. In a file of 100
    // bytes with seek 90, a len of 10 passes and 11 raises the error.
    if (seek < 0 || len < 0 || static_cast<std::uint64_t>(seek) > file.size() ||
        static_cast<std::uint64_t>(len) > file.size() - static_cast<std::uint64_t>(seek))
        throw codec::EFormatError(
            fmt::format("{}: survey block at byte {} of {} bytes lies outside the file of {} bytes",
                        fileName, seek, len, file.size()));
    std::size_t size = static_cast<std::size_t>(len);
    if (size > kSvaMostBytes)
        size = kSvaMostBytes;
    TByteReader in(file.subspan(static_cast<std::size_t>(seek), size), fileName);
    std::vector<std::string> out;
    // A block too short for its head counts as empty, not as an error.
    if (in.Remaining() < 4)
        return out;
    in.Bytes(4, "block head");
    // Tells a block shortened by the byte limit from a complete one. In the shortened one an entry
    // that does not fit ends the list quietly; in a complete one it is an error.
    const bool cut = size < static_cast<std::size_t>(len);
    while (!in.AtEnd() && out.size() < kSvaMostEntries) {
        const std::size_t l = in.U8("entry length");
        if (cut && l > in.Remaining())
            break; // the entry the byte limit cuts off is not read
        const auto text = in.Bytes(l, "survey entry");
        out.emplace_back(reinterpret_cast<const char*>(text.data()), text.size());
        // The last entry may lack its full 4-byte tail; its text is already kept.
        if (in.Remaining() < 4)
            break;
        in.Bytes(4, "entry tail");
    }
    return out;
}

std::vector<std::uint8_t> EncodeSvaBlock(const std::vector<std::string>& entries) {
    TByteWriter out;
    out.I32(0); // the block's length, set below (the reader skips it)
    for (const auto& e : entries) {
        const std::string text = e.substr(0, 255);
        out.U8(static_cast<std::uint8_t>(text.size()));
        out.Bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        out.I32(0);
    }
    auto bytes = out.Take();
    // The stored length includes the head itself: one entry of 4 characters makes 4 + 1 + 4 + 4 =
    // 13, stored as 0D 00 00 00.
    const auto size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    return bytes;
}

} // namespace movra::refdata::survey
