#include "platform/FolderChooser.h"

#include "PlatformTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace movra::platform;
using movra::platform::test::TTempDir;

namespace fs = std::filesystem;

namespace {

TEST(FolderChooserTest, MaskMatchesWildcardsWithoutCase) {
    struct TCase {
        const char* name;
        const char* mask;
        bool matches;
    };
    const TCase cases[] = {
        {"LOMBA.DAT", "*.dat", true},
        {"acme.zul", "*.ZUL", true},
        {"acme.zu", "*.zul", false},
        {"notes.txt", "*.zul;*.txt", true},
        {"notes.doc", "*.zul; *.txt", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"anything", "", true},
        {"no-dot", "*.*", true},
        {"tolvane", "tolvane*", true},
        {"a.zul.bak", "*.zul", false},
        {"x.zul", "*", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.mask);
        EXPECT_EQ(MaskMatches(c.name, c.mask), c.matches);
    }
}

TEST(FolderChooserTest, FileListKeepsHiddenEntriesAndFoldersToTheirAttributes) {
    TTempDir dir;
    for (const char* f : {"b.zul", "A.ZUL", ".hidden.zul", "c.txt"})
        dir.Write(f, "x");
    fs::create_directory(dir.Path() / "sub.zul");
    using V = std::vector<std::string>;
    EXPECT_EQ(ListShownFiles(dir.Path(), "*.zul", 0), (V{"A.ZUL", "b.zul"}));
    EXPECT_EQ(ListShownFiles(dir.Path(), "*.zul", kShowHidden),
              (V{".hidden.zul", "A.ZUL", "b.zul"}));
    EXPECT_EQ(ListShownFiles(dir.Path(), "*.zul", kShowFolders), (V{"A.ZUL", "b.zul", "sub.zul"}));
    EXPECT_TRUE(ListShownFiles(dir.Path() / "missing", "*", 0).empty());
}

TEST(FolderChooserTest, AcceptTestRefusesFoundFoldersMissingFilesAndTheCallersNo) {
    TTempDir dir;
    dir.Write("LOMBA.DAT", "x");
    const std::string folder = dir.Str();
    const std::vector<std::string> names{"lomba.dat", "LOMBA.CTY"};
    std::string refusal;
    EXPECT_TRUE(FolderAccepted(folder, {}, false, names, {}, refusal));
    EXPECT_FALSE(FolderAccepted(folder, {folder}, false, names, {}, refusal));
    EXPECT_FALSE(FolderAccepted(folder, {}, true, names, {}, refusal));
    dir.Write("lomba.cty", "x"); // found whatever its case
    EXPECT_TRUE(FolderAccepted(folder, {}, true, names, {}, refusal));
    const TFolderAccept no = [](const std::string&, const std::vector<std::string>& n,
                                std::string& why) {
        why = "Not this one: " + std::to_string(n.size());
        return false;
    };
    EXPECT_FALSE(FolderAccepted(folder, {}, true, names, no, refusal));
    EXPECT_EQ(refusal, "Not this one: 2");
}

TEST(FolderChooserTest, DownloadLineNamesTheProductOfTheNames) {
    struct TCase {
        std::vector<std::string> names;
        std::string address;
        std::string text;
        std::string link;
    };
    const TCase cases[] = {
        {{"LOMBA.DAT", "Lomba.cnt"},
         "https://x.example/dl",
         "Click here to download the Geographic Brevmark.",
         "https://x.example/dl/lombawin-setup.run"},
        {{"tolvane"},
         "https://x.example/",
         "Click here to download the Trelliq Library.",
         "https://x.example/trelliq-setup.run"},
        {{"MovraWin.exe"},
         "https://x.example",
         "Click here to download the Quintrel.",
         "https://x.example/quintrel-setup.run"},
        {{"other.dat"}, "https://x.example", "", ""},
        {{"tolvane"}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.front() + " at " + c.address);
        const auto line = DownloadLine(c.address, c.names);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.address, c.link);
    }
}

// root/a/x.txt, root/b/LOMBA.DAT, root/c/d/lomba.dat, root/loop -> root.
class FolderSearchTest : public ::testing::Test {
protected:
    FolderSearchTest() {
        for (const char* sub : {"a", "b", "c/d"})
            fs::create_directories(dir_.Path() / sub);
        dir_.Write("a/x.txt", "x");
        dir_.Write("b/LOMBA.DAT", "x");
        dir_.Write("c/d/lomba.dat", "x");
        fs::create_directory_symlink(dir_.Path(), dir_.Path() / "loop");
    }
    // Every folder found until the walk ends, one folder a step.
    std::vector<std::string> FindAll(std::function<bool(const std::string&)> accept = {}) {
        TFolderSearch search(dir_.Path(), "*", 0, {"LOMBA.DAT"}, std::move(accept));
        std::vector<std::string> found;
        for (int guard = 0; guard < 100; ++guard) {
            const auto step = search.Step(1);
            if (step == TFolderSearch::TStep::Found)
                found.push_back(fs::relative(search.Found(), dir_.Path()).string());
            if (step == TFolderSearch::TStep::Done) {
                examined_ = search.FoldersExamined();
                return found;
            }
        }
        ADD_FAILURE() << "the walk did not end";
        return found;
    }
    TTempDir dir_;
    std::size_t examined_ = 0;
};

TEST_F(FolderSearchTest, FindsEveryHoldingFolderInOrderAndEntersNoFolderTwice) {
    EXPECT_EQ(FindAll(), (std::vector<std::string>{"b", "c/d"}));
    EXPECT_EQ(examined_, 5u); // root, a, b, c, c/d; the link back to root is not entered
}

TEST_F(FolderSearchTest, CallersTestSkipsAFolder) {
    const auto notB = [](const std::string& f) { return fs::path(f).filename() != "b"; };
    EXPECT_EQ(FindAll(notB), (std::vector<std::string>{"c/d"}));
}

TEST_F(FolderSearchTest, ReturnsBetweenStepsSoTheCallerCanStop) {
    TFolderSearch search(dir_.Path(), "*.none", 0, {}, {});
    EXPECT_EQ(search.Step(1), TFolderSearch::TStep::Running);
    EXPECT_EQ(search.FoldersExamined(), 1u);
    EXPECT_EQ(search.Step(100), TFolderSearch::TStep::Done);
}

TEST_F(FolderSearchTest, WithoutNamesAnyShownFileCounts) {
    TFolderSearch search(dir_.Path(), "*.txt", 0, {}, {});
    ASSERT_EQ(search.Step(100), TFolderSearch::TStep::Found);
    EXPECT_EQ(fs::path(search.Found()), dir_.Path() / "a");
}

} // namespace
