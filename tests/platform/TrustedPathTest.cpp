// Which program files count as the user's own: a planted or changeable file, or one below a
// folder someone else could change, is refused.
#include "platform/TrustedPath.h"

#include "PlatformTestSupport.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace movra::platform;
using movra::platform::test::TTempDir;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534; // "nobody"

// Uses lchown so that a link would itself change owner, not the file it names. It returns false
// when the process lacks the right to give files away.
bool GiveAway(const fs::path& p) {
    return ::lchown(p.c_str(), kOtherUser, kOtherUser) == 0;
}

} // namespace

// The tree of each case: <scratch>/suite/tq/TolvaneUpdate, an executable of ours (0755) in
// folders of ours (0755); each case then changes one thing.
TEST(TrustedFile, OnlyFilesThatNobodyElseCouldHavePlacedOrChanged) {
    struct TCase {
        const char* what;
        std::function<bool(const fs::path& scratch)> change; // false: cannot be set up here
        bool trusted;
    };
    // Builds the change for a table row. The returned lambda runs after this call has ended, so it
    // copies the mode and the pointer, which stays valid because the rows pass string literals.
    const auto chmod = [](const char* sub, mode_t mode) {
        return [=](const fs::path& s) { return ::chmod((s / sub).c_str(), mode) == 0; };
    };
    // In the modes, 0775 adds write access for the group and 0757 for others. The leading 1 in
    // 01777 is the sticky bit, which stops users from renaming or removing entries that others own
    // in a shared folder. That is enough for a folder further up when it is ours, but not for the
    // folder that holds the file.
    const TCase cases[] = {
        {"ours, writable by us alone", [](const fs::path&) { return true; }, true},
        {"the file belongs to another user",
         [](const fs::path& s) { return GiveAway(s / "suite/tq/TolvaneUpdate"); }, false},
        {"the file is writable by its group", chmod("suite/tq/TolvaneUpdate", 0775), false},
        {"the file is writable by others", chmod("suite/tq/TolvaneUpdate", 0757), false},
        {"its folder belongs to another user",
         [](const fs::path& s) { return GiveAway(s / "suite/tq"); }, false},
        {"its folder is writable by others", chmod("suite/tq", 0777), false},
        {"its folder is sticky and writable by others", chmod("suite/tq", 01777), false},
        {"a folder further up is writable by its group", chmod("suite", 0775), false},
        {"a folder further up is writable by others", chmod("suite", 0777), false},
        {"a folder further up is sticky and ours", chmod("suite", 01777), true},
        {"a folder further up is sticky and another user's",
         [](const fs::path& s) {
             return ::chmod((s / "suite").c_str(), 01777) == 0 && GiveAway(s / "suite");
         },
         false},
        {"the file is a link to another user's file",
         [](const fs::path& s) {
             // The link and its folders stay ours and only the target changes owner, so the case
             // is refused only if the check looks at the file behind the link.
             std::ofstream(s / "planted") << "#!/bin/sh\n";
             ::chmod((s / "planted").c_str(), 0755);
             fs::remove(s / "suite/tq/TolvaneUpdate");
             fs::create_symlink(s / "planted", s / "suite/tq/TolvaneUpdate");
             return GiveAway(s / "planted");
         },
         false},
        {"the file is a folder",
         [](const fs::path& s) {
             // The name must be free first, since a folder can't be created where a file exists.
             fs::remove(s / "suite/tq/TolvaneUpdate");
             return fs::create_directory(s / "suite/tq/TolvaneUpdate");
         },
         false},
        {"the file is missing",
         [](const fs::path& s) { return fs::remove(s / "suite/tq/TolvaneUpdate"); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each row keeps one row's change from affecting the next.
        TTempDir scratch;
        // The modes are set explicitly below because the umask decides what new folders get: with
        // umask 002 they would be 0775, writable by the group, and even the first row would be
        // refused.
        fs::create_directories(scratch.Path() / "suite/tq");
        ::chmod((scratch.Path() / "suite").c_str(), 0755);
        ::chmod((scratch.Path() / "suite/tq").c_str(), 0755);
        const fs::path file = scratch.Path() / "suite/tq/TolvaneUpdate";
        std::ofstream(file) << "#!/bin/sh\n";
        ::chmod(file.c_str(), 0755);
        // A failed setup is accepted only without superuser rights. As root each change has to
        // work, so that rows can't be skipped unnoticed.
        if (!c.change(scratch.Path())) {
            ASSERT_NE(::geteuid(), 0u) << "the case could not be set up";
            continue; // only the superuser can give files away
        }
        // The answer is compared with the canonical path because the temporary folder may itself
        // be reached through a link.
        const auto got = TrustedFile(file.string());
        if (c.trusted)
            EXPECT_EQ(got, fs::canonical(file).string());
        else
            EXPECT_EQ(got, std::nullopt);
    }
}

TEST(TrustedFile, ALinkIsResolvedToTheFileItNames) {
    TTempDir scratch;
    const fs::path real = scratch.Path() / "real";
    std::ofstream(real) << "#!/bin/sh\n";
    ::chmod(real.c_str(), 0755);
    fs::create_symlink(real, scratch.Path() / "link");
    EXPECT_EQ(TrustedFile((scratch.Path() / "link").string()), fs::canonical(real).string());
    // Shortening the text alone would turn "sub/../real" into "real", which exists. The path is
    // followed step by step instead, and it fails at "sub".
    EXPECT_EQ(TrustedFile((scratch.Path() / "sub/../real").string()), std::nullopt); // no "sub"
    EXPECT_EQ(TrustedFile(""), std::nullopt);
}
