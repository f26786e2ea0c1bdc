/*
 * Checks the registry store from three sides: through TRegistry objects, through the parsed text
 * of the store, and through the raw bytes on disk. The fixture points the user and machine stores
 * into a scratch folder by environment variables, which must be set before a TRegistry is used.
 * Some tests fork child processes to write at the same time or to make a write fail, and the
 * parent waits for them before it looks at the result.
 */
#include "platform/TRegistry.h"

#include "PlatformTestSupport.h"
#include "platform/TSettingsDocument.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace movra::platform;
using movra::platform::test::TEnvScope;
using movra::platform::test::TTempDir;

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the text is on disk when the function returns.
void Spit(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class TRegistryTest : public ::testing::Test {
protected:
    // The folder must be declared first, because the members below take their paths from it.
    // Destruction runs backwards, so the variables are restored before the folder is removed.
    TTempDir dir;
    TEnvScope user{"QUINTREL_SETTINGS_DIR", dir.Str() + "/user"};
    TEnvScope machine{"QUINTREL_MACHINE_SETTINGS_DIR", dir.Str() + "/machine"};
    std::filesystem::path userFile = dir.Path() / "user" / "registry.ini";
    std::filesystem::path machineFile = dir.Path() / "machine" / "registry.ini";
};

} // namespace

TEST_F(TRegistryTest, TypedValuesSurviveAFreshReaderWhateverTheirBytes) {
    // Each entry holds bytes that a line-based text format could lose: line ends, outer blanks,
    // separators, comment signs, backslashes, a NUL and bytes that aren't valid UTF-8. The
    // explicit length 10 is needed because a plain literal would end at the NUL after "nul".
    const std::string strings[] = {
        "",
        "plain",
        "two\nlines\r\nand a CR\r",
        "  blanks at both ends  ",
        "100% = [not a key]; # nor a comment",
        "C:\\Program Files\\Tolvane\\",
        std::string("nul\0inside", 10),
        "caf\xc3\xa9 \xff\x01",
    };
    {
        // The writer's scope ends before the second object is created, so the values read below
        // must come from the store and not from the writer's memory.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\software\\Tolvane\\MOVRA", true));
        for (std::size_t i = 0; i < std::size(strings); ++i)
            reg.WriteString("S" + std::to_string(i), strings[i]);
        reg.WriteBool("Flag", true);
        reg.WriteByte("SalCalcType", 0xA5);
        // The smallest 32-bit value is written as a difference because 2147483648 alone doesn't
        // fit an int before the minus sign is applied.
        reg.WriteInteger("Count", -2147483647 - 1);
        reg.WriteString("odd=name;[#", "x");
    }
    TRegistry reg;
    // Written as "\software\Tolvane\MOVRA" and opened in another case with a trailing backslash,
    // the path must still lead to the same key.
    ASSERT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\tolvane\\movra\\"));
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reg.ReadString("s" + std::to_string(i)), strings[i]);
    }
    EXPECT_EQ(reg.ReadBool("FLAG"), true);
    EXPECT_EQ(reg.ReadByte("salcalctype"), 0xA5);
    EXPECT_EQ(reg.ReadInteger("Count"), -2147483647 - 1);
    EXPECT_EQ(reg.ReadString("ODD=NAME;[#"), "x");
    // Another type or a missing name reads as nothing.
    EXPECT_EQ(reg.ReadInteger("Flag"), std::nullopt);
    // Values are not converted between types: an integer asked for as a string gives nullopt, just
    // like a name that doesn't exist.
    EXPECT_EQ(reg.ReadString("Count"), std::nullopt);
    EXPECT_EQ(reg.ReadBool("Missing"), std::nullopt);
    EXPECT_TRUE(reg.ValueExists("flag"));
}

TEST_F(TRegistryTest, RewritingAValueKeepsOneEntryAndDeleteRemovesIt) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("software\\Tolvane\\MOVRA", true));
    reg.WriteString("Last File", "a.ZUL");
    reg.WriteString("LAST FILE", "b.ZUL");
    reg.WriteInteger("last file", 7); // a value may change its type
    EXPECT_EQ(reg.ReadInteger("Last File"), 7);
    // Parsing the file directly shows a duplicate entry that a lookup through TRegistry could hide
    // by returning the first or last match.
    const auto doc = ParseSettings(Slurp(userFile));
    ASSERT_EQ(doc.keys.size(), 1u);
    ASSERT_EQ(doc.keys[0].values.size(), 1u);
    EXPECT_EQ(doc.keys[0].values[0].name, "Last File"); // first spelling kept
    EXPECT_TRUE(reg.DeleteValue("LAST file"));
    // The second delete reports false because the first, in another spelling, has already removed
    // the one entry.
    EXPECT_FALSE(reg.DeleteValue("Last File"));
    EXPECT_FALSE(reg.ValueExists("Last File"));
}

TEST_F(TRegistryTest, KeysOpenOnlyWhenPresentOrCreatable) {
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("software\\Tolvane\\MOVRA"));
    EXPECT_FALSE(reg.OpenKey("software\\Tolvane\\MOVRA", false));
    EXPECT_FALSE(reg.OpenKeyReadOnly("software\\Tolvane\\MOVRA"));
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryError); // nothing open
    EXPECT_EQ(reg.ReadString("x"), std::nullopt);

    ASSERT_TRUE(reg.OpenKey("software\\Tolvane\\MOVRA", true));
    EXPECT_EQ(reg.CurrentPath(), "software\\Tolvane\\MOVRA");
    EXPECT_TRUE(std::filesystem::exists(userFile));  // created keys are written at once
    EXPECT_TRUE(reg.KeyExists("Software\\Tolvane")); // parents exist with their children
    // Parents are matched by whole path components. "Software\Tolv" is a prefix of the stored text
    // but names no key.
    EXPECT_FALSE(reg.KeyExists("Software\\Tolv"));

    // Reopening the same object read-only takes away the write access it had a moment ago, and
    // both writing and deleting then throw.
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\Tolvane\\MOVRA"));
    EXPECT_THROW(reg.WriteInteger("x", 1), ERegistryError);
    EXPECT_THROW(reg.DeleteValue("x"), ERegistryError);
}

TEST_F(TRegistryTest, MachineRootIsReadOnly) {
    Spit(machineFile, "[SOFTWARE\\Tolvane\\Trelliq]\nLocation=s:/opt/tolvane/\n");
    const std::string before = Slurp(machineFile);
    TRegistry reg(TRootKey::LocalMachine);
    // Write access to the machine root is refused by a false result, for a key that exists as well
    // as for a new one. A caller has to fall back on OpenKeyReadOnly, as the next step does.
    EXPECT_FALSE(reg.OpenKey("software\\tolvane\\trelliq", true));
    EXPECT_FALSE(reg.OpenKey("software\\Tolvane\\New", true));
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\tolvane\\trelliq"));
    EXPECT_EQ(reg.ReadString("location"), "/opt/tolvane/");
    EXPECT_THROW(reg.WriteString("Location", "elsewhere"), ERegistryError);
    EXPECT_EQ(Slurp(machineFile), before);
    EXPECT_EQ(TRegistry::StorePath(TRootKey::LocalMachine), machineFile.string());
}

TEST_F(TRegistryTest, ChangesByAnotherWriterAreSeenByAnOpenReader) {
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("k", true));
    TRegistry writer;
    // Both objects have the same key open, "k" and "K", before the value exists. The reader passes
    // only if it notices each write without being reopened, including the change from 1 to 2.
    ASSERT_TRUE(writer.OpenKey("K", false));
    writer.WriteInteger("n", 1);
    EXPECT_EQ(reader.ReadInteger("n"), 1);
    writer.WriteInteger("n", 2);
    EXPECT_EQ(reader.ReadInteger("n"), 2);
}

TEST_F(TRegistryTest, TwoProcessesWritingAtOnceLoseNoValue) {
    // The children write P0_0 to P0_119 and P1_0 to P1_119 into one key, 240 values in all. A
    // writer that saved an outdated copy of the store would drop values the other had just added,
    // and the final loop would find the gap.
    constexpr int kWrites = 120;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // The child has to end in _exit. If it returned or let an exception out, it would go
            // on as a second test run and its fixture would delete the scratch folder under the
            // parent. Status 2 means the key didn't open, 3 that something was thrown.
            int status = 0;
            try {
                TRegistry reg;
                if (!reg.OpenKey("software\\Tolvane\\MOVRA", true))
                    ::_exit(2);
                for (int i = 0; i < kWrites; ++i)
                    reg.WriteInteger("P" + std::to_string(c) + "_" + std::to_string(i), i);
            } catch (...) {
                status = 3;
            }
            ::_exit(status);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\Tolvane\\MOVRA"));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i)
            ASSERT_EQ(reg.ReadInteger("P" + std::to_string(c) + "_" + std::to_string(i)), i)
                << c << " " << i;
}

TEST_F(TRegistryTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("software\\Tolvane\\MOVRA", true));
        reg.WriteString("Keep", "me");
    }
    const std::string before = Slurp(userFile);
    // A child whose files may not grow past 64 bytes tries to store a long value: the
    // temporary file is torn, the write must fail and the store stay as it was.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills a process that exceeds its file size limit. Ignored, it lets
        // the write call fail with an error that the registry can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TRegistry reg;
        if (!reg.OpenKey("software\\Tolvane\\MOVRA", false))
            ::_exit(2);
        try {
            // The 4096 characters can't fit into 64 bytes. The child ends with 0 only when the
            // failure arrives as ERegistryError, with 1 when the write claims success and with 2
            // when the key couldn't be opened.
            reg.WriteString("Big", std::string(4096, 'x'));
        } catch (const ERegistryError&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
    EXPECT_EQ(Slurp(userFile), before);
    // The torn temporary file must be cleaned up too, so only the store and its lock file may
    // remain in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(userFile.parent_path()))
        EXPECT_TRUE(entry.path() == userFile || entry.path().extension() == ".lock")
            << "left behind: " << entry.path();
}

TEST_F(TRegistryTest, AnUnreadableStoreIsNeverReplaced) {
    std::filesystem::create_directories(userFile); // a folder where the file should be
    TRegistry reg;
    // Even with permission to create, a store that can't be read must not be taken for an empty
    // one, since the next save would then overwrite it.
    EXPECT_FALSE(reg.OpenKey("software\\Tolvane\\MOVRA", true));
    EXPECT_TRUE(std::filesystem::is_directory(userFile));
}

TEST(TSettingsDocument, DamagedLinesAreSkippedAndTheRestIsRead) {
    const std::string text = "garbage before any key\n"
                             "Orphan=i:1\n"
                             "[software\\Tolvane\\MOVRA]\r\n"
                             "  Good = i:42  \r\n"
                             "BadInt=i:4x\n"
                             "TooBig=i:99999999999\n"
                             "BadBool=b:2\n"
                             "BadByte=x:1\n"
                             "NoType=hello\n"
                             "=s:nameless\n"
                             "BadEscape=s:%G1\n"
                             "Cut=s:abc%4\n"
                             "[unterminated\n"
                             "Lost=i:1\n"
                             "[Other]\n"
                             "; a comment\n"
                             "# another\n"
                             "Text=s:a%0Ab\n"
                             "Last=b:1"; // no final newline
    const TSettingsDocument doc = ParseSettings(text);
    // Skipped are the two lines before any key, the eight bad values from BadInt to Cut, the
    // unterminated header and Lost: 2 + 8 + 1 + 1 = 12. Comment lines don't count. Lost goes too
    // because a broken header ends the current key, so its values can't slip into the one above.
    EXPECT_EQ(doc.skippedLines, 12u);
    const TSettingsKey* movra = doc.FindKey("SOFTWARE\\TOLVANE\\MOVRA");
    ASSERT_NE(movra, nullptr);
    ASSERT_EQ(movra->values.size(), 1u);
    EXPECT_EQ(std::get<std::int32_t>(movra->values[0].value), 42);
    const TSettingsKey* other = doc.FindKey("other");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->values.size(), 2u);
    EXPECT_EQ(std::get<std::string>(other->values[0].value), "a\nb");
    EXPECT_EQ(std::get<bool>(other->values[1].value), true);
    EXPECT_EQ(doc.FindKey("unterminated"), nullptr);

    // What survives is written back in a form that reads the same.
    const TSettingsDocument again = ParseSettings(SerializeSettings(doc));
    EXPECT_EQ(again.skippedLines, 0u);
    // Comparing the two texts shows that a second round of reading and writing changes nothing
    // more.
    EXPECT_EQ(SerializeSettings(again), SerializeSettings(doc));
}

TEST_F(TRegistryTest, AWriteRemovesWhatKilledWritesLeft) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("software\\Tolvane\\MOVRA", true));
    reg.WriteString("Last File", "a.ZUL");
    const auto stale = userFile.string() + ".Ab3xY9";
    const auto fresh = userFile.string() + ".Zz9yY8";
    Spit(stale, "partial");
    Spit(fresh, "partial");
    // Only the age tells the two leftovers apart: one is dated back 3600 seconds, the other keeps
    // the time of its creation just now. The following write does the cleaning.
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    const utimbuf times{hourAgo, hourAgo};
    ASSERT_EQ(::utime(stale.c_str(), &times), 0);
    reg.WriteString("Last File", "b.ZUL");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh)); // may be another process's write in progress
}
