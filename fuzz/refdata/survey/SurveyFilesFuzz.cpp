// The occupational-survey files. The first byte picks the reader: the survey area list, the
// survey records, the reliability and population files, the observations with their name
// table, a block of the survey list (the next eight bytes its address and length) or the
// population template's filling (the next four bytes the population). What decodes must come
// back the same through the writer; nothing may read outside the buffer.
#include "codec/FormatError.h"
#include "refdata/survey/SurveyFiles.h"
#include "refdata/survey/SurveyStatistics.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

using namespace movra::refdata::survey;

std::int32_t Word(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i)
        v |= std::uint32_t(b[at + i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

template <typename Decode, typename Encode>
void RoundTrip(std::span<const std::uint8_t> bytes, Decode decode, Encode encode) {
    const auto recs = decode(bytes);
    const auto again = encode(recs);
    if (again.size() != bytes.size() || std::memcmp(again.data(), bytes.data(), bytes.size()) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    try {
        switch (data[0] % 7) {
        case 0: {
            const auto recs = DecodeOesAreas(rest);
            if (DecodeOesAreas(EncodeOesAreas(recs)).size() != recs.size())
                std::abort();
            break;
        }
        case 1:
            RoundTrip(
                rest, [](auto b) { return DecodeOesData(b); },
                [](const auto& r) { return EncodeOesData(r); });
            break;
        case 2:
            RoundTrip(
                rest, [](auto b) { return DecodeReliab(b); },
                [](const auto& r) { return EncodeReliab(r); });
            break;
        case 3:
            RoundTrip(
                rest, [](auto b) { return DecodeSurvPop(b); },
                [](const auto& r) { return EncodeSurvPop(r); });
            break;
        case 4: {
            const auto recs = DecodeGraphPts(rest);
            const auto again = DecodeGraphPts(EncodeGraphPts(recs));
            if (again.size() != recs.size())
                std::abort();
            for (std::size_t i = 0; i < recs.size(); ++i)
                if (again[i].name != recs[i].name || again[i].salary != recs[i].salary)
                    std::abort();
            break;
        }
        case 5: {
            const auto seek = Word(rest, 0), len = Word(rest, 4);
            const auto file = rest.size() > 8 ? rest.subspan(8) : rest.subspan(rest.size());
            for (const auto& e : DecodeSvaBlock(file, seek, len, "movrawin.sva"))
                SplitSvaEntry(e);
            break;
        }
        default: {
            const auto p = Word(rest, 0);
            const auto text = rest.size() > 4 ? rest.subspan(4) : rest.subspan(rest.size());
            const auto out = FillPopulationTemplate(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), p,
                "TITLE {x}", "AREA\\");
            // The template's first 10,000 bytes, no more, are filled in.
            if (text.size() <= 10000 &&
                out.size() < text.size() - std::min<std::size_t>(text.size(), 5 * 15))
                std::abort();
            break;
        }
        }
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}
