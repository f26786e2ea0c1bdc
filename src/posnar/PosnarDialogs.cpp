// libPosnar.so: the exports that open the library's dialogs.

#include "posnar/PosnarDialogs.h"

#include "platform/TMessages.h"
#include "posnar/PosnarLibrary.h"

#if defined(POSNAR_WITH_GUI)
#include "poslib/ui/TAltTitlesDialog.h"
#include "poslib/ui/TDesFolderDialog.h"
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
