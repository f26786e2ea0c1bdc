// "Personalize Report", offscreen: the fields in the record's order with the phone mask, Enter
// moving on, Load, Default and Clear All, Save refusing the default file, and OK asking
// whether to save a changed record. Files are real; only the file dialogs are replaced.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "views/base/TPersonalFile.h"
#include "views/base/ui/TPersonalizeDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace movra::views::base::ui {
namespace {

namespace fs = std::filesystem;
using movra::test::Child;
using platform::TScriptedMessages;

// Field 8 is the phone and field 9, the fax, is left empty on purpose: the tests use it to see the
// bare mask on screen and an empty string in the record.
TPersonalDetails Sample() {
    TPersonalDetails d;
    d.fields = {"Ann", "Lee",   "Analyst",        "Acme Works", "1 Main St",      "Dayton",
                "OH",  "45402", "(937) 555-0100", "",           "ann@example.com"};
    d.defaultFile = false;
    return d;
}

// A masked QLineEdit leaves the mask's blanks out of text(), so only displayText() lets a test
// compare the padding.
std::string Shown(QLineEdit* e) {
    return e->displayText().toStdString();
}

class PersonalizeDialogTest : public ::testing::Test {
protected:
    PersonalizeDialogTest() { movra::test::DialogApp(); }

    // The lambdas read loadFile and saveFile when the dialog calls them, so a test may change
    // either after building the dialog. They capture the fixture, which must outlive the dialog.
    TPersonalizeSeams Seams() {
        TPersonalizeSeams s;
        s.chooseLoadFile = [this] { return loadFile; };
        s.chooseSaveFile = [this] {
            ++saveAsked;
            return saveFile;
        };
        // Default looks for its file in this folder, so a test supplies one by writing it to dir.
        s.defaultFolder = dir.Path();
        return s;
    }
    // click() runs the connected slots before it returns, so the result can be checked on the next
    // line.
    void Click(QDialog& d, const char* name) { Child<QPushButton>(&d, name)->click(); }

    movra::test::TTempDir dir;
    TScriptedMessages messages;
    // The dialog writes its results back into record and currentFile, and the tests read them here
    // after it closes.
    TPersonalDetails record = Sample();
    std::string currentFile = "/x/mine.prf";
    std::optional<fs::path> loadFile, saveFile;
    int saveAsked = 0;
};

TEST_F(PersonalizeDialogTest, ShowsTheRecordInOrderAndEnterMovesOn) {
    TPersonalizeDialog d(record, currentFile, messages, Seams());
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i) {
        SCOPED_TRACE(i);
        QLineEdit* e = d.Field(i);
        if (i == kPersonalPhoneField)
            EXPECT_EQ(Shown(e), "(937) 555-0100             ");
        else if (i == kPersonalFaxField)
            EXPECT_EQ(Shown(e), kEmptyPhoneMask);
        else {
            EXPECT_EQ(e->text().toStdString(), record.fields[i]);
            EXPECT_EQ(e->maxLength(), 60);
        }
    }
    d.show();
    d.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below mean nothing until
    // activation has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Field(0)->setFocus();
    // QDialog gives an unhandled Return to its default button, which is why the test checks both
    // the moved focus and the dialog staying open.
    QTest::keyClick(d.Field(0), Qt::Key_Return);
    EXPECT_TRUE(d.Field(1)->hasFocus());
    EXPECT_TRUE(d.isVisible()); // Enter in a field is not OK

    // Typed digits fill the number around the literals; the rest is free text.
    d.Field(kPersonalFaxField)->setFocus();
    // Typing starts at the cursor, so it must stand at the start of the mask for the first digit
    // to land in the area code.
    d.Field(kPersonalFaxField)->home(false);
    // The ten digits skip the mask's brackets, space and dash and fill 14 characters, " ext 4"
    // takes 6 more, and 7 blanks complete the mask's 27.
    QTest::keyClicks(d.Field(kPersonalFaxField), QStringLiteral("9375550199 ext 4"));
    EXPECT_EQ(Shown(d.Field(kPersonalFaxField)), "(937) 555-0199 ext 4       ");
}

TEST_F(PersonalizeDialogTest, LoadDefaultAndClearAll) {
    fs::path written;
    TPersonalDetails other = Sample();
    other.fields[0] = "Bo";
    ASSERT_TRUE(SavePersonalFile(dir.Path() / "other.prf", other, written));
    TPersonalDetails def;
    // Only field 3 is set, so an empty field 0 after Default shows that the whole record was
    // replaced and not merged with the loaded one.
    def.fields[3] = "Tolvane";
    ASSERT_TRUE(SavePersonalFile(dir.Path() / "TOLVANE`.PRF", def, written));
    dir.Write("bad.prf", "short");

    TPersonalizeDialog d(record, currentFile, messages, Seams());
    loadFile = dir.Path() / "other.prf";
    Click(d, "load");
    EXPECT_EQ(d.Field(0)->text(), QStringLiteral("Bo"));

    // A refused file must leave the fields as the last good load set them, hence "Bo" again below.
    loadFile = dir.Path() / "bad.prf";
    Click(d, "load");
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              (dir.Path() / "bad.prf").string() + " is not a personal report file.");
    EXPECT_EQ(d.Field(0)->text(), QStringLiteral("Bo"));

    Click(d, "default");
    EXPECT_EQ(d.Field(0)->text(), QString());
    EXPECT_EQ(d.Field(3)->text(), QStringLiteral("Tolvane"));

    Click(d, "clearAll");
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i)
        EXPECT_EQ(Shown(d.Field(i)), PersonalFieldMasked(i) ? kEmptyPhoneMask : "") << i;

    // Cancel keeps the record and the file the dialog opened with.
    d.reject();
    EXPECT_EQ(record.fields, Sample().fields);
    EXPECT_EQ(currentFile, "/x/mine.prf");
}

TEST_F(PersonalizeDialogTest, SaveRefusesTheDefaultFile) {
    TPersonalizeDialog d(record, currentFile, messages, Seams());
    // The name is in lower case while the message has it in capitals: the refusal ignores case.
    saveFile = dir.Path() / "tolvane.prf";
    Click(d, "save");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"TOLVANE.PRF is a read-only file."});
    EXPECT_FALSE(fs::exists(dir.Path() / "tolvane.prf"));

    saveFile = dir.Path() / "saved.prf";
    d.Field(0)->setText(QStringLiteral("Zoë"));
    Click(d, "save");
    const TPersonalDetails back = LoadPersonalFile(dir.Path() / "saved.prf");
    EXPECT_EQ(back.fields[0], "Zo\xEB"); // Windows-1252 in the file
    // A save takes effect at once: Cancel drops the edit of the record, but currentFile stays on
    // the file just written.
    d.reject();
    EXPECT_EQ(currentFile, (dir.Path() / "saved.prf").string());
    EXPECT_EQ(record.fields[0], "Ann");
}

TEST_F(PersonalizeDialogTest, OkAsksToSaveOnlyAChangedRecord) {
    struct TCase {
        const char* name;
        bool edit;
        // The unchanged case is scripted with Yes too, so a question asked by mistake would also
        // save and fail the checks on the file.
        platform::TModalResult answer;
        bool saved;
    } cases[] = {
        {"unchanged", false, platform::mrYes, false},
        {"changed, No", true, platform::mrNo, false},
        {"changed, Yes", true, platform::mrYes, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        record = Sample();
        record.defaultFile = true;
        currentFile = "TOLVANE.PRF";
        // The unchanged case leaves its answer unused; without this reset the next case would
        // start with it still queued.
        messages = {};
        messages.Answer(c.answer);
        saveAsked = 0;
        // Seven characters give "unchang.prf" once and "changed.prf" for both edited cases, so the
        // file is removed before each run.
        saveFile = dir.Path() / (std::string(c.name).substr(0, 7) + ".prf");
        fs::remove(*saveFile);

        TPersonalizeDialog d(record, currentFile, messages, Seams());
        if (c.edit)
            d.Field(2)->setText(QStringLiteral("Manager"));
        Click(d, "ok");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(messages.Texts(), c.edit ? std::vector<std::string>{kPersonalSaveQuestion}
                                           : std::vector<std::string>{});
        EXPECT_EQ(record.fields[2], c.edit ? "Manager" : "Analyst");
        EXPECT_EQ(record.fields[kPersonalFaxField], ""); // not the bare mask
        // An edited record no longer counts as the default file, even when the user declines to
        // save it.
        EXPECT_EQ(record.defaultFile, !c.edit);
        EXPECT_EQ(saveAsked, c.saved ? 1 : 0);
        EXPECT_EQ(fs::exists(*saveFile), c.saved);
        EXPECT_EQ(currentFile, c.saved ? saveFile->string() : "TOLVANE.PRF");
    }
}

} // namespace
} // namespace movra::views::base::ui
