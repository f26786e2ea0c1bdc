/*
 * Reads, writes, sorts and searches the ZIP code records. ReadZipFile finds the file and hands its
 * bytes to DecodeZipFile, which refuses records out of order, because FindZipRecord searches by
 * halving and relies on that order. A typed code has to go through NormalizeZipKey before the
 * search, as codes are compared byte by byte.
 */
#include "refdata/areas/ZipData.h"

#include "base/FindSorted.h"
#include "base/TMyFileStream.h"
#include "codec/ByteCursor.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"

#include <algorithm>
#include <fmt/format.h>

namespace movra::refdata::areas {
namespace {

using codec::EFormatError;
using codec::TByteReader;
using codec::TByteWriter;

int CompareCodes(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

std::vector<TZipCodeFileRec> DecodeZipFile(std::span<const std::uint8_t> bytes) {
    // Checked before any reading: 130 bytes would be two records and 10 bytes over, and are
    // refused as a whole. Zero bytes pass and give an empty list.
    if (bytes.size() % kZipRecordSize != 0)
        throw EFormatError(fmt::format("{}: {} bytes are not a whole number of {}-byte records",
                                       kZipFileName, bytes.size(), kZipRecordSize));
    TByteReader in(bytes, kZipFileName);
    std::vector<TZipCodeFileRec> out;
    out.reserve(bytes.size() / kZipRecordSize);
    while (!in.AtEnd()) {
        TZipCodeFileRec r{};
        r.zip.Set(in.ShortString(7, "ZIP code"));
        r.poCity.Set(in.ShortString(30, "post-office city"));
        r.poState.Set(in.ShortString(2, "post-office state"));
        r.tolvaneCityCode = in.U16("area number");
        r.long_ = in.F64("longitude");
        r.lat = in.F64("latitude");
        // Equal codes in a row are accepted; only a smaller code is an error. The current record
        // is not in the list yet, so its number counted from one is the size plus one.
        if (!out.empty() && CompareCodes(r.zip.Get(), out.back().zip.Get()) < 0)
            throw EFormatError(fmt::format("{}: record {} (code \"{}\") sorts before the code "
                                           "\"{}\" of the record ahead of it",
                                           kZipFileName, out.size() + 1, r.zip.Get(),
                                           out.back().zip.Get()));
        out.push_back(r);
    }
    return out;
}

std::vector<std::uint8_t> EncodeZipFile(const std::vector<TZipCodeFileRec>& records) {
    TByteWriter out;
    for (const auto& r : records) {
        out.ShortString(r.zip.Get(), 7);
        out.ShortString(r.poCity.Get(), 30);
        out.ShortString(r.poState.Get(), 2);
        out.U16(r.tolvaneCityCode);
        out.F64(r.long_);
        out.F64(r.lat);
    }
    return out.Take();
}

void SortZipRecords(std::vector<TZipCodeFileRec>& records) {
    // A stable sort keeps records with the same code in the order they came in.
    std::stable_sort(records.begin(), records.end(),
                     [](const TZipCodeFileRec& a, const TZipCodeFileRec& b) {
                         return a.zip.Get() < b.zip.Get();
                     });
}

std::string NormalizeZipKey(std::string_view typed) {
    std::string key;
    for (char c : typed) {
        // Only the space character is dropped; hyphens and tabs stay. Typing "k1a 0b1" gives
        // "K1A0B1".
        if (c == ' ')
            continue;
        key += platform::AsciiUpper(c);
    }
    return key;
}

int FindZipRecord(const std::vector<TZipCodeFileRec>& records, std::string_view key) {
    if (records.empty())
        return -1;
    // An index from here does not prove a match, since a neighbour is returned when the code is
    // missing. A caller that needs an exact hit must compare the code itself.
    return base::FindSorted(
        0, static_cast<int>(records.size()) - 1,
        [&](int i) { return CompareCodes(records[static_cast<std::size_t>(i)].zip.Get(), key); },
        true);
}

std::optional<std::vector<TZipCodeFileRec>> ReadZipFile(const std::filesystem::path& folder) {
    // The first folder that holds the file decides. If the copy in "sub" is damaged, the exception
    // goes to the caller and "tq" is not tried.
    for (const char* sub : {"sub", "tq"}) {
        const auto file = platform::FindFileNoCase(folder / sub, kZipFileName);
        if (!file)
            continue;
        base::TMyFileStream in(file->string(), base::TFileMode::fmOpenRead);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Size()));
        in.ReadBuffer(bytes.data(), bytes.size());
        return DecodeZipFile(bytes);
    }
    return std::nullopt;
}

} // namespace movra::refdata::areas
