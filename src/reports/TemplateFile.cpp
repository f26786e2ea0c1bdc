/*
 * Loads report templates as UTF-8 text and converts between their plain and scrambled forms.
 * ReadTemplateFile follows the caller's flag: scrambled bytes go through UnscrambleTemplate, plain
 * ones are searched for NUL and converted from Windows-1252. ScrambleTemplate and
 * UnscrambleTemplate share one byte check and one scrambling step, so what the first accepts the
 * second can read back.
 */
#include "reports/TemplateFile.h"

#include "base/MyExceptions.h"
#include "base/TextEncoding.h"
#include "codec/ReleaseFiles.h"
#include "codec/TScrambler.h"

#include <filesystem>

namespace movra::reports {

namespace {

constexpr std::size_t kHeaderSize = 5;

// Callers cast to unsigned first, since a plain char above 127 may be negative. Bytes in this
// range are the same in Windows-1252 and UTF-8.
bool ValidTemplateByte(std::uint8_t b) {
    return b >= 9 && b <= 127;
}

} // namespace

std::string ScrambleTemplate(std::string_view text) {
    // The length field has only 32 bits.
    if (text.size() > 0xFFFF'FFFFu)
        throw base::EMyException("Report template too long to scramble");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!ValidTemplateByte(static_cast<std::uint8_t>(text[i])))
            throw base::EMyException("Report template byte at offset " + std::to_string(i) +
                                     " is outside 9..127 and cannot be scrambled");
    }
    std::string out(kHeaderSize, '\0');
    const auto n = static_cast<std::uint32_t>(text.size());
    // Lowest byte first: a length of 300 (0x012C) is stored as 2C 01 00 00. Byte 0 stays 0 as the
    // mark of the scrambled form.
    for (int i = 0; i < 4; ++i)
        out[1 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    std::string body(text);
    // A new scrambler for each call starts the key stream at its beginning, as unscrambling does.
    codec::TScrambler().Apply(body);
    return out + body;
}

std::string UnscrambleTemplate(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || bytes[0] != 0)
        throw base::EMyException(std::string(kInvalidScrambledTemplate));
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(bytes[1 + i]) << (8 * i);
    // The size check above keeps this subtraction from wrapping. Missing and surplus bytes are
    // both refused: N = 300 needs exactly 305 bytes.
    if (bytes.size() - kHeaderSize != n)
        throw base::EMyException(std::string(kInvalidScrambledTemplate));
    std::string text(bytes.begin() + kHeaderSize, bytes.end());
    codec::TScrambler().Apply(text);
    // Exclusive-or accepts any input, so a damaged body can only show up here, as a byte out of
    // range.
    for (char c : text) {
        if (!ValidTemplateByte(static_cast<std::uint8_t>(c)))
            throw base::EMyException(std::string(kInvalidScrambledTemplate));
    }
    return text;
}

std::string UnscrambleTemplate(std::string_view bytes) {
    return UnscrambleTemplate(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool IsScrambledTemplate(std::string_view bytes) {
    return !bytes.empty() && bytes[0] == '\0';
}

std::string ReadTemplateFile(const std::string& path, bool scrambled) {
    std::error_code ec;
    // With the error code, a failing lookup returns false and ends in EMyException instead of a
    // filesystem exception.
    if (!std::filesystem::exists(path, ec))
        throw base::EMyException("Cannot open report template " + path);
    const auto read = codec::ReadWholeFile(path);
    if (!read)
        throw base::EMyException("Cannot read report template " + path);
    const std::string bytes(read->begin(), read->end());
    if (scrambled)
        return UnscrambleTemplate(bytes); // ASCII only: no conversion needed
    // A scrambled file read as plain is refused here, with offset 0.
    if (const auto nul = bytes.find('\0'); nul != std::string::npos)
        throw base::EMyException("Report template " + path + " holds a NUL byte at offset " +
                                 std::to_string(nul));
    return Cp1252ToUtf8(bytes);
}

std::string Cp1252CharToUtf8(unsigned char c) {
    std::string out;
    // NUL and the five bytes without a character give nothing.
    if (c != 0 && base::Cp1252Assigned(c))
        base::AppendUtf8(out, base::Cp1252CodePoint(c));
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    // A lower bound only: a byte from 0x80 up can take two or three bytes, as the euro sign does.
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            out += Cp1252CharToUtf8(b);
    }
    return out;
}

} // namespace movra::reports
