#include "platform/SiblingFolders.h"

#include "PlatformTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace movra::platform;
using movra::platform::test::TEnvScope;
using movra::platform::test::TTempDir;

namespace {

// A home, a data folder and a mount folder with two volumes (and a file that is none).
class SiblingFoldersTest : public ::testing::Test {
protected:
    SiblingFoldersTest() {
        for (const char* sub : {"home", "data", "mnt/vol-b", "mnt/vol-a"})
            std::filesystem::create_directories(dir_.Path() / sub);
        std::ofstream(dir_.Path() / "mnt" / "file") << "x";
    }
    std::string Root() const { return dir_.Str() + "/"; }

    TTempDir dir_;
    TEnvScope home_{"HOME", dir_.Str() + "/home"};
    TEnvScope data_{"XDG_DATA_HOME", dir_.Str() + "/data"};
};

TEST_F(SiblingFoldersTest, EveryKindOfPlaceInOrderWithItsOwnSubfolders) {
    TSiblingSearch search;
    search.belowInstallRoots = {"Maker", "Maker/Product"};
    search.belowSharedRoots = {"maker"};
    search.belowVolumes = {"Maker", ""};
    search.belowHome = {"Maker"};
    search.belowAppData = {"Maker/Product"};
    search.mountFolders = {Root() + "mnt", Root() + "missing"};
    const std::vector<std::string> expected = {
        "/opt/Maker",
        "/opt/Maker/Product",
        "/usr/local/Maker",
        "/usr/local/Maker/Product",
        "/usr/local/share/maker",
        "/usr/share/maker",
        Root() + "mnt/vol-a/Maker",
        Root() + "mnt/vol-a/",
        Root() + "mnt/vol-b/Maker",
        Root() + "mnt/vol-b/",
        Root() + "home/Maker",
        Root() + "data/Maker/Product",
    };
    EXPECT_EQ(SiblingFolders(search), expected);
}

TEST_F(SiblingFoldersTest, AKindWithoutSubfoldersOrAnUnknownPlaceIsLeftOut) {
    TSiblingSearch everything;
    everything.belowInstallRoots = everything.belowSharedRoots = everything.belowVolumes =
        everything.belowHome = everything.belowAppData = {"P"};
    everything.mountFolders = {Root() + "mnt"};

    TSiblingSearch homeOnly;
    homeOnly.belowHome = {"P"};
    EXPECT_EQ(SiblingFolders(homeOnly), std::vector<std::string>{Root() + "home/P"});
    EXPECT_TRUE(SiblingFolders(TSiblingSearch{}).empty());

    struct TCase {
        const char* what;
        std::optional<std::string> home, data;
        std::vector<std::string> tail; // the candidates after the mounted volumes
    };
    const std::vector<TCase> cases = {
        {"no data folder: the one below home",
         Root() + "home",
         std::nullopt,
         {Root() + "home/P", Root() + "home/.local/share/P"}},
        {"a relative home is no home", "home", std::nullopt, {}},
        {"no home at all", std::nullopt, std::nullopt, {}},
        {"no home, a data folder", std::nullopt, Root() + "data", {Root() + "data/P"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TEnvScope home("HOME", c.home);
        TEnvScope data("XDG_DATA_HOME", c.data);
        std::vector<std::string> expected = {
            "/opt/P",       "/usr/local/P",         "/usr/local/share/P",
            "/usr/share/P", Root() + "mnt/vol-a/P", Root() + "mnt/vol-b/P"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(SiblingFolders(everything), expected);
    }
}

} // namespace
