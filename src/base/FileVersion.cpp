#include "base/FileVersion.h"

#include "base/TMyFileStream.h"

#include <cstring>
#include <vector>

namespace movra::base {

namespace {

constexpr std::uint32_t kShtNote = 7;
constexpr std::size_t kMaxNoteSection = 1 << 16;

std::uint64_t LittleEndian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

bool FindInNotes(const std::vector<unsigned char>& notes, std::uint64_t align,
                 TFixedFileInfo& info) {
    static const char kName[] = "Quintrel"; // with its terminating zero: 9 bytes
    const auto padded = [align](std::uint64_t n) { return (n + align - 1) / align * align; };
    std::uint64_t pos = 0;
    while (notes.size() - pos >= 12) {
        const unsigned char* h = notes.data() + pos;
        const std::uint64_t namesz = LittleEndian(h, 4);
        const std::uint64_t descsz = LittleEndian(h + 4, 4);
        const auto type = static_cast<std::uint32_t>(LittleEndian(h + 8, 4));
        pos += 12;
        const std::uint64_t left = notes.size() - pos;
        if (padded(namesz) > left || padded(descsz) > left - padded(namesz))
            return false;
        const unsigned char* name = notes.data() + pos;
        const unsigned char* desc = name + padded(namesz);
        if (type == kVersionNoteType && namesz == sizeof kName &&
            std::memcmp(name, kName, sizeof kName) == 0) {
            if (descsz < kFixedFileInfoSize)
                return false;
            std::uint32_t words[13];
            for (int i = 0; i < 13; ++i)
                words[i] = static_cast<std::uint32_t>(LittleEndian(desc + 4 * i, 4));
            info.signature = words[0];
            info.strucVersion = words[1];
            info.fileVersionMS = words[2];
            info.fileVersionLS = words[3];
            info.productVersionMS = words[4];
            info.productVersionLS = words[5];
            std::memcpy(info.rest.data(), words + 6, sizeof info.rest);
            return true;
        }
        pos += padded(namesz) + padded(descsz);
    }
    return false;
}

// Parts of the four hexadecimal digits of `part`, leading zeros removed.
std::string HexDigits(std::uint32_t part) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (int shift = 12; shift >= 0; shift -= 4)
        s.push_back(digits[(part >> shift) & 0xF]);
    const auto first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string() : s.substr(first);
}

std::string FormatHalf(std::uint32_t v, bool hex) {
    const std::string high = HexDigits(v >> 16);
    const std::string low = HexDigits(v & 0xFFFF);
    if (hex)
        return high + "." + (low.empty() ? "0" : low);
    return std::to_string(v >> 16) + "." + std::to_string(v & 0xFFFF);
}

} // namespace

bool ReadVersionNote(const TReadAt& readAt, std::uint64_t fileSize, TFixedFileInfo& info) {
    unsigned char ident[64] = {};
    if (fileSize < 52 || !readAt(0, ident, 16))
        return false;
    if (std::memcmp(ident,
                    "\x7F"
                    "ELF",
                    4) != 0 ||
        ident[5] != 1)
        return false;
    const bool is64 = ident[4] == 2;
    if (!is64 && ident[4] != 1)
        return false;
    const std::size_t ehSize = is64 ? 64 : 52;
    if (fileSize < ehSize || !readAt(0, ident, ehSize))
        return false;
    const std::uint64_t shoff =
        is64 ? LittleEndian(ident + 0x28, 8) : LittleEndian(ident + 0x20, 4);
    const std::uint64_t shentsize = LittleEndian(ident + (is64 ? 0x3A : 0x2E), 2);
    const std::uint64_t shnum = LittleEndian(ident + (is64 ? 0x3C : 0x30), 2);
    const std::size_t minEntry = is64 ? 64 : 40;
    if (shoff == 0 || shnum == 0 || shentsize < minEntry || shoff > fileSize ||
        shnum > (fileSize - shoff) / shentsize)
        return false;
    for (std::uint64_t i = 0; i < shnum; ++i) {
        unsigned char sh[64];
        if (!readAt(shoff + i * shentsize, sh, minEntry))
            return false;
        if (LittleEndian(sh + 4, 4) != kShtNote)
            continue;
        const std::uint64_t offset = is64 ? LittleEndian(sh + 24, 8) : LittleEndian(sh + 16, 4);
        const std::uint64_t size = is64 ? LittleEndian(sh + 32, 8) : LittleEndian(sh + 20, 4);
        const std::uint64_t align = is64 ? LittleEndian(sh + 48, 8) : LittleEndian(sh + 32, 4);
        if (size == 0 || size > kMaxNoteSection || offset > fileSize || size > fileSize - offset)
            continue;
        std::vector<unsigned char> notes(static_cast<std::size_t>(size));
        if (!readAt(offset, notes.data(), notes.size()))
            continue;
        if (FindInNotes(notes, align == 8 ? 8 : 4, info))
            return true;
    }
    return false;
}

std::string FormatFileVersion(std::uint32_t ms, std::uint32_t ls, bool hex) {
    return FormatHalf(ms, hex) + "." + FormatHalf(ls, hex);
}

std::string FileVersionText(const std::string& fileName, bool productVersion, bool hex) {
    TFixedFileInfo info;
    bool ok = false;
    try {
        TMyFileStream stream(fileName, TFileMode::fmOpenRead);
        const auto size = static_cast<std::uint64_t>(stream.Size());
        ok = ReadVersionNote(
            [&](std::uint64_t offset, void* buffer, std::size_t count) {
                if (offset > size || count > size - offset)
                    return false;
                stream.Seek(static_cast<std::int64_t>(offset));
                return stream.Read(buffer, count) == count;
            },
            size, info);
    } catch (const std::exception& e) {
        if (!IsStreamError(e))
            throw;
    }
    if (!ok)
        return "0.0.0.0";
    return productVersion ? FormatFileVersion(info.productVersionMS, info.productVersionLS, hex)
                          : FormatFileVersion(info.fileVersionMS, info.fileVersionLS, hex);
}

} // namespace movra::base
