#include "platform/ui/TChooseFolder.h"

#include "PlatformTestSupport.h"
#include "QtTestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

using namespace movra::platform;
using namespace movra::platform::ui;
using movra::platform::test::TTempDir;

namespace fs = std::filesystem;

namespace {

// A drive with two sibling folders (b and c/d hold the required files) and a folder of
// profiles; the chooser's drive box offers only this drive.
class ChooseFolderTest : public ::testing::Test {
protected:
    ChooseFolderTest() {
        // The application object has to exist before a dialog is constructed, since Qt widgets
        // cannot be created without one.
        movra::platform::test::TestApp();
        // Creating c/d also creates c, which itself holds no files, so a search has to go down a
        // level to find the second match.
        for (const char* sub : {"a", "b", "c/d", "zul"})
            fs::create_directories(drive_.Path() / sub);
        // The required names are spelled in different cases here and in the request, so b and c/d
        // match only if case is ignored. In zul, notes.txt fails the mask and .h.zul is a hidden
        // file.
        for (const char* f : {"b/LOMBA.DAT", "b/lomba.cty", "c/d/Lomba.dat", "c/d/LOMBA.CTY",
                              "zul/ACME.ZUL", "zul/b.zul", "zul/notes.txt", "zul/.h.zul"})
            drive_.Write(f, "x");
        request_.caption = "Find directory containing the Geographic Brevmark";
        request_.drives = {drive_.Str()};
        request_.names = {"LOMBA.DAT", "LOMBA.CTY"};
        request_.allFiles = true;
    }
    // Widgets are found by object name, so renaming one in the dialog breaks these tests. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    template <typename T> T* Child(TChooseFolderDialog& d, const char* name) {
        auto* w = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Qt ignores click() on a disabled button, so the enabled check turns a click without effect
    // into a failure. The ASSERT leaves this helper, not the calling test.
    void Click(TChooseFolderDialog& d, const char* button) {
        auto* b = Child<QPushButton>(d, button);
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    // Both paths are resolved before they are compared, so a temporary directory reached through a
    // symbolic link still gives plain results such as "c/d".
    std::string Rel(const std::string& folder) {
        return fs::relative(folder, drive_.Path()).string();
    }
    TTempDir drive_;
    TChooseFolderRequest request_;
    TScriptedMessages boxes_;
};

TEST_F(ChooseFolderTest, ShowsTheFilesOfTheMaskAndTheRequiredNames) {
    request_.mask = "*.zul";
    request_.startFolder = (drive_.Path() / "zul").string();
    TChooseFolderDialog d(request_, boxes_);
    auto* files = Child<QListWidget>(d, "FileList");
    // Of the four files in zul two remain: notes.txt does not fit the mask and the hidden .h.zul
    // is left out.
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(0)->text(), QStringLiteral("ACME.ZUL"));
    EXPECT_EQ(files->item(1)->text(), QStringLiteral("b.zul"));
    EXPECT_EQ(Child<QLabel>(d, "RequiredFiles")->text(),
              QStringLiteral("Required Files: LOMBA.DAT, LOMBA.CTY"));
    EXPECT_FALSE(Child<QPushButton>(d, "OkButton")->isEnabled()); // not in this folder
    // Moving to b must work out the OK button again, because both required files are there.
    EXPECT_TRUE(d.ShowFolder(QString::fromStdString((drive_.Path() / "b").string())));
    EXPECT_TRUE(Child<QPushButton>(d, "OkButton")->isEnabled());
    EXPECT_TRUE(boxes_.shown.empty());

    request_.names.clear();
    TChooseFolderDialog plain(request_, boxes_);
    EXPECT_TRUE(Child<QLabel>(plain, "RequiredFiles")->isHidden());
    // Searched for directly and not through Child, which would report the missing label as a
    // failure. Without a download address the label is not created, whereas the required files
    // label exists but is hidden.
    EXPECT_EQ(plain.findChild<QLabel*>(QStringLiteral("DownloadLink")), nullptr);
}

TEST_F(ChooseFolderTest, MissingStartFolderIsSaidAndTheCurrentFolderShown) {
    request_.startFolder = (drive_.Path() / "gone").string();
    TChooseFolderDialog d(request_, boxes_);
    // The box already appears while the dialog is being constructed, and its text repeats the path
    // as the request gave it.
    EXPECT_EQ(boxes_.Texts(),
              std::vector<std::string>{"The folder " + request_.startFolder + " does not exist."});
    EXPECT_EQ(fs::path(d.Folder()), fs::current_path());
}

TEST_F(ChooseFolderTest, TypedFolderMovesThereOrIsRefused) {
    TChooseFolderDialog d(request_, boxes_);
    auto* name = Child<QLineEdit>(d, "NameEdit");
    // The trailing slash is deliberate: a folder typed that way must still lead to c/d.
    name->setText(QString::fromStdString((drive_.Path() / "c/d/").string()));
    // setText does not emit editingFinished, so the end of typing is signalled by hand.
    emit name->editingFinished();
    EXPECT_EQ(Rel(d.Folder()), "c/d");
    EXPECT_TRUE(Child<QPushButton>(d, "OkButton")->isEnabled());
    name->setText(QString::fromStdString((drive_.Path() / "nowhere").string()));
    emit name->editingFinished();
    // One text in total also shows that the earlier move to c/d raised no box.
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Directory not found."});
    EXPECT_EQ(boxes_.shown.front().request.kind, TMsgDlgType::mtError);
    EXPECT_EQ(boxes_.beeps, 1);
}

TEST_F(ChooseFolderTest, OkTakesOnlyAFolderThatPassesEveryTest) {
    std::string asked;
    // The callback gets the folder that passed the dialog's own file test and may refuse it by
    // returning false with a reason in the last argument. Noting the folder shows which one was
    // asked about last.
    request_.accept = [&](const std::string& folder, const std::vector<std::string>&,
                          std::string& refusal) {
        asked = folder;
        if (fs::path(folder).filename() == "b") {
            refusal = "The data in this folder is out of date.";
            return false;
        }
        return true;
    };
    request_.startFolder = (drive_.Path() / "a").string();
    TChooseFolderDialog d(request_, boxes_);
    // Called directly because OK is not the way in for a folder without the files. The callback
    // would have taken a, so this refusal comes from the dialog's own test.
    d.accept(); // a lacks the files
    EXPECT_FALSE(d.result() == QDialog::Accepted);
    d.ShowFolder(QString::fromStdString((drive_.Path() / "b").string()));
    d.accept(); // the caller refuses b with its own text
    d.ShowFolder(QString::fromStdString((drive_.Path() / "c/d").string()));
    d.accept();
    // Three attempts leave two texts, as the accepted folder raises no box.
    EXPECT_EQ(boxes_.Texts(), (std::vector<std::string>{
                                  kNoProperFilesText, "The data in this folder is out of date."}));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Rel(asked), "c/d");
}

TEST_F(ChooseFolderTest, SearchFindsEachFolderThenSaysNoOtherOne) {
    TChooseFolderDialog d(request_, boxes_);
    EXPECT_FALSE(Child<QPushButton>(d, "SearchNextButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(d, "AbortSearchButton")->isEnabled());
    Click(d, "SearchDriveButton");
    EXPECT_TRUE(Child<QPushButton>(d, "AbortSearchButton")->isEnabled());
    // Waiting this way keeps the event loop running, which the search needs to advance; a plain
    // sleep would stall it. The wait gives up after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.Searching(); }, 10000));
    EXPECT_EQ(Rel(d.Folder()), "b");
    // Continues behind b instead of starting again, so the next match is c/d.
    Click(d, "SearchNextButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.Searching(); }, 10000));
    EXPECT_EQ(Rel(d.Folder()), "c/d");
    EXPECT_TRUE(Child<QPushButton>(d, "OkButton")->isEnabled());
    Click(d, "SearchNextButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.Searching(); }, 10000));
    EXPECT_EQ(boxes_.Texts(),
              (std::vector<std::string>{
                  "A valid folder has been found.", "A valid folder has been found.",
                  "No other folders on this drive contain the proper files."}));
    // A new search of the whole drive starts over.
    Click(d, "SearchDriveButton");
    // After the search has run out, the drive button must lead back to b, the first match, and not
    // carry on behind c/d.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.Searching(); }, 10000));
    EXPECT_EQ(Rel(d.Folder()), "b");
}

TEST_F(ChooseFolderTest, NothingOnTheDriveIsSaid) {
    request_.names = {"NONE.DAT"};
    TChooseFolderDialog d(request_, boxes_);
    Click(d, "SearchDriveButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.Searching(); }, 10000));
    // With no earlier match the text differs from the one that ends a search after matches, and
    // there is nothing to continue from.
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{
                                  "A folder containing the proper files cannot be found on this "
                                  "drive."});
    EXPECT_FALSE(Child<QPushButton>(d, "SearchNextButton")->isEnabled());
}

TEST_F(ChooseFolderTest, AbortOrCancelStopsTheSearchAndKeepsTheWindow) {
    // Enough folders that the search takes several steps.
    for (int i = 0; i < 300; ++i)
        fs::create_directories(drive_.Path() / "a" / ("f" + std::to_string(i)));
    for (const char* stop : {"AbortSearchButton", "CancelButton"}) {
        SCOPED_TRACE(stop);
        TChooseFolderDialog d(request_, boxes_);
        // Shown for real so that the visibility check below can tell a stopped search from a
        // closed window, which matters most for Cancel.
        d.show();
        Click(d, "SearchDriveButton");
        QCoreApplication::processEvents(); // one step: still in a/
        ASSERT_TRUE(d.Searching());
        Click(d, stop);
        EXPECT_FALSE(d.Searching());
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(Child<QPushButton>(d, "AbortSearchButton")->isEnabled());
        // Gives a step still queued in the event loop time to run; it must not report a result
        // after the stop.
        QTest::qWait(20);
        EXPECT_TRUE(boxes_.shown.empty());
    }
}

TEST_F(ChooseFolderTest, DownloadLineOpensTheInstallerAddressAndCancels) {
    request_.names = {"LOMBA.DAT", "lomba.cnt"};
    request_.downloadAddress = "https://www.tolvane.example/download";
    QString opened;
    // This function takes the place of opening the address, so no browser starts, and returning
    // true reports success.
    TChooseFolderDialog d(request_, boxes_, [&](const QString& a) {
        opened = a;
        return true;
    });
    auto* link = Child<QLabel>(d, "DownloadLink");
    EXPECT_TRUE(
        link->text().contains(QStringLiteral("Click here to download the Geographic Brevmark.")));
    // Emitting the signal stands in for a click on the link, and the address must reach the opener
    // unchanged.
    emit link->linkActivated(
        QStringLiteral("https://www.tolvane.example/download/lombawin-setup.run"));
    EXPECT_EQ(opened, QStringLiteral("https://www.tolvane.example/download/lombawin-setup.run"));
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// A product told apart by a file that is not required (the suite's optional program): the
// line names it, and nothing is required of the folder.
TEST_F(ChooseFolderTest, DownloadLineOfAProductWithoutRequiredFiles) {
    request_.names.clear();
    request_.allFiles = false;
    request_.downloadFor = "tolvane";
    request_.downloadAddress = "https://www.tolvane.example/download/";
    TChooseFolderDialog d(request_, boxes_);
    EXPECT_TRUE(Child<QLabel>(d, "DownloadLink")
                    ->text()
                    .contains(QStringLiteral("Click here to download the Trelliq Library.")));
    EXPECT_TRUE(Child<QLabel>(d, "RequiredFiles")->isHidden());
    // With no names to look for, OK is available in the folder the dialog starts in.
    EXPECT_TRUE(Child<QPushButton>(d, "OkButton")->isEnabled());
}

} // namespace
