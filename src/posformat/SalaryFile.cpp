/*
 * Converts the salary file between its bytes and TSalaryFile, and supplies the equality and size
 * error that go with it. Decoding reads the header first, checks that the rest divides into whole
 * records, then hands each slice to the inline DecodeSalaryRecord of the header. Encoding writes
 * the date and appends the records one after another in vector order. That order carries meaning,
 * since a record is found by its position alone.
 */
#include "posformat/SalaryFile.h"

#include "codec/ByteCursor.h"
#include "codec/FormatError.h"

#include <bit>
#include <cstring>
#include <fmt/format.h>

namespace movra::posformat {
namespace {

// Stricter than float comparison in one way and looser in another: 0.0 and -0.0 differ here, while
// a NaN equals a NaN with the same bits.
bool SameBits(const TEndPtLine& a, const TEndPtLine& b) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.m) == bits(b.m);
}

} // namespace

bool operator==(const TSalaryRecord& a, const TSalaryRecord& b) {
    // End lines compare by their bits, so a round trip of any float (NaN too) counts as equal.
    return a.dot == b.dot && a.desSeek == b.desSeek && a.desLen == b.desLen && a.xAxis == b.xAxis &&
           a.tolvaneRef == b.tolvaneRef && a.noc == b.noc && a.sicMethod == b.sicMethod &&
           a.vStdDev == b.vStdDev && a.salaries == b.salaries && a.canSal == b.canSal &&
           SameBits(a.loLine, b.loLine) && SameBits(a.hiLine, b.hiLine) &&
           a.reportTo == b.reportTo && a.dotExists == b.dotExists && a.popPct == b.popPct &&
           a.bonusPcts == b.bonusPcts && a.sblScreenVer == b.sblScreenVer &&
           a.sicRanges == b.sicRanges;
}

std::string DecodeSalaryHeader(std::span<const std::uint8_t> bytes) {
    codec::TByteReader r(bytes, kSalaryFileName);
    r.Require(kSalaryHeaderSize, "header");
    return r.ShortString(10, "header date");
}

// A recordNo of 0 means the caller gave no number, so the message names only the file.
void ThrowSalaryRecordSize(std::size_t size, std::size_t recordNo) {
    const std::string name = recordNo ? fmt::format("{} record {}", kSalaryFileName, recordNo)
                                      : std::string(kSalaryFileName);
    throw codec::EFormatError(
        fmt::format("{}: {} bytes where a record takes {}", name, size, kSalaryRecordSize));
}

// The order of the writes is the file layout: DecodeSalaryRecord reads fixed offsets, so moving or
// resizing one write shifts every field after it. For example, the fields up to vStdDev take 17
// bytes, which puts the first salary at offset 17.
void EncodeSalaryRecord(const TSalaryRecord& rec, std::vector<std::uint8_t>& out) {
    codec::TByteWriter w;
    w.I32(rec.dot);
    w.I32(rec.desSeek);
    w.U16(rec.desLen);
    w.I8(rec.xAxis);
    w.U16(rec.tolvaneRef);
    w.U16(rec.noc);
    w.U8(static_cast<std::uint8_t>(rec.sicMethod));
    w.U8(rec.vStdDev);
    for (auto s : rec.salaries)
        w.I32(s);
    w.I32(rec.canSal);
    for (const auto* l : {&rec.loLine, &rec.hiLine}) {
        w.F32(l->x);
        w.F32(l->y);
        w.F32(l->m);
    }
    w.U8(rec.reportTo);
    w.U8(rec.dotExists);
    w.U16(rec.popPct);
    for (auto b : rec.bonusPcts)
        w.U16(b);
    w.U8(rec.sblScreenVer);
    w.Bytes(rec.sicRanges);
    out.insert(out.end(), w.Data().begin(), w.Data().end());
}

std::vector<std::uint8_t> EncodeSalaryFile(const TSalaryFile& file) {
    codec::TByteWriter w;
    w.ShortString(file.date, 10);
    auto out = w.Take();
    out.reserve(out.size() + file.records.size() * kSalaryRecordSize);
    for (const auto& rec : file.records)
        EncodeSalaryRecord(rec, out);
    return out;
}

TSalaryFile DecodeSalaryFile(std::span<const std::uint8_t> bytes) {
    TSalaryFile file;
    file.date = DecodeSalaryHeader(bytes);
    // Cannot wrap below zero, because DecodeSalaryHeader has already thrown for input shorter than
    // the header. A file of the header alone gives no records.
    const std::size_t body = bytes.size() - kSalaryHeaderSize;
    // With 216 bytes the body is 205, which is two records of 102 and 1 byte over, so the file is
    // refused.
    if (body % kSalaryRecordSize != 0)
        throw codec::EFormatError(fmt::format("{}: {} bytes after the last whole record",
                                              kSalaryFileName, body % kSalaryRecordSize));
    const std::size_t n = body / kSalaryRecordSize;
    file.records.reserve(n);
    // Slices count from 0 but messages count from 1, hence i + 1.
    for (std::size_t i = 0; i < n; ++i)
        file.records.push_back(DecodeSalaryRecord(
            bytes.subspan(kSalaryHeaderSize + i * kSalaryRecordSize, kSalaryRecordSize), i + 1));
    return file;
}

} // namespace movra::posformat
