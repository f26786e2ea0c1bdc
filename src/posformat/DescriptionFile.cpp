#include "posformat/DescriptionFile.h"

#include "codec/FormatError.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace movra::posformat {

std::vector<std::uint8_t> EncodeDesStretch(const TDesStretch& stretch) {
    std::vector<std::uint8_t> out;
    for (const auto& p : stretch) {
        for (char c : p.text) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b == kDesParagraphEnd || b == kDesOverviewEnd)
                throw std::invalid_argument("description paragraph holds a separator byte");
            out.push_back(b);
        }
        out.push_back(p.endsOverview ? kDesOverviewEnd : kDesParagraphEnd);
    }
    return out;
}

TDesStretch DecodeDesStretch(std::span<const std::uint8_t> bytes) {
    bytes = bytes.first(std::min(bytes.size(), kDesMaxStretch));
    TDesStretch out;
    std::string text;
    bool skipBlanks = false;
    auto finish = [&](bool overview) {
        if (text.size() > kDesMaxParagraph)
            text.resize(kDesMaxParagraph);
        out.push_back({std::move(text), overview});
        text.clear();
    };
    for (std::uint8_t b : bytes) {
        if (b == kDesParagraphEnd || b == kDesOverviewEnd) {
            finish(b == kDesOverviewEnd);
            skipBlanks = true;
            continue;
        }
        if (skipBlanks && b == ' ')
            continue;
        skipBlanks = false;
        text.push_back(static_cast<char>(b));
    }
    if (!text.empty())
        finish(false);
    return out;
}

std::span<const std::uint8_t> DesStretchBytes(std::span<const std::uint8_t> file, TDesLocation at) {
    if (at.seek < 0 || static_cast<std::size_t>(at.seek) > file.size() ||
        file.size() - static_cast<std::size_t>(at.seek) < at.len)
        throw codec::EFormatError(
            fmt::format("{}: description at byte {} of {} bytes runs past the end "
                        "of the file ({} bytes)",
                        kDescriptionFileName, at.seek, at.len, file.size()));
    return file.subspan(static_cast<std::size_t>(at.seek), at.len);
}

TDesLocation TDescriptionFileWriter::Add(const TDesStretch& stretch) {
    const auto bytes = EncodeDesStretch(stretch);
    if (bytes.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("description stretch longer than 65535 bytes");
    if (bytes_.size() + bytes.size() >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("description file past 2^31 bytes");
    TDesLocation at{static_cast<std::int32_t>(bytes_.size()),
                    static_cast<std::uint16_t>(bytes.size())};
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return at;
}

} // namespace movra::posformat
