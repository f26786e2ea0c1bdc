#include "platform/TSharedBlock.h"

#include "PlatformTestSupport.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace movra::platform;
using movra::platform::test::TEnvScope;
using movra::platform::test::TTempDir;

namespace {

constexpr std::size_t kSize = 2965335; // the size of the position block

// A child process that opens the block, writes `text` at `offset`, reports "ready" and then
// waits for its parent to let it go (or to kill it).
class THolder {
public:
    THolder(const std::string& name, std::size_t offset, const char* text) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char status = 'E';
            int exitStatus = 2;
            try {
                TSharedBlock block(name, kSize);
                std::memcpy(block.Data() + offset, text, std::strlen(text));
                status = block.Fresh() ? 'F' : 'S';
                (void)!::write(ready[1], &status, 1);
                char c;
                (void)!::read(release[0], &c, 1);
                // Exit 0 only when what it wrote is still there.
                exitStatus =
                    std::memcmp(block.Data() + offset, text, std::strlen(text)) == 0 ? 0 : 1;
            } catch (...) {
                (void)!::write(ready[1], &status, 1);
            }
            // A holder let go closes its block as the program does (the last one removes it);
            // only Kill() leaves one behind.
            ::_exit(exitStatus);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        if (::read(ready[0], &status_, 1) != 1)
            status_ = '?';
        ::close(ready[0]);
    }
    ~THolder() { Release(); }

    char Status() const { return status_; } // F: fresh, S: shared, E: failed
    // Lets the holder go; its exit status: 0 when its bytes were still there.
    int Release() {
        if (pid_ <= 0)
            return -1;
        ::close(release_);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(release_);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    char status_ = '?';
};

class TSharedBlockTest : public ::testing::Test {
protected:
    TTempDir dir;
    TEnvScope runtime{"XDG_RUNTIME_DIR", dir.Str()};
    // Unique per run so that parallel test runs never meet.
    std::string name = "_MovraGMemTest" + std::to_string(::getpid());
};

} // namespace

TEST_F(TSharedBlockTest, ASecondProcessSeesWhatTheFirstWrote) {
    THolder first(name, 2964300, "\x01hello");
    ASSERT_EQ(first.Status(), 'F');
    TSharedBlock block(name, kSize);
    EXPECT_FALSE(block.Fresh());
    EXPECT_EQ(std::memcmp(block.Data() + 2964300, "\x01hello", 6), 0);
    EXPECT_EQ(block.Data()[kSize - 1], 0);

    // And the holder sees this process's writes in turn: a third opener finds both.
    block.Data()[0] = 0x5A;
    THolder third(name, 10, "x");
    EXPECT_EQ(third.Status(), 'S');
    EXPECT_EQ(block.Data()[10], 'x');
}

TEST_F(TSharedBlockTest, ABlockLeftByAKilledProcessIsFreshAndZeroed) {
    {
        THolder crashed(name, 2964300, "\x01stale");
        ASSERT_EQ(crashed.Status(), 'F');
        crashed.Kill(); // no destructor ran: the object is still there with its bytes
    }
    TSharedBlock block(name, kSize);
    EXPECT_TRUE(block.Fresh());
    EXPECT_EQ(block.Data()[2964300], 0);
    EXPECT_EQ(block.Data()[2964301], 0);
}

TEST_F(TSharedBlockTest, TheLastHolderRemovesTheBlock) {
    {
        TSharedBlock a(name, 64);
        EXPECT_TRUE(a.Fresh());
        a.Data()[0] = 7;
        TSharedBlock b(name, 64);
        EXPECT_FALSE(b.Fresh());
        EXPECT_EQ(b.Data()[0], 7);
    }
    TSharedBlock again(name, 64);
    EXPECT_TRUE(again.Fresh());
    EXPECT_EQ(again.Data()[0], 0);
}

TEST_F(TSharedBlockTest, ProcessesOfDifferentRuntimeFoldersNeverMeet) {
    // A process started without the session's runtime folder (cron, ssh) uses other locks, so
    // it must use another block too: it is fresh, and the holder's bytes stay.
    THolder holder(name, 2964300, "\x01kept");
    ASSERT_EQ(holder.Status(), 'F');
    TTempDir other;
    TEnvScope otherRuntime{"XDG_RUNTIME_DIR", other.Str()};
    {
        TSharedBlock block(name, kSize);
        EXPECT_TRUE(block.Fresh());
        EXPECT_FALSE(block.Private());
        EXPECT_EQ(block.Data()[2964300], 0);
        block.Data()[2964300] = 0x7F;
    }
    EXPECT_EQ(holder.Release(), 0);
}

TEST_F(TSharedBlockTest, AForeignObjectUnderTheNameGivesAPrivateBlock) {
    // The name held by an object open to others, or owned by another user: the program goes
    // on in private memory and neither reads nor writes the foreign bytes.
    struct TCase {
        const char* what;
        bool chown;
        mode_t mode;
    };
    for (const TCase& c :
         {TCase{"open to others", false, 0666}, TCase{"another user's", true, 0600}}) {
        SCOPED_TRACE(c.what);
        THolder holder(name, 100, "\x01holder");
        ASSERT_EQ(holder.Status(), 'F');
        std::string objectName;
        {
            TSharedBlock probe(name, kSize);
            objectName = probe.ObjectName();
        }
        const int fd = ::shm_open(objectName.c_str(), O_RDWR, 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::fchmod(fd, c.mode), 0);
        if (c.chown) {
            ASSERT_EQ(::fchown(fd, 65534, 65534), 0) << "the tests run as root";
        }
        ::close(fd);

        TSharedBlock block(name, kSize);
        EXPECT_TRUE(block.Private());
        EXPECT_TRUE(block.Fresh());
        EXPECT_EQ(block.Data()[100], 0);
        block.Data()[100] = 0x7F;
        EXPECT_EQ(holder.Release(), 0);
    }
}

TEST_F(TSharedBlockTest, GoingPrivateKeepsTheBytesAndLeavesTheHolderAlone) {
    THolder holder(name, 100, "\x01holder");
    ASSERT_EQ(holder.Status(), 'F');
    TSharedBlock block(name, kSize);
    ASSERT_FALSE(block.Fresh());
    block.GoPrivate();
    EXPECT_TRUE(block.Private());
    EXPECT_EQ(std::memcmp(block.Data() + 100, "\x01holder", 7), 0);
    block.Data()[100] = 0x7F;
    EXPECT_EQ(holder.Release(), 0);
}
