// A release checked against its manifest on disk: damage of every kind is named by its file,
// also after a record says the release was sound, and the record spares the reading only while
// every file is the same file.
#include "codec/ReleaseCheck.h"

#include "MovraTestSupport.h"
#include "codec/ReleaseManifest.h"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace movra::codec {
namespace {

namespace fs = std::filesystem;

// The contents are the same in every run, and the seed shifts them so that the files differ: seed
// 1 begins 1, 32, 63, and the values wrap at 256.
std::vector<std::uint8_t> Pattern(std::size_t n, int seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + static_cast<std::size_t>(seed));
    return bytes;
}

// Three files, one in a subfolder, and their manifest.
struct TRelease {
    test::TTempDir dir{"quintrel-release"};
    test::TTempDir cache{"quintrel-cache"};
    // A settle time of zero lets files written a moment ago be recorded at once. The member must
    // stay below cache, whose path it takes, because members are initialized in the order of their
    // declaration.
    TReleaseCheckOptions recorded{cache.Path(), std::chrono::nanoseconds(0)};

    TRelease() {
        fs::create_directories(dir.Path() / "tq");
        std::vector<TManifestEntry> entries;
        int seed = 0;
        for (const char* name : {"MovraWin.Pba", "movrawin.geo", "tq/zipdata.dat"}) {
            // The files hold 3000, 4000 and 5000 bytes. The damage cases count on this: 2999 is
            // the last byte of the first file, and 3999 and 4001 are one off the size of the
            // second.
            const auto bytes = Pattern(3000 + 1000 * static_cast<std::size_t>(seed), seed);
            ++seed;
            dir.Write(name, bytes);
            entries.push_back({name, bytes.size(), Sha256(bytes)});
        }
        dir.Write(kReleaseManifestName, FormatReleaseManifest(entries));
    }
    fs::path File(const char* name) const { return dir.Path() / name; }
};

// Changes one byte and leaves the size alone; the XOR flips one bit, so the new byte is never the
// old one. The second seek is needed because reading has moved past the byte, and because a file
// stream must be repositioned between a read and a write.
void FlipByte(const fs::path& file, std::streamoff at) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(at);
    const char c = static_cast<char>(f.get() ^ 0x10);
    f.seekp(at);
    f.put(c);
}

// The check's error for a damaged release: the file it names and its text.
std::pair<fs::path, std::string> Damage(const fs::path& folder, const TReleaseCheckOptions& o) {
    // A sound release gives an empty path and an empty text. Any other exception passes through
    // and fails the test.
    try {
        CheckRelease(folder, o);
    } catch (const EReleaseDamaged& e) {
        return {e.File(), e.what()};
    }
    return {};
}

TEST(CheckRelease, SoundReleaseIsReadThenSparedByTheRecord) {
    TRelease r;
    EXPECT_EQ(CheckRelease(r.dir.Path()), TReleaseCheck::Read);
    EXPECT_EQ(CheckRelease(r.dir.Path()), TReleaseCheck::Read); // no record: read every time
    EXPECT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::Read);
    EXPECT_TRUE(fs::exists(ReleaseRecordFile(r.cache.Path(), r.dir.Path())));
    EXPECT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::Unchanged);
    // One folder, one record, however the folder is written.
    EXPECT_EQ(CheckRelease(r.dir.Str() + "/", r.recorded), TReleaseCheck::Unchanged);
    EXPECT_EQ(CheckRelease(r.dir.Path() / "tq" / "..", r.recorded), TReleaseCheck::Unchanged);

    // Files changed within the settle time are not recorded: the next check reads again.
    test::TTempDir other;
    // A cache folder of its own is needed here, since the record already in r.cache could answer
    // for this check. The files are only moments old, well within the hour.
    TReleaseCheckOptions fresh{other.Path(), std::chrono::hours(1)};
    EXPECT_EQ(CheckRelease(r.dir.Path(), fresh), TReleaseCheck::Read);
    EXPECT_EQ(CheckRelease(r.dir.Path(), fresh), TReleaseCheck::Read);

    // A damaged record is passed over.
    std::ofstream(ReleaseRecordFile(r.cache.Path(), r.dir.Path()), std::ios::app) << "x";
    EXPECT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::Read);
}

TEST(CheckRelease, WithoutManifestTheReleaseIsTakenAsItIs) {
    TRelease r;
    fs::remove(r.File(kReleaseManifestName));
    // A byte that differs would be reported if there were a manifest to hold it against, so the
    // result shows that nothing was compared.
    FlipByte(r.File("MovraWin.Pba"), 5);
    EXPECT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::NoManifest);
}

TEST(CheckRelease, DamageIsNamedEvenAfterTheReleaseWasRecordedSound) {
    struct TCase {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> damage;
        const char* says;
    };
    const std::vector<TCase> cases = {
        {"one byte changed", "MovraWin.Pba", [](const fs::path& f) { FlipByte(f, 2999); },
         "its contents differ from the release's manifest"},
        {"cut short", "movrawin.geo", [](const fs::path& f) { fs::resize_file(f, 3999); },
         "it holds 3999 bytes where the release's manifest lists 4000"},
        {"grown", "movrawin.geo", [](const fs::path& f) { fs::resize_file(f, 4001); },
         "it holds 4001 bytes"},
        {"in a subfolder", "tq/zipdata.dat", [](const fs::path& f) { FlipByte(f, 0); },
         "its contents differ"},
        {"replaced by a file of another case", "MovraWin.Pba",
         [](const fs::path& f) {
             // The listed name is gone and the same name in capitals takes its place, so the file
             // must be found without regard to case. The 5 bytes reported are those of "other".
             fs::remove(f);
             std::ofstream(f.parent_path() / "MOVRAWIN.PBA") << "other";
         },
         "it holds 5 bytes"},
        {"changed with its old modification time put back", "MovraWin.Pba",
         [](const fs::path& f) {
             struct stat st {};
             ::stat(f.c_str(), &st);
             FlipByte(f, 100);
             // Size and modification time are now as they were before the change, so neither gives
             // it away. The status change time does move on, as utimensat cannot set it back.
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, f.c_str(), times, 0);
         },
         "its contents differ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRelease r;
        // Read and then Unchanged prove that a record of the sound release exists before the
        // damage is done. Without that, the case would only test a first reading.
        ASSERT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::Read);
        ASSERT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::Unchanged);
        c.damage(r.File(c.file));
        const auto [file, what] = Damage(r.dir.Path(), r.recorded);
        // Only the length of the name is compared, since the file in capitals is spelled
        // differently from the listed one. Both MovraWin.Pba and MOVRAWIN.PBA have 12 characters,
        // so either spelling passes.
        EXPECT_EQ(file.filename().string().size(), fs::path(c.file).filename().string().size());
        EXPECT_NE(what.find("The data file " + file.string() + " is damaged: "), std::string::npos)
            << what;
        EXPECT_NE(what.find(c.says), std::string::npos) << what;
        EXPECT_NE(what.find("Please reinstall the data files."), std::string::npos) << what;
        // Still damaged on the next start: nothing was recorded.
        EXPECT_EQ(Damage(r.dir.Path(), r.recorded).first, file);
    }
}

TEST(CheckRelease, AbsentFileIsLeftToItsReaderAndCheckedWhenItReturns) {
    TRelease r;
    const auto kept = r.dir.Path() / "geo.kept";
    fs::rename(r.File("movrawin.geo"), kept);
    // A listed file that is absent does not count as damage, and the release is even recorded
    // without it, as the next line shows.
    EXPECT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::Read);
    EXPECT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::Unchanged);
    fs::copy_file(kept, r.File("movrawin.geo"));
    // The file is back with its listed size but one byte changed. The record made in its absence
    // must not cover it.
    FlipByte(r.File("movrawin.geo"), 7);
    EXPECT_EQ(Damage(r.dir.Path(), r.recorded).first, r.File("movrawin.geo"));
}

TEST(CheckRelease, DamagedManifestIsNamed) {
    TRelease r;
    ASSERT_EQ(CheckRelease(r.dir.Path(), r.recorded), TReleaseCheck::Read);
    {
        // Another digit in the first digest: still a manifest, but not this release's.
        std::fstream f(r.File(kReleaseManifestName), std::ios::in | std::ios::out);
        // Offset 25 lies within the 64 hexadecimal digits of the first digest. A 0 becomes a 1 and
        // any other digit a 0, so the digit changes and the line stays well formed. The stream is
        // closed at the end of the block, which puts the change on disk before the check.
        f.seekg(25);
        const char c = static_cast<char>(f.get());
        f.seekp(25);
        f.put(c == '0' ? '1' : '0');
    }
    auto [file, what] = Damage(r.dir.Path(), r.recorded);
    EXPECT_EQ(file, r.File("MovraWin.Pba")) << what; // still a digest: the file differs from it

    std::ofstream(r.File(kReleaseManifestName), std::ios::app) << "no line end";
    std::tie(file, what) = Damage(r.dir.Path(), r.recorded);
    // This time the manifest itself is the file named: it cannot be read as a manifest, so the
    // error comes before the changed digest matters.
    EXPECT_EQ(file, r.File(kReleaseManifestName));
    EXPECT_NE(what.find("The release's manifest " + file.string() +
                        " is damaged: MANIFEST.sha256: line 5: the line has no line end."),
              std::string::npos)
        << what;
}

} // namespace
} // namespace movra::codec
