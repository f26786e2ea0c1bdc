#include "platform/TSharedBlock.h"

#include "PlatformTestSupport.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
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
            try {
                TSharedBlock block(name, kSize);
                std::memcpy(block.Data() + offset, text, std::strlen(text));
                status = block.Fresh() ? 'F' : 'S';
                (void)!::write(ready[1], &status, 1);
                char c;
                (void)!::read(release[0], &c, 1);
            } catch (...) {
                (void)!::write(ready[1], &status, 1);
            }
            ::_exit(0);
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
    void Release() {
        if (pid_ <= 0)
            return;
        ::close(release_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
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
