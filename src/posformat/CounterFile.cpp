#include "posformat/CounterFile.h"

#include "base/TMyFileStream.h"
#include "codec/ByteCursor.h"
#include "codec/FormatError.h"
#include "codec/ReleaseFiles.h"

#include <fmt/format.h>

namespace movra::posformat {

TCounterRecord TCounterRecord::ForRelease(const codec::TReleaseDate& date) {
    TCounterRecord rec;
    for (std::size_t i = 0; i < kCounterTag.size(); ++i)
        rec.words[i] = kCounterTag[i];
    const auto m = static_cast<std::uint16_t>(date.month);
    const auto d = static_cast<std::uint16_t>(date.day);
    const auto y = static_cast<std::uint16_t>(date.year);
    rec.words[10] = m;
    rec.words[11] = d;
    rec.words[12] = y;
    rec.words[13] = m;
    rec.words[14] = d;
    rec.words[15] = y;
    return rec;
}

std::optional<TCounterRecord> DecodeCounterFile(std::span<const std::uint8_t> bytes) {
    TCounterRecord rec;
    if (bytes.size() >= kCounterSize) {
        codec::TByteReader r(bytes.first(kCounterSize), "counter file");
        for (auto& w : rec.words)
            w = r.U16("word");
        for (std::size_t i = 0; i < kCounterTag.size(); ++i)
            if (rec.words[i] != kCounterTag[i])
                return std::nullopt;
        return rec;
    }
    if (bytes.size() != kOldCounterSize)
        return std::nullopt;
    // Older form: bytes 0..4 stand for the first five tag words; byte 5 must be '_' for the
    // sixth; bytes 6..21 are the words at 12..42, one byte each, years stored less 1900.
    if (bytes[5] != '_')
        return std::nullopt;
    for (std::size_t i = 0; i < kCounterTag.size(); ++i)
        rec.words[i] = kCounterTag[i];
    for (std::size_t i = 6; i < kOldCounterSize; ++i)
        rec.words[i] = bytes[i];
    for (std::size_t yearWord : {12u, 15u, 18u})
        rec.words[yearWord] = static_cast<std::uint16_t>(rec.words[yearWord] + 1900);
    return rec;
}

std::vector<std::uint8_t> EncodeCounterFile(const TCounterRecord& rec) {
    codec::TByteWriter w;
    for (auto v : rec.words)
        w.U16(v);
    return w.Take();
}

std::optional<TCounterRecord> ReadCounterFile(const std::filesystem::path& folder,
                                              std::string_view name, bool strict) {
    const std::string fileName = fmt::format("{}.CNT", name);
    if (!strict) {
        std::optional<TCounterRecord> rec;
        if (auto path = codec::FindReleaseFile(folder, fileName)) {
            if (auto bytes = codec::ReadWholeFile(*path))
                rec = DecodeCounterFile(*bytes);
        }
        return rec;
    }
    // Strict: errors of opening and reading pass through with their own texts; a record that
    // is not a counter record is the "Invalid" error.
    const auto path = codec::FindReleaseFile(folder, fileName).value_or(folder / fileName);
    base::TMyFileStream stream(path.string(), base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(stream.Size() == static_cast<std::int64_t>(kOldCounterSize)
                                        ? kOldCounterSize
                                        : kCounterSize);
    stream.ReadBuffer(bytes.data(), bytes.size());
    auto rec = DecodeCounterFile(bytes);
    if (!rec)
        throw codec::EFormatError(fmt::format("Invalid {} file.", fileName));
    return rec;
}

} // namespace movra::posformat
