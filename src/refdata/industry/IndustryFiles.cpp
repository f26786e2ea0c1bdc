/*
 * Converts the industry index, the industry records and the overlay records between file bytes and
 * structs, field by field through a byte reader or writer. Decoding and encoding mirror each
 * other: the sequence of calls is the file layout, so a field added or moved in one direction has
 * to change in the other as well. Whole-file functions cut the input into tables or records and
 * hand the pieces to the single-item decoders. The executive block has its own pair of functions
 * because industry records and overlay records both embed it. Outline text takes a separate path,
 * from scrambled section to plain text to a list of nodes and back. No state is kept between
 * calls.
 */
#include "refdata/industry/IndustryFiles.h"

#include "codec/FormatError.h"
#include "codec/TScrambler.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fmt/format.h>

namespace movra::refdata::industry {
namespace {

using codec::EFormatError;
using codec::TByteReader;
using codec::TByteWriter;

static_assert(std::endian::native == std::endian::little, "the record layouts are little-endian");

// The width comes from the array type, so changing a field's declared size also changes the file
// layout. No terminator is added: a value that fills the field has no zero byte and must not be
// handled as a C string.
template <std::size_t N> void ReadChars(TByteReader& in, char (&field)[N], std::string_view what) {
    const auto b = in.Bytes(N, what);
    std::memcpy(field, b.data(), N);
}
// Writes the full width, including whatever follows a zero byte, so that later fields stay at
// their fixed positions.
template <std::size_t N> void WriteChars(TByteWriter& out, const char (&field)[N]) {
    for (char c : field)
        out.U8(static_cast<std::uint8_t>(c));
}

TExecEquation ReadEquation(TByteReader& in) {
    TExecEquation e;
    for (std::size_t i = 0; i < kExecPoints; ++i)
        e.pay[i] = in.I32("executive pay point");
    return e;
}
void WriteEquation(TByteWriter& out, const TExecEquation& e) {
    for (std::size_t i = 0; i < kExecPoints; ++i)
        out.I32(e.pay[i]);
}

// `what` names the group in error messages, since three groups of the same shape are read through
// here. Each band is stored as coefficient, then intercept value, not as two separate runs.
TSicModDataEquas ReadBands(TByteReader& in, std::string_view what) {
    TSicModDataEquas m;
    for (auto& b : m.band) {
        b.coef = in.F32(what);
        b.intr = in.F32(what);
    }
    return m;
}
void WriteBands(TByteWriter& out, const TSicModDataEquas& m) {
    for (const auto& b : m.band) {
        out.F32(b.coef);
        out.F32(b.intr);
    }
}

} // namespace

// The size check comes first, so short input fails before an entry is filled in. Bytes beyond the
// table are not looked at; a caller with more data passes a slice. One entry takes 2 + 2 + 4 + 4 +
// 4 = 16 bytes.
TSicIndexTable DecodeSicIndexTable(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    TByteReader in(bytes, std::string(fileName));
    in.Require(kSicIndexTableSize, "index table");
    TSicIndexTable t;
    for (auto& e : t) {
        e.code = in.U16("index entry");
        e.sec = in.U16("index entry");
        e.naics = in.I32("index entry");
        e.spare = in.Array<4>("index entry");
        e.offset = in.I32("index entry");
    }
    return t;
}

void EncodeSicIndexTable(const TSicIndexTable& table, TByteWriter& out) {
    for (const auto& e : table) {
        out.U16(e.code);
        out.U16(e.sec);
        out.I32(e.naics);
        out.Bytes(e.spare);
        out.I32(e.offset);
    }
}

// The same call works in both directions, which holds only while the scrambler starts afresh here.
// Keeping one scrambler across sections would make the second section depend on the length of the
// first.
std::string ScrambleOutline(std::string text) {
    codec::TScrambler scrambler; // restarts from the fixed seed for every section
    scrambler.Apply(text);
    return text;
}

std::vector<std::uint8_t> EncodeSicIndexFile(const TSicIndexFile& file) {
    TByteWriter out;
    EncodeSicIndexTable(file.primary, out);
    EncodeSicIndexTable(file.byName, out);
    EncodeSicIndexTable(file.spare, out);
    // Both lengths precede both texts, and they are taken from the plain text. This relies on
    // scrambling leaving the size unchanged.
    out.I32(static_cast<std::int32_t>(file.codeOutline.size()));
    out.I32(static_cast<std::int32_t>(file.nameOutline.size()));
    for (const auto* text : {&file.codeOutline, &file.nameOutline}) {
        const auto scrambled = ScrambleOutline(*text);
        out.Bytes({reinterpret_cast<const std::uint8_t*>(scrambled.data()), scrambled.size()});
    }
    return out.Take();
}

// The reads must stay in file order, because each one moves the shared reader on to the next
// block. Bytes left over after the name outline are ignored.
TSicIndexFile DecodeSicIndexFile(std::span<const std::uint8_t> bytes) {
    TSicIndexFile file;
    TByteReader in(bytes, kSicIndexFileName);
    file.primary =
        DecodeSicIndexTable(in.Bytes(kSicIndexTableSize, "primary index"), kSicIndexFileName);
    file.byName =
        DecodeSicIndexTable(in.Bytes(kSicIndexTableSize, "name index"), kSicIndexFileName);
    file.spare =
        DecodeSicIndexTable(in.Bytes(kSicIndexTableSize, "third index block"), kSicIndexFileName);
    const std::int32_t codeLen = in.I32("code outline length");
    const std::int32_t nameLen = in.I32("name outline length");
    // Negative lengths are ruled out first, as the casts would turn them into huge values. The sum
    // is formed in 64 bits: two lengths of 2,000,000,000 add up to 4,000,000,000, which a 32-bit
    // signed sum could not hold.
    if (codeLen < 0 || nameLen < 0 ||
        static_cast<std::uint64_t>(codeLen) + static_cast<std::uint64_t>(nameLen) > in.Remaining())
        throw EFormatError(fmt::format("{}: outline lengths {} and {} do not fit the {} bytes "
                                       "after byte {}",
                                       kSicIndexFileName, codeLen, nameLen, in.Remaining(),
                                       kSicOutlinesAt));
    auto text = [&](std::int32_t n, std::string_view what) {
        const auto b = in.Bytes(static_cast<std::size_t>(n), what);
        return ScrambleOutline(std::string(reinterpret_cast<const char*>(b.data()), b.size()));
    };
    file.codeOutline = text(codeLen, "code outline");
    file.nameOutline = text(nameLen, "name outline");
    return file;
}

// Only leading tabs count towards the depth; later ones stay in the text. "\t\tRetail" gives depth
// 2 and text "Retail". A line made of tabs alone is still a node, with empty text, and so takes up
// a position in the numbering that ties nodes to index entries.
std::vector<TOutlineNode> ParseOutline(std::string_view text) {
    std::vector<TOutlineNode> nodes;
    auto add = [&](std::string_view line) {
        if (line.empty())
            return;
        TOutlineNode n;
        while (!line.empty() && line.front() == '\t') {
            ++n.depth;
            line.remove_prefix(1);
        }
        n.text = line;
        nodes.push_back(std::move(n));
    };
    ForEachOutlineLine(text, add);
    return nodes;
}

// A negative depth is written as no tabs; cast directly to an unsigned size it would ask for an
// enormous string. A node with depth 0 and empty text becomes a blank line, which ParseOutline
// drops, so such a node does not survive a round trip.
std::string FormatOutline(const std::vector<TOutlineNode>& nodes) {
    std::string out;
    for (const auto& n : nodes) {
        out.append(static_cast<std::size_t>(std::max(0, n.depth)), '\t');
        out += n.text;
        out += "\r\n";
    }
    return out;
}

// Reads from the caller's reader and leaves it just past the block, so the caller can go on with
// the fields that follow. The standard error lies between the seven general equations and the two
// `npfp` ones, which is why the equations are not read in a single run.
TExecCompData DecodeExecCompData(TByteReader& in) {
    in.Require(kExecCompDataSize, "executive data");
    TExecCompData d;
    for (auto& half : d.eqs)
        for (auto& c : half.cls) {
            c.base = ReadEquation(in);
            c.bonus = ReadEquation(in);
            c.rsa = ReadEquation(in);
            c.oa = ReadEquation(in);
            c.nec = ReadEquation(in);
            c.cip = ReadEquation(in);
            c.other = ReadEquation(in);
            c.stdErr = in.F64("standard error");
            c.npfpBase = ReadEquation(in);
            c.npfpBonus = ReadEquation(in);
        }
    const auto hl = in.Bytes(sizeof d.hiLoFac, "hiLoFac");
    std::memcpy(d.hiLoFac, hl.data(), sizeof d.hiLoFac);
    return d;
}

void EncodeExecCompData(const TExecCompData& d, TByteWriter& out) {
    for (const auto& half : d.eqs)
        for (const auto& c : half.cls) {
            // This list has to keep the order in which DecodeExecCompData reads the seven
            // equations. All of them have the same type, so a swap would compile and quietly
            // exchange their values.
            for (const auto* e : {&c.base, &c.bonus, &c.rsa, &c.oa, &c.nec, &c.cip, &c.other})
                WriteEquation(out, *e);
            out.F64(c.stdErr);
            WriteEquation(out, c.npfpBase);
            WriteEquation(out, c.npfpBonus);
        }
    out.Bytes(d.hiLoFac);
}

TSicDataRecord DecodeSicRecord(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    TByteReader in(bytes, std::string(fileName));
    in.Require(kSicRecordSize, "industry record");
    auto r = ZeroSicRecord();
    ReadChars(in, r.sic, "sic");
    ReadChars(in, r.pba, "pba");
    ReadChars(in, r.naic, "naic");
    ReadChars(in, r.sec, "sec");
    ReadChars(in, r.ntee, "ntee");
    r.typ = static_cast<char>(in.U8("typ"));
    // The length byte does not control how much is read: the whole text field follows whatever its
    // value, which keeps the later fields in place even when the length is out of range.
    r.des.len = in.U8("des length");
    ReadChars(in, r.des.text, "des");
    const auto m = in.Bytes(sizeof r.mpsms, "mpsms");
    std::memcpy(r.mpsms, m.data(), sizeof r.mpsms);
    r.execCompData = DecodeExecCompData(in);
    r.sicModData = ReadBands(in, "sicModData");
    r.IncentiveModData = ReadBands(in, "IncentiveModData");
    r.NpFpModData = ReadBands(in, "NpFpModData");
    r.FpOrgs = in.I32("FpOrgs");
    r.NpOrgs = in.I32("NpOrgs");
    r.NpFpBkPt = in.I32("NpFpBkPt");
    r.mSal100m = in.U16("mSal100m");
    r.mSal1b = in.U16("mSal1b");
    r.sicBreakPt = in.I32("sicBreakPt");
    for (std::size_t i = 0; i < kTolvaneNums; ++i)
        r.tolvaneNums[i] = in.U16("tolvaneNums");
    return r;
}

void EncodeSicRecord(const TSicDataRecord& r, TByteWriter& out) {
    WriteChars(out, r.sic);
    WriteChars(out, r.pba);
    WriteChars(out, r.naic);
    WriteChars(out, r.sec);
    WriteChars(out, r.ntee);
    out.U8(static_cast<std::uint8_t>(r.typ));
    out.U8(r.des.len);
    WriteChars(out, r.des.text);
    out.Bytes(r.mpsms);
    EncodeExecCompData(r.execCompData, out);
    WriteBands(out, r.sicModData);
    WriteBands(out, r.IncentiveModData);
    WriteBands(out, r.NpFpModData);
    out.I32(r.FpOrgs);
    out.I32(r.NpOrgs);
    out.I32(r.NpFpBkPt);
    out.U16(r.mSal100m);
    out.U16(r.mSal1b);
    out.I32(r.sicBreakPt);
    for (std::size_t i = 0; i < kTolvaneNums; ++i)
        out.U16(r.tolvaneNums[i]);
}

std::vector<TSicDataRecord> DecodeSicRecordFile(std::span<const std::uint8_t> bytes) {
    // With 3726-byte records, 7452 bytes give two records and 7453 raise the error. Empty input
    // passes the check and gives an empty list.
    if (bytes.size() % kSicRecordSize != 0)
        throw EFormatError(fmt::format("{}: {} bytes are not a whole number of {}-byte records",
                                       kSicRecordFileName, bytes.size(), kSicRecordSize));
    std::vector<TSicDataRecord> records;
    records.reserve(bytes.size() / kSicRecordSize);
    for (std::size_t at = 0; at < bytes.size(); at += kSicRecordSize)
        records.push_back(DecodeSicRecord(bytes.subspan(at, kSicRecordSize), kSicRecordFileName));
    return records;
}

std::vector<std::uint8_t> EncodeSicRecordFile(const std::vector<TSicDataRecord>& records) {
    TByteWriter out;
    for (const auto& r : records)
        EncodeSicRecord(r, out);
    return out.Take();
}

// Bytes are compared as unsigned, so values from 128 up sort after ASCII instead of before it. A
// shorter code sorts before a longer one that begins with it, because its zero byte is the
// smaller. "ab" and "AB" compare equal, and bytes after a zero in both are not examined.
int ComparePba(const char* a, const char* b) {
    for (std::size_t i = 0; i < 4; ++i) {
        const auto x = static_cast<unsigned char>(platform::AsciiUpper(a[i]));
        const auto y = static_cast<unsigned char>(platform::AsciiUpper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

// Takes the list by value, so sorting leaves the caller's order alone. The stable sort keeps
// records with equal codes, such as ones differing only in letter case, in the order given.
std::vector<std::uint8_t> EncodeSicIntlFile(std::vector<TSicIntlRecord> records) {
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return ComparePba(a.pba.data(), b.pba.data()) < 0;
    });
    TByteWriter out;
    for (const auto& r : records) {
        for (char c : r.pba)
            out.U8(static_cast<std::uint8_t>(c));
        out.U8(r.country);
        EncodeExecCompData(r.execCompData, out);
    }
    return out.Take();
}

TSicIntlRecord DecodeSicIntlRecord(std::span<const std::uint8_t> bytes) {
    TByteReader in(bytes, kSicIntlFileName);
    in.Require(kSicIntlRecordSize, "overlay record");
    TSicIntlRecord r;
    for (auto& c : r.pba)
        c = static_cast<char>(in.U8("pba"));
    r.country = in.U8("country");
    r.execCompData = DecodeExecCompData(in);
    return r;
}

std::vector<TSicIntlRecord> DecodeSicIntlFile(std::span<const std::uint8_t> bytes) {
    std::vector<TSicIntlRecord> records;
    // Integer division drops the remainder: 5800 bytes give two records and leave 30 unread. Input
    // shorter than one record gives an empty list, not an error, unlike DecodeSicRecordFile.
    const std::size_t n = bytes.size() / kSicIntlRecordSize;
    records.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        records.push_back(
            DecodeSicIntlRecord(bytes.subspan(i * kSicIntlRecordSize, kSicIntlRecordSize)));
    return records;
}

} // namespace movra::refdata::industry
