// libPosnar.so: the exports that open the library's dialogs.

#include "posnar/PosnarDialogs.h"

#include "platform/TMessages.h"
#include "poslib/TEnterNewJob.h"
#include "poslib/TPosSearch.h"
#include "posnar/PosnarLibrary.h"

#if defined(POSNAR_WITH_GUI)
#include "poslib/ui/TAltTitlesDialog.h"
#include "poslib/ui/TDesFolderDialog.h"
#include "poslib/ui/TEnterNewJobDialog.h"
#include "poslib/ui/TPosFilterDialog.h"

#include <QApplication>
#endif

#include <algorithm>

#if defined(POSNAR_WITH_GUI)
namespace {

// True when the host runs a Qt application, so that the dialogs can be shown. The library's
// own boxes then become Qt boxes, unless the host has installed its sink.
bool DialogsAvailable() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    movra::posnar::UseQtMessages();
    return true;
}

} // namespace

#endif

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
    // What the finder keeps between its dialogs in this process.
    static TNewJobMemory memory;
    TPosDatabase& db = movra::posnar::PosDatabase();
    TNewJobEnv env;
    env.db = &db;
    env.filter = &movra::posnar::PosFilterSettings();
    env.listing = &movra::posnar::DesFolderListing();
    env.inAreaAndSic = db.PosInAreaAndSic;
    TEnterNewJob job(env, memory,
                     {.firstKey = FirstKey,
                      .rec = *Rec,
                      .execOnly = ExecOnlyMode,
                      .levelsOnly = LevelsOnlyMode,
                      .country = Country});
    ui::TEnterNewJobOptions options;
    options.showHybridJobs = !db.LoadedQuietly();
    options.filterEnv = {&db.Shared(), db.DataFolder()};
    ui::TEnterNewJobDialog dialog(job, options, QApplication::activeWindow());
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
