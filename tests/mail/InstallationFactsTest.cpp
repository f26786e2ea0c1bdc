/*
 * Checks the facts gathered about an installation: the kind of medium it sits on, the packages
 * installed, a text log of files and settings, and the zip file that bundles reports. The first
 * two work on plain strings, so no real mounts or package database are needed. The log and zip
 * cases build small files in a temporary folder and read the result back.
 */
#include "mail/InstallationFacts.h"

#include "MovraTestSupport.h"
#include "base/MyExceptions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <zip.h>

namespace movra::mail {
namespace {

TEST(InstallationFacts, MediaKindByFileSystemAndMountPoint) {
    struct TCase {
        const char* type;
        const char* point;
        const char* kind;
    } cases[] = {
        {"ext4", "/", "Local hard drive or other fixed medium, mounted on /"},
        {"nfs4", "/srv/apps", "Remote/Network Drive, mounted on /srv/apps"},
        {"fuse.sshfs", "/mnt/x", "Remote/Network Drive, mounted on /mnt/x"},
        {"iso9660", "/media/cdrom", "DVD or CD Drive, mounted on /media/cdrom"},
        {"vfat", "/media/ann/STICK", "USB or other removable device, mounted on /media/ann/STICK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MediaKind(c.type, c.point), c.kind);
    }
    // The 1,023 bytes beyond the whole megabytes don't change the figure.
    EXPECT_EQ(Megabytes(1024ull * 1024 * 15'953 + 1023), "15,953 MB");
}

TEST(InstallationFacts, InstalledVersionsOfTheMakersPackagesOnly) {
    // Of the four packages, bash isn't the maker's and the deinstalled one is left out although
    // its entry still has a version. The two that remain come back sorted by name, not in the
    // order of the status text.
    const std::string status = "Package: tolvane-trelliq\nStatus: install ok installed\n"
                               "Version: 2.1-3\n\nPackage: bash\nStatus: install ok installed\n"
                               "Version: 5.2\n\nPackage: tolvane-update\nStatus: deinstall ok "
                               "config-files\nVersion: 1.0\n\nPackage: tolvane-quintrel\n"
                               "Status: install ok installed\nVersion: 4.20\n";
    EXPECT_EQ(InstalledVersions(status, MakerPackages()),
              (std::vector<std::pair<std::string, std::string>>{{"tolvane-quintrel", "4.20"},
                                                                {"tolvane-trelliq", "2.1-3"}}));
    EXPECT_EQ(MakerPackages().size(), 18u);
}

TEST(InstallationFacts, FileRegLogListsFilesAndHidesPasswords) {
    movra::test::TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "prog");
    dir.Write("prog/MovraWin.POS", "x");
    dir.Write("registry.ini", "[software\\Tolvane\\Trelliq]\nProxyPassword=hunter2\nHost=p\n");
    // The empty second argument leads to the "(TQ not found)" line instead of an error.
    const std::string log = FileRegLog((dir.Path() / "prog").string(), "",
                                       {(dir.Path() / "registry.ini").string()}, {});
    for (const char* part :
         {"*** Shortcuts ***", "*** Installed Brevmark Files ***", "MovraWin.POS\t1",
          "*** Trelliq Library Files ***\n(TQ not found)", "*** Registry ***",
          "ProxyPassword=(not shown)", "Host=p", "*** End Log ***"})
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    // The whole log is searched, so the password may not turn up in another section either, while
    // the harmless Host value is still shown.
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
}

TEST(InstallationFacts, ZipHoldsEachFileUnderItsOwnNameOrIsNotWritten) {
    movra::test::TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "a" / "b");
    dir.Write("a/b/InstallationInfo.pdf", "%PDF-report");
    dir.Write("FileRegLog.txt", "*** End Log ***\n");
    const std::string zipFile = (dir.Path() / "info.zip").string();
    // The sources lie in different folders, but each entry carries only the file name, and entries
    // keep the order of the list.
    WriteZip(zipFile, {(dir.Path() / "a/b/InstallationInfo.pdf").string(),
                       (dir.Path() / "FileRegLog.txt").string()});
    int err = 0;
    zip_t* z = zip_open(zipFile.c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(zip_get_num_entries(z, 0), 2);
    EXPECT_STREQ(zip_get_name(z, 0, 0), "InstallationInfo.pdf");
    EXPECT_STREQ(zip_get_name(z, 1, 0), "FileRegLog.txt");
    // Zero-filled because zip_fread adds no terminator; the 11 bytes read then compare as a C
    // string.
    char buf[32] = {};
    zip_file_t* f = zip_fopen(z, "InstallationInfo.pdf", 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(zip_fread(f, buf, sizeof buf), 11);
    EXPECT_STREQ(buf, "%PDF-report");
    zip_fclose(f);
    // Closed before the next WriteZip, which targets the same path.
    zip_close(z);

    // A log that vanished: the old zip file stays as it was, and the error names the file.
    const auto before = std::filesystem::file_size(zipFile);
    try {
        WriteZip(zipFile, {(dir.Path() / "gone.log").string()});
        ADD_FAILURE() << "written";
    } catch (const base::EMyException& e) {
        EXPECT_NE(std::string(e.what()).find("gone.log"), std::string::npos) << e.what();
    }
    // An unchanged size shows the failed call didn't replace or empty the earlier zip.
    EXPECT_EQ(std::filesystem::file_size(zipFile), before);
}

} // namespace
} // namespace movra::mail
