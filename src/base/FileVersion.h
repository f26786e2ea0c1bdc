#pragma once
// Versions of our own files.
//
// Each of our programs and libraries carries its version in an ELF note (section
// ".note.quintrel.version", note name "Quintrel", type kVersionNoteType) whose 52-byte
// descriptor is TFixedFileInfo: thirteen little-endian 32-bit numbers, beginning with the
// signature 0xFEEF04BD and the structure version 0x00010000, then the file version (most and
// least significant halves), the product version, and flags, system, type, subtype and date
// words (zero). A version a.b.c.d is stored as ms = a << 16 | b, ls = c << 16 | d. The note
// is compiled in from VersionNote.cpp with the project version and build number 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace movra::base {

inline constexpr std::uint32_t kVersionNoteType = 0x5156'0001;
inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
inline constexpr std::size_t kFixedFileInfoSize = 52;

struct TFixedFileInfo {
    std::uint32_t signature = 0;
    std::uint32_t strucVersion = 0;
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
    std::array<std::uint32_t, 7> rest{};
};

// Reads `count` bytes at `offset` of a file; false when they are not all there.
using TReadAt = std::function<bool(std::uint64_t offset, void* buffer, std::size_t count)>;

// Finds the version note in a little-endian ELF file (32 or 64 bit) of `fileSize` bytes.
// False when the file is no such ELF file, has no note, or its descriptor is shorter than
// 52 bytes. Never trusts an offset or a size of the file.
bool ReadVersionNote(const TReadAt& readAt, std::uint64_t fileSize, TFixedFileInfo& info);

// "major.minor.release.build" of the two 32-bit halves: each 16-bit part is written from its
// four hexadecimal digits without leading zeros, in decimal ("0" when nothing is left) unless
// `hex`; with `hex` an empty low part is "0" and an empty high part stays empty.
std::string FormatFileVersion(std::uint32_t ms, std::uint32_t ls, bool hex);

// The product version (`productVersion`) or the file version of `fileName`; "0.0.0.0" when the
// file is missing or carries no version note.
std::string FileVersionText(const std::string& fileName, bool productVersion, bool hex);

} // namespace movra::base
