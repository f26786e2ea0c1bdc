// A new user's tour of area selection over the sample release, through the real dialogs
// (offscreen): Portland picked by typing, by its ZIP code and from the cities within 50 miles
// of it; then an average of three metro areas made in the browse chain, which prices on the
// "Salaries By Experience/Size" tab as the averaging rules say: its equations are the means of
// its members' and every figure is the mean of the figures of its members.
//
// With MOVRA_SHOTS_DIR set (scripts/screenshots), each dialog is also saved as a picture there.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "base/TextEncoding.h"
#include "platform/ui/TChooseFolder.h"
#include "refdata/areas/TAreaDBase.h"
#include "refdata/areas/TUserAves.h"
#include "refdata/areas/ZipData.h"
#include "refdata/areas/ui/TAreaDialogs.h"
#include "session/TRunContext.h"
#include "views/experience/ui/TIndivProfileForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace movra::views::experience::ui {
namespace {

namespace ra = movra::refdata::areas;
using movra::test::Child;
using movra::test::WhenModal;

// The picture of a window, when the run asks for pictures.
void Shot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("MOVRA_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(300); // folders the window reads in the background
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(name) +
                   QStringLiteral(".png"));
}

// WhenModal for a dialog that opens only after the current one has closed: waits until the
// modal window is the one titled `title`.
void WhenShown(const QString& title, std::function<void(QDialog*)> actions) {
    QTimer::singleShot(5, [title, actions] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d == nullptr || d->windowTitle() != title || !d->isVisible()) {
            WhenShown(title, actions);
            return;
        }
        actions(d);
        QCoreApplication::processEvents();
        if (d->isVisible())
            d->reject();
    });
}

QPushButton* Button(QWidget* d, const char* text) {
    for (auto* b : d->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text) && b->isEnabled())
            return b;
    ADD_FAILURE() << "no enabled button " << text;
    return nullptr;
}
void Click(QWidget* d, const char* text) {
    if (auto* b = Button(d, text))
        b->click();
}
void ClickOk(QDialog* d) {
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Selects the grid cells with these texts (and only them).
void SelectCells(QTableWidget* grid, const std::vector<QString>& texts) {
    grid->clearSelection();
    for (const QString& t : texts) {
        const auto items = grid->findItems(t, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << t.toStdString();
        items.front()->setSelected(true);
    }
}

std::vector<QString> CellTexts(QTableWidget* grid) {
    std::vector<QString> out;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (const auto* item = grid->item(r, c))
                out.push_back(item->text());
    return out;
}

const char* const kPortland = "Portland-Vancouver-Hillsboro, Oregon";
const char* const kSeattle = "Seattle-Tacoma-Bellevue, Washington";
const char* const kSalem = "Salem, Oregon";

class AreaSelectionTour : public ::testing::Test {
protected:
    AreaSelectionTour() {
        movra::test::DialogApp();
        session::TRunOptions o;
        o.dataFolder = MOVRA_BIN_DIR;
        o.userAveragesFile = user_.Path() / "MOVRA.USR";
        run_ = std::make_unique<session::TRunContext>(o, boxes_);
        services_.messages = &boxes_;
        services_.radius = &radius_;
        // As the program does: the ZIP file of the suite library, with the sibling's areas.
        services_.zipRecords = [this]() -> std::optional<std::vector<ra::TZipCodeFileRec>> {
            if (!Db().lombaData)
                return std::nullopt;
            return ra::ReadZipFile(MOVRA_BIN_DIR);
        };
    }
    ra::TAreaDBase& Db() { return run_->AreaDBase(); }
    std::string Name(ra::TAreaKind kind, int idx) {
        return movra::base::Cp1252ToUtf8(ra::AreaOfKind(Db(), kind).FullAreaName(idx, false));
    }
    // The input dialog for cities, driven by `actions`; the chosen area's full name.
    std::string Pick(const std::function<void(QDialog*)>& actions,
                     ra::TAreaKind expectKind = ra::TAreaKind::Cities) {
        WhenModal(actions);
        int idx = -1;
        ra::TAreaKind kind = ra::TAreaKind::Countries;
        const auto r = ra::ui::InputArea(nullptr, Db(), ra::TAreaKind::Cities, QChar(), idx, kind,
                                         nullptr, services_);
        EXPECT_EQ(r, platform::mrOk) << (boxes_.Texts().empty() ? "" : boxes_.Texts().back());
        EXPECT_EQ(kind, expectKind);
        return r == platform::mrOk ? Name(kind, idx) : std::string();
    }

    movra::test::TTempSettings settings_; // a new user
    movra::test::TTempDir user_{"area-tour"};
    platform::TScriptedMessages boxes_;
    std::unique_ptr<session::TRunContext> run_;
    ra::TRadiusMemory radius_;
    ra::ui::TAreaDialogServices services_;
};

TEST_F(AreaSelectionTour, PortlandByTypingByZipAndByRadiusThenAnAverageThatPrices) {
    // ---- typing: the state's abbreviation after a comma picks the Oregon metro area
    EXPECT_EQ(Pick([](QDialog* input) {
                  QTest::keyClicks(Child<QLineEdit>(input, "search"),
                                   QStringLiteral("Portland, OR"));
                  Shot(input, "area-picker");
                  Child<QPushButton>(input, "ok")->click();
              }),
              kPortland);

    // ---- ZIP code: refused until the sibling's area files are in use, which the sample
    // release carries in its own folder
    WhenModal([](QDialog* input) {
        Child<QPushButton>(input, "zipSearch")->click();
        input->reject();
    });
    int idx = -1;
    ra::TAreaKind kind = ra::TAreaKind::Cities;
    EXPECT_EQ(ra::ui::InputArea(nullptr, Db(), ra::TAreaKind::Cities, QChar(), idx, kind, nullptr,
                                services_),
              platform::mrCancel);
    ASSERT_FALSE(Db().lombaData);
    // The folder chooser finds the sample's sibling folder by searching the release.
    {
        platform::ui::TChooseFolderRequest request;
        request.caption = "Find directory containing the Geographic Brevmark";
        request.names = {"LOMBA.DAT", "LOMBA.CTY"};
        request.allFiles = true;
        request.drives = {MOVRA_BIN_DIR};
        request.startFolder = MOVRA_BIN_DIR;
        platform::TScriptedMessages chooserBoxes;
        platform::ui::TChooseFolderDialog chooser(request, chooserBoxes);
        chooser.show();
        Click(&chooser, "Search Entire Drive");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !chooser.Searching(); }, 20000));
        EXPECT_EQ(chooserBoxes.Texts(), std::vector<std::string>{"A valid folder has been found."});
        Shot(&chooser, "folder-chooser");
        chooser.accept();
        ASSERT_EQ(chooser.result(), QDialog::Accepted);
        ASSERT_TRUE(Db().CheckLombaDir(chooser.Folder(), true, false)) << boxes_.Texts().back();
    }
    ASSERT_TRUE(Db().lombaData);
    EXPECT_EQ(Pick([](QDialog* input) {
                  WhenModal([](QDialog* zip) {
                      QTest::keyClicks(Child<QLineEdit>(zip, "zip"), QStringLiteral("97201"));
                      Child<QPushButton>(zip, "search")->click();
                      EXPECT_EQ(Child<QTableWidget>(zip, "result")->item(0, 0)->text(),
                                QString::fromUtf8(kPortland));
                      Shot(zip, "zip-search");
                      ClickOk(zip);
                  });
                  Child<QPushButton>(input, "zipSearch")->click();
              }),
              kPortland);

    // ---- the cities within 50 miles of Portland: Salem is, Seattle is not
    std::vector<QString> within;
    EXPECT_EQ(Pick([&within](QDialog* input) {
                  WhenModal([&within](QDialog* menu) {
                      Shot(menu, "browse-menu");
                      WhenModal([&within](QDialog* radius) {
                          WhenModal([](QDialog* centre) {
                              QTest::keyClicks(Child<QLineEdit>(centre, "search"),
                                               QStringLiteral("ortland, OR"));
                              Child<QPushButton>(centre, "ok")->click();
                          });
                          QTest::keyClick(Child<QLineEdit>(radius, "centre"), Qt::Key_P);
                          Child<QSpinBox>(radius, "miles")->setValue(50);
                          EXPECT_EQ(Child<QSpinBox>(radius, "km")->value(), 80);
                          Shot(radius, "radius");
                          WhenShown(QStringLiteral("Browse Areas"), [&within](QDialog* grid) {
                              auto* table = Child<QTableWidget>(grid, "grid");
                              within = CellTexts(table);
                              Shot(grid, "radius-list");
                              SelectCells(table, {QString::fromUtf8(kPortland)});
                              Click(grid, "OK");
                          });
                          ClickOk(radius);
                      });
                      Click(menu, "Cities Within a &Radius of Another");
                  });
                  Child<QPushButton>(input, "browse")->click();
              }),
              kPortland);
    const auto has = [&](const char* n) {
        return std::find(within.begin(), within.end(), QString::fromUtf8(n)) != within.end();
    };
    EXPECT_TRUE(has(kPortland));
    EXPECT_TRUE(has(kSalem));
    EXPECT_FALSE(has(kSeattle));
    EXPECT_EQ(radius_.miles, 50);

    // ---- an average of three metro areas, made in the browse chain
    const std::string average = Pick(
        [](QDialog* input) {
            WhenModal([](QDialog* menu) {
                WhenModal([](QDialog* grid) {
                    SelectCells(Child<QTableWidget>(grid, "grid"),
                                {QString::fromUtf8(kPortland), QString::fromUtf8(kSeattle),
                                 QString::fromUtf8(kSalem)});
                    Click(grid, "&Add Area(s)");
                    Shot(grid, "browse-grid");
                    WhenModal([](QDialog* again) {
                        Shot(again, "browse-menu-selected");
                        WhenModal([](QDialog* name) {
                            QTest::keyClicks(Child<QLineEdit>(name, "name"),
                                             QStringLiteral("Northwest Metros"));
                            ClickOk(name);
                        });
                        Click(again, "C&reate User-Defined Average");
                    });
                    Click(grid, "OK");
                });
                Click(menu, "C&ities");
            });
            Child<QPushButton>(input, "browse")->click();
        },
        ra::TAreaKind::UserAverages);
    ASSERT_EQ(average, "Northwest Metros, User-Defined");

    // Its record: the means of its members' equations, summed and divided in single precision.
    std::vector<const ra::TCityDataRec*> members;
    for (const char* m : {kPortland, kSeattle, kSalem}) {
        int i = -1;
        ASSERT_TRUE(Db().cities.Find(m, true, false, i)) << m;
        members.push_back(Db().cities.Rec(i));
    }
    int avgIdx = -1;
    ASSERT_TRUE(Db().cities.Find(average, true, false, avgIdx));
    const ra::TCityDataRec& ave = *Db().cities.Rec(avgIdx);
    EXPECT_EQ(ave.userDef, 1);
    EXPECT_EQ(ave.StateIdx, -1); // Oregon and Washington
    EXPECT_EQ(ave.cntryIdx, members[0]->cntryIdx);
    for (std::size_t l = 0; l < ra::kSalaryLevels; ++l) {
        float coef = 0, intr = 0, colCoef = 0, colIntr = 0;
        for (const auto* m : members) {
            coef += m->salEq[l].coef;
            intr += m->salEq[l].intr;
            colCoef += m->colEq[l].coef;
            colIntr += m->colEq[l].intr;
        }
        EXPECT_FLOAT_EQ(ave.salEq[l].coef, coef / 3) << l;
        EXPECT_FLOAT_EQ(ave.salEq[l].intr, intr / 3) << l;
        EXPECT_FLOAT_EQ(ave.colEq[l].coef, colCoef / 3) << l;
        EXPECT_FLOAT_EQ(ave.colEq[l].intr, colIntr / 3) << l;
    }

    // ---- priced on the first tab. At the data date (no trend, so the salary level does not
    // matter) a U.S. average's pay is the national pay times the mean of its members' area
    // factors, and every later step is linear: each figure is the mean of its members'.
    refdata::profile::TOrgData& org = run_->Profile();
    org.SetDefaults();
    org.PlanDate = org.DataDate();
    base::TViewRunState state;
    TIndividualPosition indiv;
    indiv.InitAtStart(*run_, "ACCOUNTANT", nullptr, boxes_);
    TIndivProfileForm form(*run_, state, indiv, boxes_, TIndivProfileSeams{});
    form.resize(760, 560);
    form.show();
    ASSERT_FALSE(form.View().ExecPos());
    const auto figures = [&](const std::string& area) {
        org.SetCity(movra::base::Utf8ToCp1252(area));
        form.UpdateScreen();
        return form.View().Table().rows;
    };
    std::vector<std::vector<base::TValueRow>> perMember;
    for (const char* m : {kPortland, kSeattle, kSalem})
        perMember.push_back(figures(m));
    const auto priced = figures(average);
    EXPECT_EQ(org.Data.City.userDef, 1);
    Shot(&form, "experience-average");
    const auto& geo = run_->Engine().UsrDefCities();
    ASSERT_EQ(geo.size(), 3u);
    ASSERT_FALSE(priced.empty());
    for (std::size_t r = 0; r < priced.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        for (const auto& m : perMember)
            ASSERT_EQ(m[r].x, priced[r].x);
        const auto mean = [&](float base::TValueRow::*f) {
            double s = 0;
            for (const auto& m : perMember)
                s += m[r].*f;
            return s / 3;
        };
        for (auto f : {&base::TValueRow::low, &base::TValueRow::middle, &base::TValueRow::high}) {
            const double want = mean(f);
            // The figures are whole currency units: each may be half a unit off the exact
            // value, the members' mean as much.
            EXPECT_NEAR(priced[r].*f, want, std::abs(want) * 1e-5 + 1.0);
        }
    }
    // The members differ, so the mean is not one of them by chance.
    EXPECT_NE(perMember[0][0].middle, perMember[1][0].middle);
}

} // namespace
} // namespace movra::views::experience::ui
