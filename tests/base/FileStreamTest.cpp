/*
 * Runs the file stream and the atomic save against a real file system, with a fresh temporary
 * folder for each test. The first two tests fix the exception classes, the exact message texts,
 * and the size and position rules of the open modes. The TAtomicSave fixture then puts an old file
 * in place before each save, so the failing and abandoned saves can all end in the same check: the
 * old bytes are still there and nothing else lies in the folder.
 */
#include "TestSupport.h"
#include "base/TMyFileStream.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace movra::base {
namespace {

using test::ListNames;
using test::ReadText;
using test::TTempFolder;
using test::WriteText;

// The expected messages end with this when the file was to be written or created; failures of a
// read-only open are compared without it.
const std::string kDrive = ".  The drive is read-only (such as a CD-ROM) or it is full.";

// Runs `action` and returns the text of the exception it throws, checking its class.
template <class E> std::string ErrorText(const std::function<void()>& action) {
    // E is caught first, so only an exception of another class reaches the second handler. Both
    // paths that miss E record a failure and return an empty text, which then fails the caller's
    // comparison too.
    try {
        action();
    } catch (const E& e) {
        EXPECT_TRUE(base::IsStreamError(e));
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected exception class: " << e.what();
        return {};
    }
    ADD_FAILURE() << "no exception";
    return {};
}

TEST(TMyFileStream, ErrorTextsNameTheFile) {
    TTempFolder dir;
    const std::string missing = dir / "missing.dat";
    const std::string noFolder = dir / "no/such.dat";
    WriteText(dir / "short.dat", "abc");

    EXPECT_EQ(
        ErrorText<base::EFOpenError>([&] { base::TMyFileStream(missing, TFileMode::fmOpenRead); }),
        "Error opening file: " + missing);
    // Opening for writing does not create a missing file: it is an open error, as for reading, but
    // with the longer text.
    EXPECT_EQ(
        ErrorText<base::EFOpenError>([&] { base::TMyFileStream(missing, TFileMode::fmOpenWrite); }),
        "Error opening file: " + missing + kDrive);
    EXPECT_EQ(ErrorText<base::EFOpenError>(
                  [&] { base::TMyFileStream(missing, TFileMode::fmOpenReadWrite); }),
              "Error opening file: " + missing + kDrive);
    EXPECT_EQ(ErrorText<base::EMyFileStreamError>(
                  [&] { base::TMyFileStream(noFolder, TFileMode::fmCreate); }),
              "Error creating file: " + noFolder + kDrive);
    // A folder is no file, even read-only.
    EXPECT_EQ(ErrorText<base::EFOpenError>(
                  [&] { base::TMyFileStream(dir.Path(), TFileMode::fmOpenRead); }),
              "Error opening file: " + dir.Path());

    EXPECT_EQ(ErrorText<base::EReadError>([&] {
                  base::TMyFileStream s(dir / "short.dat", TFileMode::fmOpenRead);
                  char buffer[4];
                  // Four bytes are asked of a file that holds three, so ReadBuffer has to throw
                  // instead of returning a short count.
                  s.ReadBuffer(buffer, sizeof buffer);
              }),
              "Error reading from the file: " + dir / "short.dat");
    // /dev/full refuses every byte with "no space left".
    EXPECT_EQ(ErrorText<base::EWriteError>([&] {
                  base::TMyFileStream s("/dev/full", TFileMode::fmOpenWrite);
                  // The error has to come out of WriteBuffer itself, because nothing after it in
                  // the lambda could report it.
                  s.WriteBuffer("x", 1);
              }),
              "Error writing to the file: /dev/full");
}

TEST(TMyFileStream, CreateReplacesAndReadWriteSeeks) {
    TTempFolder dir;
    const std::string name = dir / "f.dat";
    WriteText(name, "old content that is longer");
    {
        base::TMyFileStream s(name, TFileMode::fmCreate);
        EXPECT_EQ(s.FileName(), name);
        // fmCreate empties an existing file. The old text is longer than the ten bytes written
        // next, so any leftover tail would show in the final comparison.
        EXPECT_EQ(s.Size(), 0);
        s.WriteBuffer("0123456789", 10);
        EXPECT_EQ(s.Position(), 10);
        EXPECT_EQ(s.Seek(2), 2);
        char two[2];
        s.ReadBuffer(two, 2);
        EXPECT_EQ(std::string(two, 2), "23");
        s.Close();
    }
    {
        base::TMyFileStream s(name, TFileMode::fmOpenReadWrite);
        // Three before the end of ten bytes is offset 7, so XYZ replaces 789 and the size stays
        // 10.
        s.Seek(-3, TSeekOrigin::soEnd);
        s.WriteBuffer("XYZ", 3);
        EXPECT_EQ(s.Size(), 10);
    }
    EXPECT_EQ(ReadText(name), "0123456XYZ");
}

class TAtomicSave : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(target, "the old file");
        ::chmod(target.c_str(), 0640);
    }
    void ExpectOldFileIntact() {
        EXPECT_EQ(ReadText(target), "the old file");
        // Comparing the whole listing catches a leftover under whatever name it has.
        EXPECT_EQ(ListNames(dir.Path()), "save.dat") << "no temporary file may be left";
    }

    // Must stay declared before target, whose initializer uses it: members are initialized in
    // declaration order.
    TTempFolder dir;
    const std::string target = dir / "save.dat";
};

TEST_F(TAtomicSave, ReplacesTheFileAndKeepsItsPermissions) {
    base::SaveFileAtomic(target, std::string_view("new content"));
    EXPECT_EQ(ReadText(target), "new content");
    EXPECT_EQ(ListNames(dir.Path()), "save.dat");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file-type bits that st_mode also carries and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TAtomicSave, SavesThroughASymbolicLink) {
    const std::string link = dir / "link.dat";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    base::SaveFileAtomic(link, std::string_view("through the link"));
    struct stat st {};
    // lstat examines the link itself, where stat would follow it. A save that renamed its new file
    // over the link would leave a regular file here and the old text in the target.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadText(target), "through the link");
}

TEST_F(TAtomicSave, WriterThatThrowsLeavesTheOldFile) {
    EXPECT_THROW(base::SaveFileAtomic(target,
                                      [](base::TMyFileStream& s) {
                                          s.WriteBuffer("partial", 7);
                                          // Seven bytes have been written by now. The writer's
                                          // exception must reach the caller, and the partial text
                                          // must not reach the target.
                                          throw std::runtime_error("writer failed");
                                      }),
                 std::runtime_error);
    ExpectOldFileIntact();
}

// A real sink that fails after N bytes: the file-size limit makes write() fail with EFBIG.
TEST_F(TAtomicSave, DiskThatFailsAfterSomeBytesLeavesTheOldFile) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process; with the signal ignored, write() returns the
    // error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard limit
    // again.
    limited.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    std::string text;
    try {
        base::SaveFileAtomic(target, std::string(4096, 'n'));
    } catch (const base::EWriteError& e) {
        // The text is only stored here and compared after the limit and the handler are restored,
        // because both apply to the whole process.
        text = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The message names the file the caller asked for, not the temporary one.
    EXPECT_EQ(text, "Error writing to the file: " + target);
    ExpectOldFileIntact();
}

TEST_F(TAtomicSave, UncreatableTemporaryFileIsACreateError) {
    const std::string inMissingFolder = dir / "gone/save.dat";
    EXPECT_THROW(base::SaveFileAtomic(inMissingFolder, std::string_view("x")),
                 base::EMyFileStreamError);
    ExpectOldFileIntact();
}

TEST_F(TAtomicSave, ASaveRemovesWhatKilledSavesLeftInTheFolder) {
    // A save killed an hour ago, of this file and of another.
    for (const char* left : {".save.dat.k3v9x0aa.tmp", ".other.ZUL.0000zzzz.tmp"}) {
        // The second name belongs to a different file, so the cleanup must cover the folder and
        // not just leftovers of the target.
        WriteText(dir / left, "partial");
        const std::time_t hourAgo = std::time(nullptr) - 3600;
        const utimbuf times{hourAgo, hourAgo};
        ASSERT_EQ(::utime((dir / left).c_str(), &times), 0);
    }
    base::SaveFileAtomic(target, std::string_view("the new file"));
    EXPECT_EQ(ListNames(dir.Path()), "save.dat");
}

TEST_F(TAtomicSave, UncommittedFileLeavesNoTrace) {
    {
        base::TAtomicFile file(target);
        // The block ends without a commit, so the destructor alone has to remove what was written.
        file.Stream().WriteBuffer("abandoned", 9);
    }
    ExpectOldFileIntact();
}

} // namespace
} // namespace movra::base
