// libPosnar.so: the exports that open the library's dialogs.

#include "posnar/PosnarDialogs.h"

#include "base/TProgram.h"
#include "platform/TInstanceLock.h"
#include "platform/TMessages.h"
#include "poslib/TEnterNewJob.h"
#include "poslib/THybridList.h"
#include "poslib/TPosSearch.h"
#include "posnar/PosnarLibrary.h"

#if defined(POSNAR_WITH_GUI)
#include "poslib/ui/TAltTitlesDialog.h"
#include "poslib/ui/TDesFolderDialog.h"
#include "poslib/ui/TEnterNewJobDialog.h"
#include "poslib/ui/TPosFilterDialog.h"
#include "poslib/ui/TfrmHybridPositions.h"

#include <QApplication>
#endif

#include <algorithm>
#include <unistd.h>

namespace {

void (*gMessagePoster)(int) = nullptr;

} // namespace

#if defined(POSNAR_WITH_GUI)
namespace {

using namespace movra::poslib;

// Message 1027 to the main program: posted in this process when the library's host is the
// main program, else sent over the main program's instance socket (same user only).
void TellMainProgramHybridsChanged() {
    const std::uint32_t mainProcess = movra::posnar::PosDatabase().Shared().mainWindow;
    if (mainProcess == 0)
        return;
    if (mainProcess == static_cast<std::uint32_t>(::getpid())) {
        if (gMessagePoster != nullptr)
            gMessagePoster(1027);
        return;
    }
    try {
        movra::platform::SendToRunningInstance(movra::base::kApplicationTitle,
                                               movra::platform::TFrame::Post(1027));
    } catch (const std::exception&) {
        // Nobody listens: the main program reads the file at its next start.
    }
}

// True when the host runs a Qt application, so that the dialogs can be shown. The library's
// own boxes then become Qt boxes, unless the host has installed its sink.
bool DialogsAvailable() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    movra::posnar::UseQtMessages();
    return true;
}

// What the finder keeps between its dialogs in this process.
TNewJobMemory& FinderMemory() {
    static TNewJobMemory memory;
    return memory;
}

TNewJobEnv FinderEnv() {
    TPosDatabase& db = movra::posnar::PosDatabase();
    TNewJobEnv env;
    env.db = &db;
    env.filter = &movra::posnar::PosFilterSettings();
    env.listing = &movra::posnar::DesFolderListing();
    env.inAreaAndSic = db.PosInAreaAndSic;
    return env;
}

std::string RunHybridEditor(std::uint8_t country, QWidget* parent);

// The finder of the hybrid editor's component dialog: a second "Enter New Job" with its own
// state, over the outer one, its "Hybrid Jobs" button hidden.
std::optional<TPosDataRec> NestedFinder(char16_t firstKey, std::uint8_t country, QWidget* parent) {
    TPosDatabase& db = movra::posnar::PosDatabase();
    TNewJobMemory memory = FinderMemory();
    TEnterNewJob job(FinderEnv(), memory, {.firstKey = firstKey, .country = country});
    ui::TEnterNewJobOptions options;
    options.showHybridJobs = false;
    options.filterEnv = {&db.Shared(), db.DataFolder()};
    ui::TEnterNewJobDialog dialog(job, options, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return db.Record(job.ChosenPosition());
}

std::string RunHybridEditor(std::uint8_t country, QWidget* parent) {
    TPosDatabase& db = movra::posnar::PosDatabase();
    ui::THybridEditorSeams seams;
    seams.finder = [country, parent](char16_t key) {
        return NestedFinder(key, country,
                            QApplication::activeModalWidget() != nullptr
                                ? QApplication::activeModalWidget()
                                : parent);
    };
    std::optional<std::string> name;
    try {
        name = ui::EditHybridJobs(db, DefaultHybridFile(), std::move(seams), parent);
    } catch (const std::exception& e) {
        db.Messages().Error(e.what());
        return {};
    }
    if (!name)
        return {};
    TellMainProgramHybridsChanged();
    return *name;
}

} // namespace

#endif

POSNAR_EXPORT void SetPosnarMessagePoster(void (*Poster)(int Message)) {
    gMessagePoster = Poster;
}

POSNAR_EXPORT void EditHybridJobs(unsigned char* Name, std::uint8_t Country) {
    std::string name;
#if defined(POSNAR_WITH_GUI)
    if (DialogsAvailable())
        name = RunHybridEditor(Country, QApplication::activeWindow());
#else
    (void)Country;
#endif
    movra::posnar::ToPosnarString(name, Name);
}

POSNAR_EXPORT void SetMovraDesFolder() {
#if defined(POSNAR_WITH_GUI)
    if (DialogsAvailable())
        movra::poslib::ui::SetMovraDesFolder(movra::posnar::PosDatabase().Shared(),
                                             QApplication::activeWindow());
#endif
}

POSNAR_EXPORT int ShowAltTitles(unsigned char* Title, int MaxLen, std::uint16_t* Id, int Code) {
#if defined(POSNAR_WITH_GUI)
    if (DialogsAvailable()) {
        std::string title = movra::posnar::FromPosnarString(Title);
        const int result = movra::poslib::ui::ShowAltTitles(movra::posnar::PosDatabase(), title,
                                                            std::clamp(MaxLen, 0, 255), *Id, Code,
                                                            QApplication::activeWindow());
        movra::posnar::ToPosnarString(title, Title);
        return result;
    }
#else
    (void)Title;
    (void)MaxLen;
    (void)Id;
    (void)Code;
#endif
    return movra::platform::mrCancel;
}

POSNAR_EXPORT int GetNewPosition(char16_t FirstKey, movra::poslib::TPosDataRec* Rec,
                                 bool ExecOnlyMode, bool LevelsOnlyMode, std::uint8_t Country) {
    int result = movra::platform::mrCancel;
#if defined(POSNAR_WITH_GUI)
    using namespace movra::poslib;
    if (!DialogsAvailable())
        return result;
    TPosDatabase& db = movra::posnar::PosDatabase();
    TNewJobMemory& memory = FinderMemory();
    const TNewJobEnv env = FinderEnv();
    TEnterNewJob job(env, memory,
                     {.firstKey = FirstKey,
                      .rec = *Rec,
                      .execOnly = ExecOnlyMode,
                      .levelsOnly = LevelsOnlyMode,
                      .country = Country});
    ui::TEnterNewJobOptions options;
    options.showHybridJobs = !db.LoadedQuietly();
    options.filterEnv = {&db.Shared(), db.DataFolder()};
    QWidget* parent = QApplication::activeWindow();
    if (options.showHybridJobs)
        options.editHybrids = [Country, &parent] { return RunHybridEditor(Country, parent); };
    ui::TEnterNewJobDialog dialog(job, options, parent);
    parent = &dialog;
    if (dialog.exec() == QDialog::Accepted) {
        *Rec = db.Record(job.ChosenPosition());
        WriteSelectionExchange(SelectionExchangePath(), Rec->dot);
        result = movra::platform::mrOk;
    } else if (std::uint16_t found = 0;
               Rec->dot == -1 && job.CurrentRow() >= 0 &&
               !FindPosition(db.Shared(), Rec->name.Get(), found, true, false)) {
        // The caller's hybrid job was deleted meanwhile: it cannot stay the position.
        *Rec = db.Record(job.RowPosition(job.CurrentRow()));
        result = movra::platform::mrOk;
    }
#else
    (void)FirstKey;
    (void)Rec;
    (void)ExecOnlyMode;
    (void)LevelsOnlyMode;
    (void)Country;
#endif
    return result;
}
