/*
 * Checks the file helpers with real files in a temporary folder and a scripted message sink that
 * records the boxes instead of showing them. The fixture's Read and Write follow each file
 * operation with ReportStreamError, so a test sees both the result and the warning a user would
 * get. The remaining tests call the helpers directly; the backup test first redirects the data
 * folder through the environment, which EnvScope restores.
 */
#include "base/FileUtils.h"

#include "TestSupport.h"
#include "base/AskDialogs.h"
#include "base/TMyFileStream.h"
#include "platform/TMessages.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <utime.h>

namespace movra::base {
namespace {

using platform::TMsgDlgType;
using platform::TScriptedMessages;
using test::ReadText;
using test::TTempFolder;
using test::WriteText;
using Texts = std::vector<std::string>;

class FileUtils : public ::testing::Test {
protected:
    // A caller that warns as the system does: the failure's box, through the caller's sink.
    platform::TResult<> Read(const std::string& name, void* buffer, std::uint16_t count,
                             std::int64_t offset) {
        auto result = base::ReadFileAt(name, buffer, count, offset);
        // Called after a success as well, where it must show nothing; the tests rely on this when
        // they expect boxes.shown to be empty.
        base::ReportStreamError(boxes, result, name);
        return result;
    }
    platform::TResult<> Write(const std::string& name, const void* buffer, std::uint16_t count,
                              std::int64_t offset) {
        auto result = base::WriteFileAt(name, buffer, count, offset);
        base::ReportStreamError(boxes, result, name);
        return result;
    }

    TTempFolder dir;
    TScriptedMessages boxes;
};

TEST_F(FileUtils, ReadFileAtReadsOrWarnsAndReturnsFalse) {
    const std::string name = dir / "data.bin";
    WriteText(name, "0123456789");
    char buffer[4] = {};

    // Offset 6 plus 4 bytes ends exactly at the end of the ten-byte file, the last position where
    // this read can succeed.
    EXPECT_TRUE(Read(name, buffer, 4, 6));
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_TRUE(boxes.shown.empty());

    EXPECT_FALSE(Read(name, buffer, 4, 8)); // two bytes short
    // Offset 10 is the end of the file, so even a single byte is too many.
    EXPECT_FALSE(Read(name, buffer, 1, 10));
    EXPECT_FALSE(Read(name, buffer, 4, -1));
    EXPECT_FALSE(Read(dir / "missing.bin", buffer, 4, 0));
    // One box per failed call, in call order. A range the file cannot satisfy, a negative offset
    // included, gives the reading text; only the missing file gives the opening text.
    EXPECT_EQ(boxes.Texts(), (Texts{"Error reading data from file: " + name,
                                    "Error reading data from file: " + name,
                                    "Error reading data from file: " + name,
                                    "Error opening file: " + dir / "missing.bin"}));
    for (const auto& shown : boxes.shown)
        EXPECT_EQ(shown.request.kind, TMsgDlgType::mtWarning);
}

TEST_F(FileUtils, WriteFileAtPatchesCreatesOrWarns) {
    const std::string name = dir / "data.bin";
    WriteText(name, "0123456789");
    // Writing into an existing file patches it in place: bytes 3 and 4 change, and the rest,
    // including the tail, stays.
    EXPECT_TRUE(Write(name, "AB", 2, 3));
    EXPECT_EQ(ReadText(name), "012AB56789");

    const std::string fresh = dir / "fresh.bin";
    // A missing file is created, and writing at offset 2 leaves bytes 0 and 1 as zeros.
    EXPECT_TRUE(Write(fresh, "Z", 1, 2));
    // The length is given because a string built from the bare literal would stop at the first
    // NUL.
    EXPECT_EQ(ReadText(fresh), std::string("\0\0Z", 3));
    EXPECT_TRUE(boxes.shown.empty());

    const std::string uncreatable = dir / "no/folder.bin";
    EXPECT_FALSE(Write(uncreatable, "Z", 1, 0));
    EXPECT_FALSE(Write("/dev/full", "Z", 1, 0));
    EXPECT_FALSE(Write(name, "Z", 1, -1));
    EXPECT_EQ(boxes.Texts(),
              (Texts{"Error creating file: " + uncreatable, "Error writing data to file: /dev/full",
                     "Error writing data to file: " + name}));
    // The rejected negative offset must not have touched the file, which still holds the result of
    // the first patch.
    EXPECT_EQ(ReadText(name), "012AB56789");
}

TEST_F(FileUtils, ReportStreamErrorIgnoresOtherErrors) {
    // A class that is no stream error yields no box. For the second call the text comes from the
    // exception's class and the name passed in, not from its own message "create".
    base::ReportStreamError(boxes, std::runtime_error("not a stream error"), "x");
    base::ReportStreamError(boxes, base::EFCreateError("create"), "y");
    EXPECT_EQ(boxes.Texts(), Texts{"Error creating file: y"});
}

TEST_F(FileUtils, CopyFileStream) {
    const std::string source = dir / "source.dat";
    const std::string dest = dir / "dest.dat";
    // More than one 64 KiB block, so a copy that works in pieces of that size or smaller has to
    // loop.
    WriteText(source, std::string(200000, 's'));
    WriteText(dest, "older copy");
    EXPECT_TRUE(base::CopyFileStream(source, dest));
    EXPECT_EQ(ReadText(dest), ReadText(source));

    // A missing source leaves the older copy alone.
    WriteText(dest, "older copy");
    EXPECT_FALSE(base::CopyFileStream(dir / "missing", dest));
    // The same failed result read two ways: as false in a condition, or through OrThrow as the
    // exception it carries.
    EXPECT_THROW(base::CopyFileStream(dir / "missing", dest).OrThrow(), base::EFOpenError);
    EXPECT_EQ(ReadText(dest), "older copy");

    // Copying a file onto itself must not truncate it first.
    EXPECT_TRUE(base::CopyFileStream(source, source));
    EXPECT_EQ(ReadText(source).size(), 200000u);
    EXPECT_TRUE(boxes.shown.empty());
}

// Sets an environment variable for the length of a scope, or removes it when value is null, and
// puts the earlier state back at the end. Scopes on the same variable must nest, so that the inner
// one is undone first.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the scope; string literals do.
    const char* name_;
    // Empty when the variable was not set, which is different from being set to an empty text: the
    // destructor then removes it.
    std::optional<std::string> old_;
};

TEST_F(FileUtils, BackupCopyGoesBelowTheAppDataFolder) {
    // Keeps the backups of this test inside the temporary folder instead of the user's own data
    // folder.
    EnvScope data("XDG_DATA_HOME", dir.Path().c_str());
    const std::string folder = dir.Path() + "Tolvane Halvorn/backup/Zu/";
    EXPECT_EQ(base::BackupFolder("Zu"), folder);

    const std::string profile = dir / "Acme.ZUL";
    WriteText(profile, "first");
    EXPECT_TRUE(base::BackupCopy(profile, "Zu"));
    WriteText(profile, "second");
    EXPECT_TRUE(base::BackupCopy(profile, "Zu"));
    // Below the backup folder, the profile's own folder.
    const std::string own = folder + dir.Path().substr(1);
    // The profile's absolute folder is repeated below the backup folder, without its leading
    // slash: a profile in /tmp/x/ goes to tmp/x/ there. This keeps profiles of equal name apart.
    EXPECT_EQ(base::BackupFolderFor(profile, "Zu"), own);
    // The second backup replaces the first; no older generation is kept under this name.
    EXPECT_EQ(ReadText(own + "Acme.ZUL"), "second");
    // A profile of the same name in another folder keeps its own backup.
    std::filesystem::create_directories(dir / "other");
    WriteText(dir / "other/Acme.ZUL", "other");
    EXPECT_TRUE(base::BackupCopy(dir / "other/Acme.ZUL", "Zu"));
    EXPECT_EQ(ReadText(own + "Acme.ZUL"), "second");
    EXPECT_EQ(ReadText(own + "other/Acme.ZUL"), "other");
    EXPECT_FALSE(base::BackupCopy(dir / "missing.ZUL", "Zu"));

    // This scope overrides the one at the top of the test and is undone before it. With neither
    // variable set there is no base folder, so BackupFolder returns an empty text and BackupCopy
    // fails.
    EnvScope noData("XDG_DATA_HOME", nullptr);
    EnvScope noHome("HOME", nullptr);
    EXPECT_EQ(base::BackupFolder("Zu"), "");
    EXPECT_FALSE(base::BackupCopy(profile, "Zu"));
}

TEST_F(FileUtils, UniqueFileName) {
    WriteText(dir / "Report.pdf", "");
    WriteText(dir / "Report2.pdf", "");
    WriteText(dir / "notes", "");
    // The number goes before the extension and starts at 2. Report.pdf and Report2.pdf both exist,
    // so the first case ends at Report3.pdf. An existing digit is not counted up: Report2.pdf
    // becomes Report22.pdf.
    const struct {
        std::string name, expected;
    } cases[] = {
        {"Report.pdf", "Report3.pdf"},
        {"Other.pdf", "Other.pdf"},
        {"notes", "notes2"},
        {"Report2.pdf", "Report22.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        base::UniqueFileName(name, dir.Path().substr(0, dir.Path().size() - 1)); // without the '/'
        EXPECT_EQ(name, c.expected);
    }
    Texts names{"Report.pdf", "new.pdf"};
    // Here the folder is passed with its final slash, so both forms have to work. A name that is
    // still free stays as it is.
    base::UniqueFileNames(names, dir.Path());
    EXPECT_EQ(names, (Texts{"Report3.pdf", "new.pdf"}));
}

TEST_F(FileUtils, FileDateTextIsLocalMonthDayYear) {
    const std::string name = dir / "dated.txt";
    WriteText(name, "");
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, while the expected text uses the calendar
    // numbers without leading zeros.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2; // March
    local.tm_mday = 7;
    // Half past eleven at night is already the next day in UTC for zones west of Greenwich, so a
    // date taken from UTC would read 3/8 there.
    local.tm_hour = 23;
    local.tm_min = 30;
    // A negative value lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    ASSERT_EQ(::utime(name.c_str(), &times), 0);
    EXPECT_EQ(base::FileDateText(name), "3/7/2024");

    try {
        base::FileDateText(dir / "missing.txt");
        ADD_FAILURE() << "no exception";
    } catch (const movra::base::EMyException& e) {
        EXPECT_STREQ(e.what(), "Unable to obtain date. File does not exist.");
    }
}

TEST_F(FileUtils, FileSizeOfTakesTheFirstMatch) {
    WriteText(dir / "b.dat", "bbbb");
    WriteText(dir / "a.DAT", "aa");
    WriteText(dir / "c.txt", "c");
    ::mkdir((dir / "d.dat").c_str(), 0700); // folders never match
    // For *.dat both a.DAT and b.dat match, and the expected 2 is the size of a.DAT: case is
    // ignored, and the first match is not the file created first. No match, a folder, and a
    // missing folder all give 0.
    const struct {
        std::string path;
        std::int64_t size;
    } cases[] = {
        {dir / "*.dat", 2}, {dir / "?.dat", 2}, {dir / "b*", 4},     {dir / "c.txt", 1},
        {dir / "*.pdf", 0}, {dir / "d.dat", 0}, {dir / "none/*", 0}, {dir / "x.txt", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(base::FileSizeOf(c.path), c.size);
    }
}

TEST_F(FileUtils, AskWithCaptionsReachesTheMessageSink) {
    // Scripts No, which differs from the default Yes, so the result below shows that the sink's
    // answer is used.
    boxes.Answer(platform::mrNo);
    const auto answer = base::AskWithCaptions(
        boxes, "Save", "Save the profile?", TMsgDlgType::mtConfirmation, {"&Save", "&Discard"},
        platform::mrYes, platform::mbYes | platform::mbNo | platform::mbCancel);
    EXPECT_EQ(answer, platform::mrNo);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const auto& request = boxes.shown[0].request;
    EXPECT_EQ(request.caption, "Save");
    EXPECT_EQ(request.buttonCaptions, (Texts{"&Save", "&Discard"}));
    EXPECT_TRUE(request.centerOnScreen);
    EXPECT_EQ(request.defaultResult, platform::mrYes);

    EXPECT_EQ(base::AskWithButtons(boxes, "C", "M", TMsgDlgType::mtWarning, 0, platform::mrCancel,
                                   platform::mbOK | platform::mbCancel),
              platform::mrCancel); // the default answers when nothing is scripted
}

} // namespace
} // namespace movra::base
