// Whole-file reads: every byte of files around the read sizes, files whose size the system does
// not know up front, and the failures.
#include "codec/ReleaseFiles.h"

#include "MovraTestSupport.h"

#include <gtest/gtest.h>

namespace movra::codec {
namespace {

std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(ReadWholeFile, ReadsEveryByteOfFilesOfAnySize) {
    test::TTempDir dir;
    for (const std::size_t n : {0, 1, 65535, 65536, 65537, 3 * 1024 * 1024 + 5}) {
        SCOPED_TRACE(n);
        const auto bytes = Pattern(n);
        dir.Write("file.bin", bytes);
        const auto read = ReadWholeFile(dir.Path() / "file.bin");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, bytes);
    }
}

TEST(ReadWholeFile, ReadsFilesThatReportNoSize) {
    // Files of /proc say they are empty and are not.
    const auto read = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(read);
    EXPECT_NE(std::string(read->begin(), read->end()).find("Name:"), std::string::npos);
}

TEST(ReadWholeFile, NothingForWhatCannotBeRead) {
    test::TTempDir dir;
    EXPECT_FALSE(ReadWholeFile(dir.Path() / "missing"));
    EXPECT_FALSE(ReadWholeFile(dir.Path()));
}

} // namespace
} // namespace movra::codec
