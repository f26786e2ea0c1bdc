// Locating the suite library: which folders pass, where they are looked for, and that a
// folder found by scanning never has its program started.

#include "mainwindow/ui/TTrelliqLibrary.h"

#include "MainWindowTestSupport.h"
#include "base/TSettingsLists.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"
#include "posformat/CounterFile.h"

#include <QAction>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace movra;
using namespace movra::mainwindow::ui;
namespace fs = std::filesystem;

namespace {

// Parent folders come first because an output stream does not create them. With no bytes given the
// file is left empty, and a file that already exists is replaced, which the damaged counter case
// relies on.
void Touch(const fs::path& p, const std::vector<std::uint8_t>& bytes = {}) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Writes a properly encoded counter through Touch, so a second call on the same path replaces the
// earlier release date.
void Counter(const fs::path& p, int year, int month, int day) {
    Touch(p, posformat::EncodeCounterFile(posformat::TCounterRecord::ForRelease(
                 movra::codec::TReleaseDate{year, month, day})));
}

// A complete library of the required release in `folder`.
void MakeLibrary(const fs::path& folder) {
    // The data files stay empty and the folder still passes, so the check rests on their presence
    // and on the counter, not on what they contain.
    for (const char* f :
         {"tolvane", "tq/zuoesdata.dat", "tq/ZUOESAREAS.DAT", "tq/zusocdes.idx", "tq/zusocdes.dat"})
        Touch(folder / f);
    // A file written through a stream gets no execute permission, so the program's owner is given
    // read, write and execute here.
    fs::permissions(folder / "tolvane", fs::perms::owner_all);
    // The earliest date that passes: the cases below show 31 December 2017 refused with everything
    // else the same.
    Counter(folder / "tq/Tolvanetq.CNT", 2018, 1, 1);
}

// The ASSERT leaves only this helper. A failed open marks the test as failed, but the test itself
// carries on with no location written.
void SetLocation(const std::string& folder) {
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(movra::base::kSuiteKey, true));
    reg.WriteString("Location", folder);
}

} // namespace

TEST(TTrelliqLibrary, FolderPassesOnlyWithItsFilesAndARecentEnoughRelease) {
    test::TTempSettings settings;
    const fs::path root = settings.Root() / "lib";
    struct TCase {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool ok;
    };
    // Each case after the first starts from a complete library and disturbs one thing, so a
    // changed result has a single cause.
    const std::vector<TCase> cases = {
        {"complete", MakeLibrary, true},
        {"file in sub folder",
         [](const fs::path& d) {
             MakeLibrary(d);
             // The index is gone from tq and exists only in sub, so passing proves that sub is
             // searched too.
             fs::remove(d / "tq/zusocdes.idx");
             Touch(d / "sub/zusocdes.idx");
         },
         true},
        {"file missing",
         [](const fs::path& d) {
             MakeLibrary(d);
             fs::remove(d / "tq/zusocdes.dat");
         },
         false},
        {"older release",
         [](const fs::path& d) {
             MakeLibrary(d);
             // One day before the required release, written over the good counter.
             Counter(d / "tq/Tolvanetq.CNT", 2017, 12, 31);
         },
         false},
        {"newer release in the sub counter",
         [](const fs::path& d) {
             MakeLibrary(d);
             // The tq counter has to go first. It is recent enough to pass alone, and the one in
             // sub would then prove nothing.
             fs::remove(d / "tq/Tolvanetq.CNT");
             Counter(d / "sub/Movra.cnt", 2019, 4, 1);
         },
         true},
        {"damaged counter",
         [](const fs::path& d) {
             MakeLibrary(d);
             // Three bytes that are no valid counter. An undecodable release counts as a failure,
             // not as recent enough.
             Touch(d / "tq/Tolvanetq.CNT", {1, 2, 3});
         },
         false},
        {"program missing is not checked",
         [](const fs::path& d) {
             MakeLibrary(d);
             // A folder can pass without its program, so passing does not tell a caller that there
             // is something to start.
             fs::remove(d / "tolvane");
         },
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases get folders 0 to 6, so files made for one cannot help another to pass.
        const fs::path dir = root / std::to_string(n++);
        c.make(dir);
        EXPECT_EQ(TrelliqFolderOk(dir.string(), TrelliqFullFileList()), c.ok);
    }
    // A folder that does not exist and an empty path are both plain refusals.
    EXPECT_FALSE(TrelliqFolderOk((root / "none").string(), TrelliqFullFileList()));
    EXPECT_FALSE(TrelliqFolderOk("", TrelliqFullFileList()));
}

TEST(TTrelliqLibrary, ConfiguredLocationComesBeforeScannedFoldersWhichMayNotStartTheProgram) {
    test::TTempSettings settings;
    const fs::path configured = settings.Root() / "configured";
    const fs::path scanned = settings.Root() / "volume/Tolvane";
    MakeLibrary(scanned);
    TTrelliqLibrary lib;
    // Emptied so that only the scan folders and the configured location of this test can give a
    // result.
    lib.installFolders = {};
    // The first entry has no library files of its own, so the result has to be volume/Tolvane and
    // not volume.
    lib.scanFolders = {(settings.Root() / "volume").string(), scanned.string()};

    auto found = lib.Locate(TrelliqFullFileList(), false);
    ASSERT_TRUE(found);
    // The scan entry had no trailing slash; the result has one.
    EXPECT_EQ(found->folder, scanned.string() + "/");
    EXPECT_FALSE(found->mayStartProgram);

    MakeLibrary(configured);
    // The scanned library is still in place, so this result shows the order of the search. The
    // same object is asked again, so the location must be read at each call and not remembered
    // from the first.
    SetLocation(configured.string());
    found = lib.Locate(TrelliqFullFileList(), false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->folder, configured.string() + "/");
    EXPECT_TRUE(found->mayStartProgram);
}

TEST(TTrelliqLibrary, ConfigureDropsASubFolderAndKeepsOneTrailingSlash) {
    test::TTempSettings settings;
    TTrelliqLibrary lib;
    // The pairs cover a last part named sub in any case, which is dropped, a run of slashes, which
    // becomes one, and subway, which only begins with sub and is kept.
    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"/data/Tolvane/SUB", "/data/Tolvane/"},
             {"/data/Tolvane//", "/data/Tolvane/"},
             {"/data/Tolvane/subway", "/data/Tolvane/subway/"}}) {
        EXPECT_EQ(lib.Configure(in), out);
        // A separate registry object reads the value back, so the stored text is checked as well
        // as the returned one.
        platform::TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly(movra::base::kSuiteKey));
        EXPECT_EQ(reg.ReadString("Location"), out);
    }
}

TEST(TTrelliqLibrary, NotFoundTextsWithAndWithoutPurpose) {
    EXPECT_EQ(TrelliqNotFoundText(""),
              "Cannot find \"Tolvane's Trelliq Library\" dated January, 2018 or later.\r\rWould "
              "you like to download or search manually for \"Tolvane's Trelliq Library\" data?");
    // The purpose goes in unchanged after "hard disk to", and its own full stop ends the sentence.
    // The required date moves from the first sentence to the second.
    EXPECT_EQ(TrelliqNotFoundText("Import data by Zip Code. ZIP Codes will be ignored otherwise."),
              "Cannot find \"Tolvane's Trelliq Library\".\r\rYou must have \"Tolvane's Trelliq "
              "Library\" dated January, 2018 or later in your DVD drive or installed to your "
              "hard disk to Import data by Zip Code. ZIP Codes will be ignored otherwise.\r\r"
              "Would you like to download or search manually for \"Tolvane's Trelliq Library\" "
              "data?");
}

TEST(TTrelliqLibrary, LoadLibraryStartsOnlyAConfiguredProgram) {
    test::TFormFixture f;
    std::vector<std::string> started;
    // Stands in for the desktop: it notes the program and its working folder, and reports success
    // without starting a process.
    f.services.desktop.startProgram = [&](const std::string& program,
                                          const std::vector<std::string>&,
                                          const std::string& folder) {
        started.push_back(program + " in " + folder);
        return true;
    };
    auto form = f.Start();
    ASSERT_TRUE(form);
    const fs::path scanned = f.settings.Root() / "volume";
    MakeLibrary(scanned);
    form->TrelliqLibrary().installFolders = {};
    form->TrelliqLibrary().scanFolders = {scanned.string()};
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    QAction* load = form->MenuAction(QStringLiteral("&Library/&Load Tolvane's Trelliq Library"));

    // The library can be found only by scanning here, so the command must give its message and
    // start nothing.
    load->trigger();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(script.Texts(), std::vector<std::string>{"Unable to load Tolvane's Trelliq Library"});

    // The folder is the same as before; only the registry value is new. Permission to start
    // therefore depends on how the folder was found, not on what it holds.
    SetLocation(scanned.string());
    script.shown.clear();
    load->trigger();
    EXPECT_TRUE(script.Texts().empty());
    EXPECT_EQ(started, std::vector<std::string>{(scanned / "tolvane").string() + " in " +
                                                scanned.string() + "/"});
}

TEST(TTrelliqLibrary, LocationCommandOffersTheChooserAndRebuildsTheFirstTab) {
    test::TFormFixture f;
    int discarded = 0;
    test::TOesDataFake oes;
    // Nothing is reported as loaded, yet one discard is still expected below.
    oes.loaded = [] { return false; };
    oes.discard = [&] { ++discarded; };
    f.services.oesData = &oes;
    const fs::path first = f.settings.Root() / "first";
    const fs::path second = f.settings.Root() / "second";
    f.services.desktop.chooseFolder = [&](const TFolderRequest& r) -> std::optional<QString> {
        EXPECT_EQ(r.caption,
                  QStringLiteral("Enter folder containing \"Tolvane's Trelliq Library\""));
        // The root merely contains the two library folders, so the chooser's own test must refuse
        // it.
        EXPECT_FALSE(r.accept(QString::fromStdString(f.settings.Root().string())));
        // Picks the sub folder of the second library. The location stored at the end is the
        // library folder itself, with the sub part dropped.
        return QString::fromStdString((second / "sub").string());
    };
    auto form = f.Start();
    ASSERT_TRUE(form);
    MakeLibrary(first);
    MakeLibrary(second);
    SetLocation(first.string());
    form->TrelliqLibrary().installFolders = {};
    form->TrelliqLibrary().scanFolders = {};
    // Moves off the first tab, since otherwise the return to tab 0 could not be seen.
    ASSERT_TRUE(form->SelectTab(2));
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    // The answer must be queued before the trigger, because the question is asked while the
    // command runs.
    script.Answer(platform::mrYes);
    form->MenuAction(QStringLiteral("&Library/&Trelliq Location"))->trigger();
    EXPECT_EQ(script.Texts(),
              std::vector<std::string>{"Tolvane's Trelliq Library is located at " + first.string() +
                                       "\r\rWould you like to change this "
                                       "location?"});
    EXPECT_EQ(discarded, 1);
    EXPECT_EQ(form->SelectedTab(), 0);
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(movra::base::kSuiteKey));
    EXPECT_EQ(reg.ReadString("Location"), second.string() + "/");
}

// The library is found, but the window was not given its survey-data subsystem: the commands
// that need the data say so and do not reach the view.
TEST(TTrelliqLibrary, SurveyDataNotGivenIsNotAvailableOnceTheLibraryIsFound) {
    test::TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    const fs::path folder = f.settings.Root() / "library";
    MakeLibrary(folder);
    // With the location set the library search succeeds, so the message expected below comes from
    // the absent survey data and not from a failed search.
    SetLocation(folder.string());
    form->TrelliqLibrary().installFolders = {};
    form->TrelliqLibrary().scanFolders = {};
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    form->MenuAction(QStringLiteral("&View/Employee &Populations"))->trigger();
    form->MenuAction(QStringLiteral("&View/&Reliability Statistics"))->trigger();
    EXPECT_EQ(script.Texts(),
              (std::vector<std::string>(
                  2, "The occupational-survey data is not available in this version.")));
    EXPECT_TRUE(test::View(*form)->calls.empty());
}
