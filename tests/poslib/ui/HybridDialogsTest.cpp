// The position library's hybrid-job dialogs, offscreen: a hybrid made, filled and weighted in
// "Edit Hybrid Jobs" is registered at once and saved when the editor closes; the component
// dialog refuses mixed and nested components; a component changed without a new position keeps
// its title; the editor drops hybrids without components; and "Enter New Job" opens the editor
// and lands on the hybrid it showed, in maroon.
#include "DescriptionTestSupport.h"
#include "PosDialogsTestSupport.h"
#include "poslib/TPosSearch.h"
#include "poslib/ui/TEnterNewJobDialog.h"
#include "poslib/ui/TfrmHybridPositions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

namespace movra::poslib {
namespace {

using test::Child;
using test::WhenModal;

// The dialogs run against a small database, with scripted answers in place of a user. The finder
// and the input box take theirs from `next` and `names`, and message boxes are answered and
// recorded through `messages`.
class HybridDialogsTest : public test::TDescriptionFixture {
protected:
    // The application object has to exist before a test creates its first widget. The titles are
    // loaded in alphabetical order, so positions 1 to 3 are known and the x-axis values can be set
    // by position.
    void SetUp() override {
        test::DialogApp();
        Load({{"ACCOUNTANT", 160162010}, {"AUDITOR", 160167010}, {"SALES DIRECTOR", 163117010}});
        // Experience-based, experience-based, size-based.
        for (std::uint16_t i = 1; i <= 3; ++i)
            db.Shared().recs[i - 1].xaxis = i == 3 ? 60 : 5;
        file = data.Path() / posformat::kHybridFileName;
    }
    // Looks for the exact title. FindPosition and db.Record both count from 1, so the index passes
    // between them unchanged, unlike recs, which counts from 0.
    TPosDataRec Rec(const char* title) const {
        std::uint16_t index = 0;
        EXPECT_TRUE(FindPosition(db.Shared(), title, index, true, false)) << title;
        return db.Record(index);
    }
    std::string ReadFile() const {
        // Binary mode keeps the carriage returns, which are part of the text compared.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The editor's seams: the finder answers `next` (then nothing), the input box `names`.
    ui::THybridEditorSeams Seams() {
        ui::THybridEditorSeams s;
        // The seams hold the fixture's address, not a copy of the queues, so a test can refill
        // `next` and `names` after the editor has been made.
        s.finder = [this](char16_t) -> std::optional<TPosDataRec> {
            if (next.empty())
                return std::nullopt;
            // The record is fetched before the erase, which destroys the string that the title
            // pointer refers to.
            const TPosDataRec r = Rec(next.front().c_str());
            next.erase(next.begin());
            return r;
        };
        s.inputBox = [this](const std::string&, const std::string&) -> std::optional<std::string> {
            if (names.empty())
                return std::nullopt;
            // Copied out first, because the erase ends the life of the front element.
            std::string n = names.front();
            names.erase(names.begin());
            return n;
        };
        return s;
    }
    // Answers the component dialog: the finder's position, then the weight, then OK.
    void ComponentAnswer(const char* title, const char* percent) {
        next.push_back(title);
        WhenModal([percent](QDialog* d) {
            auto* dialog = qobject_cast<ui::TfrmHybridAddPos*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->BrowseButton().click();
            dialog->WeightingField().setText(QString::fromUtf8(percent));
            // setText does not emit textEdited, which Qt sends just for typing, so the signal is
            // sent by hand to make the dialog take the new weight.
            emit dialog->WeightingField().textEdited(dialog->WeightingField().text());
            dialog->OkButton().click();
        });
    }

    std::filesystem::path file;
    std::vector<std::string> next, names;
};

TEST_F(HybridDialogsTest, MakeFillAndWeighAHybridThenFindItAgain) {
    {
        // The inner block ends the list and the editor before the file is read and a second list
        // is opened.
        THybridList list(db, file);
        list.LoadFromFile();
        ui::TfrmHybridPositions editor(list, db, Seams());
        editor.show();
        // A title of a position and an existing hybrid name are refused; blanks asked again.
        names = {"accountant", "   ", "MY MIX"};
        // One call uses up all three names. The single message shows that the blank name is asked
        // again without a complaint.
        editor.New();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{ui::kPositionNameExists});
        EXPECT_EQ(editor.SelectedName(), "MY MIX");
        std::uint16_t index = 0;
        EXPECT_TRUE(FindPosition(db.Shared(), "MY MIX", index, true, false)) << "registered";
        // By now MY MIX is both a hybrid and a registered position title, and the hybrid message
        // has to be the one shown last. With `names` empty again, the next request gets no answer,
        // which lets New return.
        names = {"my mix"};
        editor.New();
        EXPECT_EQ(messages.Texts().back(), ui::kHybridNameExists);

        ComponentAnswer("ACCOUNTANT", "60");
        Child<QPushButton>(&editor, "Add")->click();
        ComponentAnswer("AUDITOR", "40");
        Child<QPushButton>(&editor, "Add")->click();
        ASSERT_EQ(editor.Components().topLevelItemCount(), 2);
        EXPECT_EQ(editor.Components().topLevelItem(0)->text(1), QStringLiteral("60.0%"));
        EXPECT_EQ(editor.WeightLabel().text(), QStringLiteral("Total Weight: 100.0%"));
        EXPECT_TRUE(Child<QPushButton>(&editor, "DefaultWeights")->isEnabled());
        editor.accept();
        list.SaveToFile();
    }
    // The name has a line to itself. The components follow on one line as title, code and weight,
    // with a tab after each value, the last included. Weights are stored as fractions with three
    // decimals, so 60 percent becomes 0.600.
    EXPECT_EQ(ReadFile(),
              "MY MIX\r\nACCOUNTANT\t160162010\t0.600\tAUDITOR\t160167010\t0.400\t\r\n");
    // Opened again, the hybrid keeps the id it was registered under.
    std::uint16_t id = 0;
    // The last argument asks for the id instead of the position. The reloaded hybrid must take
    // this id from the database rather than be given a new one.
    ASSERT_TRUE(FindPosition(db.Shared(), "MY MIX", id, true, true));
    THybridList again(db, file);
    again.LoadFromFile();
    ASSERT_EQ(again.Data.size(), 1u);
    EXPECT_EQ(again.Data[0].ID, id);
}

TEST_F(HybridDialogsTest, AnEmptyNameListStartsANewHybridAndADeclinedDuplicateKeepsTheOld) {
    THybridList list(db, file);
    ui::TfrmHybridPositions editor(list, db, Seams());
    editor.show();
    // The click on the empty list asks for a name at once, so the answer has to be queued first.
    names = {"FIRST"};
    QTest::mouseClick(&editor.NameList(), Qt::LeftButton);
    EXPECT_EQ(editor.SelectedName(), "FIRST");
    // AddPos takes fractions, so 0.5 is 50 percent, whereas the dialog's weight field works in
    // percent.
    list.AddPos("FIRST", Rec("ACCOUNTANT"), 0.5);
    list.AddPos("FIRST", Rec("AUDITOR"), 0.5);
    // Index 1 counts from 0 and means AUDITOR. Changing it to ACCOUNTANT would repeat the
    // component at index 0, which raises the question, and the queued No leaves both components as
    // they were.
    messages.Answer(platform::mrNo);
    list.ModifyPos(1, "FIRST", Rec("ACCOUNTANT"), 0.5);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kLibTitleInHybrid});
    ASSERT_EQ(list.Data[0].Positions.size(), 2u);
    EXPECT_EQ(list.Data[0].Positions[1].Title, "AUDITOR");
}

TEST_F(HybridDialogsTest, ComponentDialogRefusesMixingAndNesting) {
    // Has to be registered before the loop, because Rec looks it up by title in the last case.
    db.AddToPositionsData("OTHER HYBRID", 20009);
    struct TCase {
        // The x-axis of the components already in the hybrid: 5 for experience, 60 for size, 0
        // when there are none yet.
        int hybridXAxis;
        const char* chosen;
        const char* refusal; // nullptr: taken
    };
    const std::vector<TCase> cases{
        {5, "SALES DIRECTOR", ui::kCannotMixHybrid},
        {60, "ACCOUNTANT", ui::kCannotMixHybrid},
        {0, "SALES DIRECTOR", nullptr}, // the first component is never refused for mixing
        {5, "AUDITOR", nullptr},
        {5, "OTHER HYBRID", ui::kHybridsNotNested},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The message log belongs to the fixture and would otherwise carry over from case to case.
        messages.shown.clear();
        ui::TfrmHybridAddPos dialog(
            db, [&](char16_t) { return std::optional(Rec(c.chosen)); }, c.hybridXAxis, "", 0);
        dialog.Browse(0);
        // A refused choice leaves the position empty and OK disabled, so it cannot be confirmed by
        // mistake.
        EXPECT_EQ(dialog.OkButton().isEnabled(), c.refusal == nullptr);
        EXPECT_EQ(dialog.Pos().name.Get(), c.refusal ? "" : c.chosen);
        EXPECT_EQ(messages.Texts(),
                  c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
    }
}

TEST_F(HybridDialogsTest, ModifyWithoutANewPositionChangesTheWeightOnly) {
    // Written straight to disk so that the list has to load it. EMPTY has a blank component line
    // and is the hybrid expected to be dropped.
    std::ofstream(file, std::ios::binary)
        << "MIX\r\nACCOUNTANT\t160162010\t0.500\tAUDITOR\t160167010\t0.500\t\r\n"
           "EMPTY\r\n\r\n";
    THybridList list(db, file);
    list.LoadFromFile();
    EXPECT_EQ(list.FillList(), std::vector<std::string>{"MIX"}) << "no components: dropped";
    ui::TfrmHybridPositions editor(list, db, Seams());
    editor.show();
    // Modify works on the current row, so one is chosen first.
    editor.Components().setCurrentItem(editor.Components().topLevelItem(0));
    // Set up before Modify, which blocks while the dialog is open. The stored 0.500 appears in the
    // field as 50.0.
    WhenModal([](QDialog* d) {
        auto* dialog = qobject_cast<ui::TfrmHybridAddPos*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->PositionField().text(), QStringLiteral("ACCOUNTANT"));
        EXPECT_EQ(dialog->WeightingField().text(), QStringLiteral("50.0"));
        // Browse is not clicked, so the dialog returns a weight without a new position.
        dialog->WeightingField().setText(QStringLiteral("70"));
        emit dialog->WeightingField().textEdited(QStringLiteral("70"));
        dialog->OkButton().click();
    });
    editor.Modify();
    EXPECT_EQ(editor.Components().topLevelItem(0)->text(0), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(editor.Components().topLevelItem(0)->text(1), QStringLiteral("70.0%"));
    // After the change the selection moves on to the next component.
    EXPECT_EQ(editor.Components().currentItem(), editor.Components().topLevelItem(1));
    // 70 and 50 make 120 percent, and a total other than 100 is shown in red.
    EXPECT_EQ(editor.WeightLabel().styleSheet(), QStringLiteral("color: red;"));
    // Closing with 120 %: Cancel keeps the editor open, Ignore closes it.
    messages.Answer(platform::mrCancel);
    editor.accept();
    EXPECT_TRUE(editor.isVisible());
    // The question comes up at each attempt to close, so the second attempt needs an answer of its
    // own.
    messages.Answer(platform::mrIgnore);
    editor.accept();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(messages.Texts().back(), ui::kWeightingNot100);
}

TEST_F(HybridDialogsTest, EnterNewJobOpensTheEditorAndShowsItsHybrid) {
    TNewJobMemory memory;
    TNewJobEnv env;
    env.db = &db;
    TPosFilterSettings filter;
    env.filter = &filter;
    TNewJobArgs args;
    args.rec = db.Record(1);
    TEnterNewJob job(env, memory, args);
    ui::TEnterNewJobOptions options;
    options.filterEnv.shared = &db.Shared();
    // Takes the editor's place: it registers a hybrid and returns its name, which the dialog uses
    // to find the row to select.
    options.editHybrids = [this] {
        db.AddToPositionsData("BOOKKEEPING MIX", 20000);
        return std::string("BOOKKEEPING MIX");
    };
    ui::TEnterNewJobDialog dialog(job, options);
    dialog.show();
    ASSERT_EQ(job.RowCount(), 3);
    dialog.HybridButton().click();
    // The new title went into the database while the dialog was open, so the fourth row shows that
    // the dialog read its list again.
    ASSERT_EQ(job.RowCount(), 4);
    // Kept now, because SelectRow below changes the current row.
    const int row = job.CurrentRow();
    EXPECT_EQ(dialog.Model().index(row, 0).data().toString(), QStringLiteral("BOOKKEEPING MIX"));
    EXPECT_EQ(dialog.Model().index(row, 1).data().toString(), QStringLiteral("N/A"));
    job.SelectRow(0);
    EXPECT_TRUE(job.Maroon(row)) << "a hybrid row not selected is maroon";
}

} // namespace
} // namespace movra::poslib
