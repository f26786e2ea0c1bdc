/*
 * Searches a small folder tree on disk that the fixture builds anew for each test. The tests pass
 * a mask, wanted names and optional hooks to the search, then compare the folder and name it
 * reports with paths built by the fixture's own helper. Results land in two fixture members that
 * later searches in the same test overwrite, so the checks must follow their search directly.
 */
#include "TestSupport.h"
#include "base/FileUtils.h"
#include "base/TextCase.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>

namespace movra::base {
namespace {

namespace fs = std::filesystem;
using test::TTempFolder;
using test::WriteText;
using Texts = std::vector<std::string>;

// root/
//   a/loop -> root        (a link loop)
//   a/readme.txt
//   b/.hidden/Setup.EXE
//   c/deep/setup.exe
class SearchFolderTree : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b/.hidden");
        fs::create_directories(dir / "c/deep");
        fs::create_directory_symlink(dir.Path(), dir / "a/loop");
        WriteText(dir / "a/readme.txt", "");
        WriteText(dir / "b/.hidden/Setup.EXE", "");
        WriteText(dir / "c/deep/setup.exe", "");
    }

    // Passes an empty start folder, so the folder to search has to be part of the mask, as in
    // dir.Path() + "*.exe".
    bool Search(const std::string& mask, const Texts& names,
                const base::TFolderSearchHooks& hooks = {}, unsigned attributes = base::faAnyFile) {
        return base::SearchFolderTree("", mask, attributes, names, hooks, found, foundName);
    }
    // The folder as the search reports it: capitals, no trailing '/'.
    std::string Upper(const std::string& sub) const {
        // Path() ends with '/', so Upper("") would keep that slash while Upper("a") has none;
        // dropping it lets the root compare equal as well.
        std::string path = dir.Path() + sub;
        if (path.back() == '/')
            path.pop_back();
        return base::UpperCaseText(path);
    }

    TTempFolder dir;
    std::string found, foundName;
};

TEST_F(SearchFolderTree, FindsTheFirstFileDepthFirstThroughALinkLoop) {
    const std::string cwd = fs::current_path().string();
    ASSERT_TRUE(Search(dir.Path() + "*.exe", {"SETUP.EXE", "INSTALL.EXE"}));
    EXPECT_EQ(found, Upper("b/.hidden")); // hidden folders are searched, in name order
    EXPECT_EQ(foundName, "SETUP.EXE");
    EXPECT_EQ(fs::current_path().string(), cwd);

    // Names empty: any file matching the mask counts.
    ASSERT_TRUE(Search(dir.Path() + "*.txt", {}));
    // The foundName check after this one also shows that the "SETUP.EXE" left by the first search
    // is overwritten.
    EXPECT_EQ(found, Upper("a"));
    EXPECT_EQ(foundName, "");

    // found still holds the "a" folder from the search above, so the empty result proves that a
    // failed search clears it.
    EXPECT_FALSE(Search(dir.Path() + "*.none", {}));
    EXPECT_EQ(found, "");
}

TEST_F(SearchFolderTree, AcceptSkipsTheFilesOfAFolder) {
    Texts offered;
    base::TFolderSearchHooks hooks;
    // Refusing b/.hidden passes over the Setup.EXE there, yet the walk goes on, so the next match
    // is in c/deep. The lower-case name given to this search matches as well.
    hooks.accept = [&](const std::string& folder) {
        offered.push_back(folder);
        return folder != Upper("b/.hidden");
    };
    ASSERT_TRUE(Search(dir.Path() + "*.exe", {"setup.exe"}, hooks));
    EXPECT_EQ(found, Upper("c/deep"));
    EXPECT_EQ(offered, (Texts{Upper(""), Upper("a"), Upper("b"), Upper("b/.hidden"), Upper("c"),
                              Upper("c/deep")}))
        << "the loop folder is not entered again";
}

TEST_F(SearchFolderTree, CancelFlagSetWhileSearchingStopsIt) {
    std::atomic<bool> cancel{false};
    int pumps = 0;
    base::TFolderSearchHooks hooks;
    hooks.cancel = &cancel;
    hooks.pump = [&] {
        // The flag turns true in the second call. A match exists in b/.hidden, so a false result
        // can only come from the cancel; the limit of 3 leaves room for one more call before the
        // search notices.
        if (++pumps == 2)
            cancel = true; // the user presses Cancel while the first folders are searched
    };
    EXPECT_FALSE(Search(dir.Path() + "*.exe", {"SETUP.EXE"}, hooks));
    EXPECT_EQ(found, "");
    EXPECT_LE(pumps, 3);
}

TEST_F(SearchFolderTree, MaskWithoutFolderStartsAtTheDrive) {
    // Has no trailing '/', and the mask names no folder, so this first argument alone decides
    // where the search starts.
    std::string drive = dir.Path() + "c";
    ASSERT_TRUE(
        base::SearchFolderTree(drive, "SETUP.*", base::faAnyFile, {}, {}, found, foundName));
    EXPECT_EQ(found, Upper("c/deep"));
    // Hidden files need faHidden.
    WriteText(dir / "c/.setup.exe", "");
    ASSERT_TRUE(
        base::SearchFolderTree(drive, "*setup.exe", base::faAnyFile, {}, {}, found, foundName));
    EXPECT_EQ(found, Upper("c"));
    // With attributes 0 the hidden c/.setup.exe no longer counts and the search goes down to
    // c/deep, whereas faAnyFile stopped at c.
    ASSERT_TRUE(base::SearchFolderTree(drive, "*setup.exe", 0, {}, {}, found, foundName));
    EXPECT_EQ(found, Upper("c/deep"));
}

} // namespace
} // namespace movra::base
