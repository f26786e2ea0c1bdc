// A host program for the dialog export tests: a Qt application that loads libPosnar.so (which
// maps the shared block named by MOVRA_POS_BLOCK in XDG_RUNTIME_DIR), loads the release of
// FOLDER quietly, opens one dialog through its export, acts on it once it shows and writes
// what the export gave back.
//
//   posnar_dialogs_probe OUT FOLDER alttitles TITLE ID CODE MAXLEN BUTTON
//       selects the first listed title, presses BUTTON (OkButton or CancelButton)
//   posnar_dialogs_probe OUT FOLDER desfolder CHOSEN
//       starts at FOLDER, types CHOSEN into the folder field and presses OK
//   posnar_dialogs_probe OUT FOLDER newjob TITLE TYPED BUTTON [exec|hybrid]
//       Enter New Job for the position TITLE: types TYPED into the search field and presses
//       BUTTON; "exec" opens it in executive-only mode; "hybrid" makes TITLE a hybrid job
//       that no longer exists
//   posnar_dialogs_probe OUT FOLDER industries COUNTRY SEARCH BUTTON
//       the organization in COUNTRY: searches for SEARCH in "Browse Industries" from the
//       national industry, then presses BUTTON; the codes cut to 4, 3 and 4 characters

#include "posnar/PosnarDialogs.h"
#include "posnar/PosnarIndustry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Does `actions` on the modal dialog once it shows.
void WhenModal(std::function<void(QDialog*)> actions) {
    QTimer::singleShot(0, [actions = std::move(actions)] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            actions(dialog);
            if (dialog->isVisible())
                dialog->reject();
        }
    });
}

void Click(QDialog* dialog, const std::string& button) {
    if (auto* b = dialog->findChild<QPushButton*>(QString::fromStdString(button)))
        b->click();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    QApplication app(argc, argv);
    // A box nobody answers must not hang the test that started the probe.
    QTimer::singleShot(30000, [] { std::_Exit(3); });
    std::ofstream out(argv[1], std::ios::trunc);
    const std::string folder = argv[2];
    const std::string mode = argv[3];
    namespace p = movra::posnar;
    p::LoadMovraData(true, folder, "");

    if (mode == "alttitles" && argc == 9) {
        const std::string button = argv[8];
        WhenModal([button](QDialog* dialog) {
            if (auto* list = dialog->findChild<QListWidget*>(QStringLiteral("TitleList")))
                list->setCurrentRow(0);
            Click(dialog, button);
        });
        std::string title = argv[4];
        auto id = static_cast<std::uint16_t>(std::stoi(argv[5]));
        const int result = p::ShowAltTitles(title, std::stoi(argv[7]), id, std::stoi(argv[6]));
        out << "result=" << result << "\ntitle=" << title << "\nid=" << id << "\n";
        return 0;
    }
    if (mode == "industries" && argc == 7) {
        p::GetPosDataPointer()->country = std::stoi(argv[4]);
        const std::string search = argv[5], button = argv[6];
        WhenModal([search, button](QDialog* dialog) {
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("SearchEdit")))
                edit->setText(QString::fromStdString(search));
            Click(dialog, "SearchButton");
            Click(dialog, button);
        });
        TPosnarString sic, naics, sec;
        p::ToPosnarString("0000", sic);
        p::ToPosnarString("", naics);
        p::ToPosnarString("", sec);
        const int result = BrowseIndustries(sic, 4, naics, 3, sec, 4);
        out << "result=" << result << "\ncodes=" << p::FromPosnarString(sic) << "|"
            << p::FromPosnarString(naics) << "|" << p::FromPosnarString(sec) << "\n";
        return 0;
    }
    if (mode == "desfolder" && argc == 5) {
        p::GetPosDataPointer()->desFolder.Set(folder + "/");
        const std::string chosen = argv[4];
        WhenModal([chosen](QDialog* dialog) {
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("FolderEdit")))
                edit->setText(QString::fromStdString(chosen));
            Click(dialog, "OkButton");
        });
        p::SetMovraDesFolder();
        out << "folder=" << p::GetPosDataPointer()->desFolder.Get() << "\n";
        return 0;
    }
    if (mode == "newjob" && (argc == 7 || argc == 8)) {
        const std::string how = argc == 8 ? argv[7] : "";
        movra::poslib::TPosDataRec rec{};
        if (how == "hybrid") {
            // As the hybrid-job dialog leaves it: the caller's job deleted, the list rebuilt.
            p::AddToPositionsData(argv[4], 9001);
            rec = p::PosRecFromPosId(9001);
            p::DeleteFromPositionsData(argv[4]);
        } else {
            for (std::uint16_t i = 1; i <= p::GetPosDataPointer()->count; ++i)
                if (p::PositionName(i) == argv[4])
                    rec = p::GetPosDataPointer()->recs[i - 1];
        }
        const QString typed = QString::fromUtf8(argv[5]);
        const std::string button = argv[6];
        WhenModal([typed, button](QDialog* dialog) {
            if (auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("SearchField")))
                QTest::keyClicks(search, typed);
            Click(dialog, button);
        });
        const int result = p::GetNewPosition(rec, 0, how == "exec", false, 0);
        out << "result=" << result << "\ntitle=" << rec.name.Get()
            << "\ncurrent=" << p::GetCurrentPos().name.Get() << "\n";
        return 0;
    }
    return 2;
}
