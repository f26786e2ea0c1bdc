// A hybrid job made by the user through the position library's real dialogs (offscreen) over
// the sample release: "Edit Hybrid Jobs", its input box, the component dialog and the nested
// "Enter New Job" finder make a hybrid of two positions at 60 % and 40 %; the main program is
// told (message 1027) and reloads it; the "Salaries By Experience/Size" tab prices it as the
// weighted sum of its components; it is in the user's MovraWin.hyb, and a new run finds it
// there again.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "SampleRunFixture.h"
#include "base/TProgram.h"
#include "engine/THybrids.h"
#include "platform/Folders.h"
#include "platform/TInstanceLock.h"
#include "posformat/HybridFile.h"
#include "posnar/Posnar.h"
#include "posnar/PosnarDialogs.h"
#include "views/experience/ui/TIndivProfileForm.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace movra::views::experience::ui {
namespace {

using movra::test::Child;
using movra::test::WhenModal;

session::TRunContext* gMainRun = nullptr;
int gTold = 0;

// The component dialog's answer: the finder opened with Browse, the title typed into its
// search field and taken, then the weight and OK.
void AddComponent(QDialog* editor, const char* title, const char* percent) {
    WhenModal([title, percent](QDialog* component) {
        WhenModal([title](QDialog* finder) {
            QTest::keyClicks(Child<QLineEdit>(finder, "SearchField"), QString::fromUtf8(title));
            Child<QPushButton>(finder, "OkButton")->click();
        });
        Child<QPushButton>(component, "Browse")->click();
        auto* weight = Child<QLineEdit>(component, "Weighting");
        QTest::keyClicks(weight, QString::fromUtf8(percent));
        Child<QPushButton>(component, "OkButton")->click();
    });
    Child<QPushButton>(editor, "Add")->click();
}

TEST(HybridThroughDialogs, MadeInTheLibraryPricedInTheViewSavedAndFoundAgain) {
    test::TTempSettings settings; // the user folder in a scratch folder
    movra::test::DialogApp();
    platform::TScriptedMessages boxes;
    const posnar::THostSinkScope librarySink(boxes);
    session::TRunOptions o;
    o.dataFolder = MOVRA_BIN_DIR;
    o.hybridsFile = platform::UserFolder() + posformat::kHybridFileName;
    o.registerHybrids = true;
    session::TRunContext run(o, boxes);
    gMainRun = &run;
    // This process is the main program the library tells.
    posnar::GetPosDataPointer()->mainWindow = static_cast<std::uint32_t>(::getpid());
    posnar::SetMessagePoster([](int message) {
        if (message == 1027) {
            ++gTold;
            gMainRun->Hybrids()->LoadFromFile(false);
        }
    });

    WhenModal([](QDialog* editor) {
        WhenModal([](QDialog* input) {
            auto* box = qobject_cast<QInputDialog*>(input);
            ASSERT_NE(box, nullptr);
            box->setTextValue(QStringLiteral("MY MIX"));
            box->accept();
        });
        Child<QPushButton>(editor, "New")->click();
        AddComponent(editor, "ACCOUNTANT", "60");
        AddComponent(editor, "AUDITOR", "40");
        Child<QPushButton>(editor, "OkButton")->click();
    });
    EXPECT_EQ(posnar::EditHybridJobs(0), "MY MIX");
    posnar::SetMessagePoster(nullptr);
    EXPECT_EQ(gTold, 1);
    const engine::THybridData* mix = run.Hybrids()->FindData("MY MIX");
    ASSERT_NE(mix, nullptr);
    ASSERT_EQ(mix->Positions.size(), 2u);
    EXPECT_EQ(mix->Positions[0].Weight, 0.6);
    EXPECT_EQ(mix->Positions[1].Weight, 0.4);

    // The tab prices the hybrid: every row's middle figure is the weighted sum of the
    // components' own.
    refdata::profile::TOrgData& org = run.Profile();
    org.SetDefaults();
    org.PlanDate = test::SamplePlanDate();
    base::TViewRunState state;
    TIndividualPosition indiv;
    indiv.InitAtStart(run, "MY MIX", nullptr, boxes);
    ASSERT_EQ(int{indiv.rec.dotCode}, -1);
    TIndivProfileForm form(run, state, indiv, boxes, TIndivProfileSeams{});
    form.resize(700, 520);
    form.show();
    const TIndivProfileView& view = form.View();
    ASSERT_EQ(int{view.ThePosition.dotCode}, -1);
    ASSERT_GT(view.Table().DataRows(), 0);
    engine::TCalcSalary& e = run.EngineForProfile();
    for (int r = 1; r <= view.Table().DataRows(); ++r) {
        const double x = view.GridValue(0, r);
        double want = 0;
        for (const auto& p : mix->Positions) {
            engine::TAllPosDataRec rec = p.AllData;
            refdata::areas::TCityDataRec area = org.Data.City;
            e.SetAllowAnyCountry(true);
            e.Init(rec, area, true);
            e.SetPercentileCalc(engine::pcMiddle);
            want += p.Weight * e.BaseSalaryAdj(x, 0, true, true);
            e.SetAllowAnyCountry(false);
        }
        EXPECT_NEAR(view.GridValue(2, r), want, 0.5) << "row " << r;
    }

    // Saved in the user's file, and found there by a new run.
    std::ifstream in(o.hybridsFile, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_TRUE(bytes.str().starts_with("MY MIX\r\nACCOUNTANT\t")) << bytes.str();
    session::TRunOptions again = o;
    again.registerHybrids = false;
    session::TRunContext next(again, boxes);
    const engine::THybridData* back = next.Hybrids()->FindData("my mix");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ID, mix->ID);
    ASSERT_EQ(back->Positions.size(), 2u);
    EXPECT_EQ(back->Positions[0].Title, "ACCOUNTANT");
    EXPECT_EQ(back->Positions[1].Title, "AUDITOR");
    EXPECT_EQ(back->Positions[1].Weight, 0.4);
    EXPECT_FALSE(back->Error());
}

TEST(HybridThroughDialogs, AnotherProgramsEditorTellsTheMainProgramOverItsSocket) {
    test::TTempSettings settings; // a private runtime folder: no real Quintrel is reached
    movra::test::DialogApp();
    platform::TScriptedMessages boxes;
    const posnar::THostSinkScope librarySink(boxes);
    // The main program's instance, listening; the block names a process other than this one.
    platform::TInstanceLock lock(movra::base::kApplicationTitle);
    ASSERT_TRUE(lock.Acquired());
    platform::TMessageServer server(lock);
    const std::uint32_t was = posnar::GetPosDataPointer()->mainWindow;
    posnar::GetPosDataPointer()->mainWindow = static_cast<std::uint32_t>(::getpid()) + 1;
    WhenModal([](QDialog* editor) { Child<QPushButton>(editor, "OkButton")->click(); });
    posnar::EditHybridJobs(0);
    posnar::GetPosDataPointer()->mainWindow = was;
    std::vector<platform::TFrame> frames;
    for (int i = 0; i < 100 && frames.empty(); ++i) {
        frames = server.ReceivePending();
        if (frames.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(frames, std::vector<platform::TFrame>{platform::TFrame::Post(1027)});
}

} // namespace
} // namespace movra::views::experience::ui
