#include "platform/Folders.h"

#include "PlatformTestSupport.h"
#include "platform/FileSystem.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace movra::platform;
using movra::platform::test::TEnvScope;
using movra::platform::test::TTempDir;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    // The mask drops the file type bits: a folder's 040700 becomes 0700, which the tests can
    // compare directly.
    return st.st_mode & 07777;
}

} // namespace

TEST(Folders, RuntimeFolderIsPrivateAndCreatedUnderTheRuntimeDir) {
    TTempDir dir;
    TEnvScope runtime("XDG_RUNTIME_DIR", dir.Str());
    const std::string folder = RuntimeFolder();
    EXPECT_EQ(folder, dir.Str() + "/quintrel/");
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(TempFolder(), folder + "tmp/");
    EXPECT_EQ(ModeOf(folder + "tmp/"), 0700u);
}

TEST(Folders, RuntimeFolderFallsBackToAPrivateCacheFolder) {
    TTempDir dir;
    TEnvScope runtime("XDG_RUNTIME_DIR", std::nullopt);
    // The cache folder does not exist yet, so RuntimeFolder has to create the folders above run as
    // well.
    TEnvScope cache("XDG_CACHE_HOME", dir.Str() + "/cache");
    EXPECT_EQ(RuntimeFolder(), dir.Str() + "/cache/quintrel/run/");
    EXPECT_EQ(ModeOf(dir.Str() + "/cache/quintrel/run"), 0700u);
}

TEST(Folders, RuntimeFolderRefusesAFolderOthersCouldUse) {
    // Each case puts something at the very path RuntimeFolder is about to use. It must throw and
    // neither use nor repair what it finds there.
    struct Case {
        const char* what;
        void (*prepare)(const std::string& folder, const std::string& scratch);
    };
    const Case cases[] = {
        {"open to others",
         [](const std::string& f, const std::string&) { ::mkdir(f.c_str(), 0755); }},
        {"a symbolic link",
         [](const std::string& f, const std::string& scratch) {
             ::mkdir((scratch + "/elsewhere").c_str(), 0700);
             ::symlink((scratch + "/elsewhere").c_str(), f.c_str());
         }},
        {"owned by another user",
         [](const std::string& f, const std::string&) {
             ::mkdir(f.c_str(), 0700);
             // Giving a folder to another user normally takes root rights, so this can fail on an
             // ordinary account.
             if (::chown(f.c_str(), 65534, 65534) != 0)
                 GTEST_SKIP() << "cannot give a folder away here";
         }},
        {"a plain file", [](const std::string& f, const std::string&) { std::ofstream(f) << "x"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps what one case left at quintrel out of the next.
        TTempDir dir;
        TEnvScope runtime("XDG_RUNTIME_DIR", dir.Str());
        c.prepare(dir.Str() + "/quintrel", dir.Str());
        // GTEST_SKIP returns only from the lambda, so the loop arrives here all the same. Without
        // root the folder still belongs to this user and there is nothing to refuse.
        if (::geteuid() != 0 && std::string(c.what) == "owned by another user")
            continue;
        EXPECT_THROW(RuntimeFolder(), EFolderError);
    }
}

TEST(Folders, UserAndProgramFolders) {
    TTempDir dir;
    TEnvScope data("XDG_DATA_HOME", dir.Str());
    EXPECT_EQ(AppDataFolder(), dir.Str() + "/");
    EXPECT_EQ(UserFolder(), dir.Str() + "/Tolvane/Quintrel/");
    // UserFolder also creates the folders it names; nothing else in this test does.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Tolvane" / "Quintrel"));
    {
        TEnvScope program("MOVRA_PROGRAM_DIR", "/opt/q");
        EXPECT_EQ(ProgramFolder(), "/opt/q/");
    }
    // Without the variable the folder is that of the running executable. Adding the executable's
    // file name must give its full path again, which also proves the closing '/'.
    TEnvScope program("MOVRA_PROGRAM_DIR", std::nullopt);
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(ProgramFolder() + std::filesystem::path(exe).filename().string(), exe);
}

TEST(Folders, FilesAreFoundWithoutRegardToCase) {
    TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "TQ");
    std::ofstream(dir.Path() / "MovraWin.POS") << "x";
    std::ofstream(dir.Path() / "TQ" / "TolvaneUpdate") << "x";
    struct Case {
        const char* name;
        const char* found; // relative to dir, nullptr: not found
    };
    // Every part of a path is matched without regard to case, and '\\' separates parts as '/'
    // does. The result carries the names as they are on disk. A mere beginning such as movrawin.po
    // does not match.
    const Case cases[] = {
        {"MovraWin.POS", "MovraWin.POS"},
        {"MOVRAWIN.pos", "MovraWin.POS"},
        {"movrawin.po", nullptr},
        {"tq\\tolvaneupdate", "TQ/TolvaneUpdate"},
        {"tq/TOLVANEUPDATE", "TQ/TolvaneUpdate"},
        {"tq", "TQ"},
        {"", nullptr},
        {"nothere/MovraWin.POS", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FindFileNoCase(dir.Path(), c.name);
        if (c.found == nullptr) {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, dir.Path() / c.found);
        }
    }
    EXPECT_EQ(ResolveNoCase(dir.Path(), "movrawin.pos"), dir.Path() / "MovraWin.POS");
    // With no such file the request comes back with '\\' turned into '/'. Its folder stays "tq" as
    // asked for, although TQ exists on disk.
    EXPECT_EQ(ResolveNoCase(dir.Path(), "tq\\New.TXT"), dir.Path() / "tq/New.TXT");
}

TEST(FileSystem, WriteProbeAndDriveChecks) {
    TTempDir dir;
    EXPECT_TRUE(FolderWritable(dir.Str()));
    EXPECT_TRUE(FolderWritable(dir.Str() + "/"));
    // The write probe must not leave its file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_test_.@@@"));
    EXPECT_FALSE(FolderWritable(dir.Str() + "/missing"));

    EXPECT_TRUE(DriveReady(dir.Str()));
    EXPECT_TRUE(DriveReady(dir.Str() + "/not/yet/made.txt")); // judged by the nearest parent
    EXPECT_TRUE(DriveReady(""));
    EXPECT_FALSE(ReadOnlyMount(dir.Str()));
}
