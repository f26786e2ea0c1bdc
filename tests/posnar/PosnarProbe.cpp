// A second program of the system for the cross-process tests: it loads libPosnar.so (which
// maps the shared block named by MOVRA_POS_BLOCK in XDG_RUNTIME_DIR), does what its mode says
// through the library's exports and writes what it sees to a file.
//
//   posnar_probe OUT show          the block as this process sees it
//   posnar_probe OUT add           adds a hybrid job and makes it current, then shows
//   posnar_probe OUT load FOLDER   LoadMovraData quietly from FOLDER, then shows (or the error)
//   posnar_probe OUT hold FOLDER   as load, then waits to be killed
//   posnar_probe OUT sink          installs a sink of its own and a cursor into the library,
//                                  adds a position to a full block (the library shows a box),
//                                  takes them out and adds again; then lists the boxes its
//                                  sink recorded and what the cursor exports gave
//   posnar_gui_probe OUT splash FOLDER
//                                  in a Qt application: loads with the splash screen from
//                                  FOLDER and reports the splash before and after
//                                  FreeSplashScreen

#include "base/MyExceptions.h"
#include "platform/TMessages.h"
#include "platform/TScreenCursor.h"
#include "posnar/Posnar.h"

#if defined(POSNAR_PROBE_GUI)
#include <QApplication>
#include <QLabel>
#endif

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Show(std::ostream& out) {
    namespace p = movra::posnar;
    const auto* block = p::GetPosDataPointer();
    const auto current = p::GetCurrentPos();
    out << "loaded=" << int(block->loaded) << "\n";
    out << "count=" << block->count << "\n";
    out << "current=" << current.id << ":" << current.name.Get() << "\n";
    out << "country=" << int(block->country) << "\n";
    out << "first=" << p::PositionName(1, true, true) << "|" << p::JobCodeStr(0, 1, true) << "\n";
}

#if defined(POSNAR_PROBE_GUI)
// The visible splash screens and their wait labels.
std::string Splashes() {
    std::string seen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("SplashForm") && w->isVisible())
            if (auto* label = w->findChild<QLabel*>(QStringLiteral("WaitLabel")))
                seen += "[" + label->text().toStdString() + "]";
    return seen;
}
#endif

class TNoCursor : public movra::platform::TScreenCursor {
public:
    bool IsHourglass() const override { return false; }
    void SetHourglass(bool) override {}
};

// Adds a position to a block that is full: the library's information box.
void AddToFullBlock() {
    auto* block = movra::posnar::GetPosDataPointer();
    const auto count = block->count;
    block->count = movra::poslib::kMaxPositions;
    movra::posnar::AddToPositionsData("ONE TOO MANY", 20001);
    block->count = count;
}

// The host's sink receives the library's boxes while it is installed, and only then.
int SinkMode(std::ostream& out) {
    movra::platform::TScriptedMessages boxes;
    TNoCursor cursor;
    {
        const movra::posnar::THostSinkScope scope(boxes, &cursor);
        out << "cursor installed, previous "
            << (movra::posnar::SetLibraryScreenCursor(&cursor) ? "host's" : "none") << "\n";
        AddToFullBlock();
    }
    out << "cursor removed, previous "
        << (movra::posnar::SetLibraryScreenCursor(nullptr) ? "host's" : "none") << "\n";
    AddToFullBlock();
    for (const auto& text : boxes.Texts())
        out << "box: " << text << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::ofstream out(argv[1], std::ios::trunc);
    const std::string mode = argv[2];
#if defined(POSNAR_PROBE_GUI)
    QApplication app(argc, argv);
    if (mode == "splash" && argc > 3) {
        movra::posnar::SetAltFullFileDir(argv[3]);
        movra::posnar::LoadMovraData(false, "", "Consultant Enhanced");
        out << "splash=" << Splashes() << "\n";
        movra::posnar::FreeSplashScreen();
        out << "after=" << Splashes() << "\n";
        return 0;
    }
#endif
    if (mode == "sink")
        return SinkMode(out);
    try {
        if (mode == "add") {
            movra::posnar::AddToPositionsData("HYBRID JOB", 20000);
            movra::posnar::SetCurrentPos(20000);
        } else if ((mode == "load" || mode == "hold") && argc > 3) {
            movra::posnar::LoadMovraData(true, argv[3], "");
        }
    } catch (const movra::base::EMyException& e) {
        out << "EMyException: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        out << "exception: " << e.what() << "\n";
        return 1;
    }
    Show(out);
    out.close();
    if (mode == "hold")
        for (;;)
            ::pause();
    return 0;
}
