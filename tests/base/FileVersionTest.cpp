#include "base/FileVersion.h"

#include "TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace movra::base {
namespace {

using test::TTempFolder;
using test::WriteText;

TEST(FileVersion, FormatFileVersion) {
    // Each 32-bit word holds two parts, the high half first: 0x000A'00FF gives 10 and 255, or A
    // and FF in hex. In hex a zero low half is still printed as 0.
    const struct {
        std::uint32_t ms, ls;
        bool hex;
        std::string text;
    } cases[] = {
        {0x0001'0002, 0x0003'0004, false, "1.2.3.4"},
        {0x000A'00FF, 0x1000'FFFF, false, "10.255.4096.65535"},
        {0, 0, false, "0.0.0.0"},
        {0x000A'00FF, 0x1000'FFFF, true, "A.FF.1000.FFFF"},
        {0x0001'0000, 0x0000'0002, true, "1.0..2"}, // empty high parts stay empty in hex
        {0, 0, true, ".0..0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::FormatFileVersion(c.ms, c.ls, c.hex), c.text);
    }
}

TEST(FileVersion, OurOwnProgramCarriesTheProjectVersion) {
    const std::string expected = std::to_string(MOVRA_VERSION_MAJOR) + "." +
                                 std::to_string(MOVRA_VERSION_MINOR) + "." +
                                 std::to_string(MOVRA_VERSION_PATCH) + ".0";
    // This path leads to the running test program itself, so its embedded version must agree with
    // the build's macros, both as file and as product version.
    EXPECT_EQ(base::FileVersionText("/proc/self/exe", false, false), expected);
    EXPECT_EQ(base::FileVersionText("/proc/self/exe", true, false), expected);
}

// A minimal little-endian ELF64 file: header, one note section holding `notes`.
std::string ElfWithNotes(const std::string& notes) {
    std::string elf(64, '\0');
    // Stores the low byte first by shifting, so the result does not depend on the byte order of
    // the host.
    const auto put = [&elf](std::size_t at, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            elf[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    // The literal is split because the E after \x7F would otherwise be read as another hex digit.
    // The bytes after ELF say 64-bit, little-endian, version 1.
    std::memcpy(elf.data(),
                "\x7F"
                "ELF\x02\x01\x01",
                7);
    const std::size_t notesAt = 64;
    // Rounds the end of the notes up to a multiple of 8: 20 bytes of notes take 24, which puts the
    // section table at 88.
    const std::size_t shoff = notesAt + (notes.size() + 7) / 8 * 8;
    // These three fields are the table's offset, the size of one entry, and the number of entries.
    put(0x28, shoff, 8);
    put(0x3A, 64, 2);
    put(0x3C, 2, 2);
    elf += notes;
    elf.resize(shoff + 128, '\0');
    const std::size_t sh = shoff + 64; // section 1; section 0 stays null
    put(sh + 4, 7, 4);                 // SHT_NOTE
    put(sh + 24, notesAt, 8);
    // The exact length without the padding, so a reader does not take the filler for another note.
    put(sh + 32, notes.size(), 8);
    put(sh + 48, 4, 8);
    return elf;
}

std::string Note(const std::string& name, std::uint32_t type, const std::string& desc) {
    std::string note;
    const auto word = [&note](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            note.push_back(static_cast<char>(v >> (8 * i)));
    };
    // The stored name size counts the closing NUL but not the padding: an eight-letter name is
    // stored as 9 and takes 12 bytes.
    word(static_cast<std::uint32_t>(name.size() + 1));
    word(static_cast<std::uint32_t>(desc.size()));
    word(type);
    note += name;
    note.push_back('\0');
    note.resize((note.size() + 3) / 4 * 4, '\0');
    note += desc;
    note.resize((note.size() + 3) / 4 * 4, '\0');
    return note;
}

std::string Descriptor(std::uint32_t fileMs, std::uint32_t fileLs, std::uint32_t prodMs,
                       std::uint32_t prodLs, std::size_t size = base::kFixedFileInfoSize) {
    // The words not listed are zero. Thirteen words make 52 bytes, so a size of 48 cuts off the
    // last one for the "too short" case.
    const std::uint32_t words[13] = {
        base::kFixedFileInfoSignature, 0x10000, fileMs, fileLs, prodMs, prodLs};
    std::string desc(reinterpret_cast<const char*>(words), sizeof words);
    desc.resize(size, '\0');
    return desc;
}

TEST(FileVersion, VersionNoteOfAFile) {
    TTempFolder dir;
    // The unrelated note comes first, so the reader has to step over it by its stored sizes and
    // padding.
    const std::string good = Note("GNU", 3, "build-id") +
                             Note("Quintrel", base::kVersionNoteType,
                                  Descriptor(0x0002'0001, 0x0007'000C, 0x0003'0000, 0x0000'0001));
    // Cutting the good file at 100 bytes keeps the header, but the section table it points to now
    // lies beyond the end.
    const struct {
        std::string what, bytes, fileVersion, productVersion;
    } cases[] = {
        {"note after another", ElfWithNotes(good), "2.1.7.12", "3.0.0.1"},
        {"descriptor too short",
         ElfWithNotes(Note("Quintrel", base::kVersionNoteType, Descriptor(1, 1, 1, 1, 48))),
         "0.0.0.0", "0.0.0.0"},
        {"other note type", ElfWithNotes(Note("Quintrel", 1, Descriptor(1, 1, 1, 1))), "0.0.0.0",
         "0.0.0.0"},
        {"truncated file", ElfWithNotes(good).substr(0, 100), "0.0.0.0", "0.0.0.0"},
        {"no ELF file", "just some text, long enough to hold an ELF header if it were one....",
         "0.0.0.0", "0.0.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(dir / "lib.so", c.bytes);
        EXPECT_EQ(base::FileVersionText(dir / "lib.so", false, false), c.fileVersion);
        EXPECT_EQ(base::FileVersionText(dir / "lib.so", true, false), c.productVersion);
    }
    // The hex flag does not matter for a missing file: the result is the plain text, not the
    // ".0..0" that formatting zeros in hex would give.
    EXPECT_EQ(base::FileVersionText(dir / "missing.so", false, true), "0.0.0.0");
}

} // namespace
} // namespace movra::base
