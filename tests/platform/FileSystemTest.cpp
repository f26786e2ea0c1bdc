// Stale temporary files: which names are the system's own, and which files a sweep removes.
#include "platform/FileSystem.h"

#include "PlatformTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace movra::platform;
using movra::platform::test::TTempDir;

namespace {

void Touch(const std::filesystem::path& file, std::time_t age) {
    std::ofstream(file) << "partial";
    const std::time_t when = std::time(nullptr) - age;
    const utimbuf times{when, when};
    ::utime(file.c_str(), &times);
}

} // namespace

TEST(TemporaryNames, OnlyTheShapesTheSavesMake) {
    const struct {
        const char* name;
        bool atomicSave, settings;
    } cases[] = {
        {".ACME.ZUL.k3v9x0aa.tmp", true, false},
        {".a.12345678.tmp", true, false},
        {".ACME.ZUL.k3v9x0a.tmp", false, false},   // seven letters
        {".ACME.ZUL.k3v9-0aa.tmp", false, false},  // not a letter or digit
        {"ACME.ZUL.k3v9x0aa.tmp", false, false},   // no leading dot
        {".ACME.ZUL.k3v9x0aa.tmpx", false, false}, // another ending
        {"registry.ini.Ab3xY9", false, true},
        {"registry.ini.Ab3xY", false, false},
        {"registry.ini", false, false},
        {"registry.ini.bak", false, false},
        {"other.ini.Ab3xY9", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTemporaryName(c.name, ".", 8, ".tmp"), c.atomicSave) << c.name;
        EXPECT_EQ(IsTemporaryName(c.name, "registry.ini", 6, ""), c.settings) << c.name;
    }
}

TEST(TemporaryNames, ASweepTakesOnlyOldFilesOfOurUserAndShape) {
    TTempDir dir;
    const auto ours = [](std::string_view n) { return IsTemporaryName(n, ".", 8, ".tmp"); };
    Touch(dir.Path() / ".A.ZUL.aaaaaaaa.tmp", 3600); // left by a killed save
    Touch(dir.Path() / ".A.ZUL.bbbbbbbb.tmp", 10);   // a save in progress elsewhere
    Touch(dir.Path() / "notes.aaaaaaaa.tmp", 3600);  // not our shape
    std::filesystem::create_directory(dir.Path() / ".d.cccccccc.tmp"); // not a file
    const bool root = ::geteuid() == 0;
    if (root) {
        Touch(dir.Path() / ".B.ZUL.dddddddd.tmp", 3600); // another user's
        ASSERT_EQ(::chown((dir.Path() / ".B.ZUL.dddddddd.tmp").c_str(), 65534, 65534), 0);
    }
    RemoveStaleTemporaries(dir.Str(), ours);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / ".A.ZUL.aaaaaaaa.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / ".A.ZUL.bbbbbbbb.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "notes.aaaaaaaa.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / ".d.cccccccc.tmp"));
    if (root) {
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / ".B.ZUL.dddddddd.tmp"));
    }
    // A folder that is not there is no error.
    RemoveStaleTemporaries(dir.Str() + "/missing", ours);
}
