#include "shell/ui/TMainForm.h"

#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"
#include "shell/TAppHandler.h"
#include "shell/TShortDate.h"
#include "shell/fileio/MyExceptions.h"
#include "shell/ui/TMovraApplication.h"
#include "shell/ui/TUpdateDialogForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <array>

namespace movra::shell::ui {

namespace {

// Design widths in pixels. The first is also the divisor for the growth factor in the constructor,
// and the third is just a minimum because that panel stretches.
constexpr int kPanelWidths[3] = {170, 225, 50};

} // namespace

QString MainCaption() {
    return QStringLiteral("Quintrel\u00AE - ") + QString::fromUtf8(kEditionText);
}

QString LongDateText(double dayNumber) {
    static const std::array<const char*, 12> kMonths{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    const auto d = DayNumberToDate(dayNumber);
    return QStringLiteral("%1 %2, %3")
        .arg(QString::fromLatin1(kMonths[static_cast<unsigned>(d.month()) - 1]))
        .arg(static_cast<unsigned>(d.day()))
        .arg(static_cast<int>(d.year()));
}

TMainForm::TMainForm(TSettingsLists& settings, TStartupHooks hooks, TCommandLine commandLine)
    : settings_(settings), hooks_(std::move(hooks)), commandLine_(std::move(commandLine)) {
    setWindowTitle(MainCaption());
    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        panels_[i]->setFixedWidth(kPanelWidths[i]);
        panels_[i]->setMouseTracking(true);
        panels_[i]->installEventFilter(this);
        bar->addWidget(panels_[i], i == 2 ? 1 : 0);
    }
    bar->setMouseTracking(true);
    auto* placeholder = new QLabel(this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    RegisterSettings();
}

TMainForm::~TMainForm() = default;

void TMainForm::RegisterSettings() {
    settings_.AddLoader(TLoaderSlot::MainWindow, [this](platform::TRegistry& reg) {
        resize(width(), 475);
        viewOrgGraph_ = reg.ReadBool("View Org/Graph").value_or(true);
    });
    settings_.AddSaver(TSaverSlot::MainWindow, [this](platform::TRegistry& reg) {
        reg.WriteBool("View Org/Graph", viewOrgGraph_);
        return true;
    });
}

bool TMainForm::Start() {
    if (!ProgramFolderWritable(false, true))
        return false;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        const QRect screen = QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->geometry()
                                 : QRect(0, 0, 1024, 768);
        setGeometry((screen.width() - 640) / 2, 1, 640, 485);
        if (auto* app = qobject_cast<TMovraApplication*>(QCoreApplication::instance()))
            InstallAppHandler(&app->Handler());

        double dataDate = 0;
        if (hooks_.loadPositionData)
            dataDate = hooks_.loadPositionData();
        settings_.LoadSettings();
        if (hooks_.loadPositionData)
            CheckRelease(dataDate);
        selectedTab_ = commandLine_.execComp ? 3 : 0;
        if (hooks_.initializeProfileAndView)
            hooks_.initializeProfileAndView(selectedTab_);
        SetStatusTexts(hooks_.loadPositionData
                           ? QStringLiteral("Data as of:  ") + LongDateText(dataDate)
                           : QStringLiteral("Data as of:  "),
                       QStringLiteral("Organization:  "), QStringLiteral("File:  "));
        LowResolutionNotice();
    } catch (const EDataFilesDate&) {
        ok = false;
    } catch (...) {
        if (TAppHandler* handler = InstalledAppHandler())
            handler->HandleCurrent();
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const EAbort&) {
        } catch (...) {
            ok = false;
        }
    }
    QApplication::restoreOverrideCursor();
    if (!ok)
        return false;

    // STARTLW is accepted and changes nothing visible.
    downloadAddress_ = DownloadAddress();
    try {
        if (UpdateCheckDue()) {
            const std::string updater = UpdaterPath();
            if (!updater.empty() && hooks_.startUpdater)
                hooks_.startUpdater(updater);
        }
    } catch (...) {
        // The automatic update check never stops the program.
    }
    try {
        platform::TRegistry suite;
        if (suite.OpenKey(kSuiteKey, true) && !suite.ValueExists("MovraWinDir"))
            suite.WriteString("MovraWinDir", ProgramFilePath());
    } catch (...) {
    }
    started_ = true;
    return true;
}

// The two dates are compared as text, so the format of DataDateText must match kProgramReleaseDate
// exactly. On a mismatch the dialog runs first, and the exception then makes Start return false.
void TMainForm::CheckRelease(double dataDate) {
    if (DataDateText(dataDate) == kProgramReleaseDate)
        return;
    TUpdateDialogForm box(this);
    box.exec();
    throw EDataFilesDate();
}

void TMainForm::LowResolutionNotice() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().height() > 480)
        return;
    // Counts only starts on a low screen. The first gives 0 + 1 = 1, so the notice appears on runs
    // 1 to 5 and stops at the sixth. If the key cannot be opened the count stays 0 and the notice
    // is shown.
    int runs = 0;
    {
        platform::TRegistry reg;
        if (reg.OpenKey(kSettingsKey, true)) {
            runs = reg.ReadInteger(kRunCountValue).value_or(0) + 1;
            reg.WriteInteger(kRunCountValue, runs);
        }
    }
    if (runs <= 5)
        platform::Messages().Information("The Quintrel was designed to run on computer monitors "
                                         "with resolutions of 800x600 or higher.  At lower "
                                         "resolutions, position descriptions initially will not be "
                                         "visible.\r\rUse the \"Description\" menu in the "
                                         "Quintrel to view position descriptions.\r\rTo change the "
                                         "screen resolution, right click the desktop, "
                                         "select \"Properties\" and then select \"Settings\".  The "
                                         "resolution can be changed in the box labeled "
                                         "\"Screen area\".\r\rThe higher the resolution, the more "
                                         "data that can be displayed on a single screen.");
    // Reached on a low screen whether or not the notice was shown.
    showMaximized();
}

void TMainForm::SetStatusTexts(const QString& dataDate, const QString& organization,
                               const QString& file) {
    panels_[0]->setText(dataDate);
    // Names are cut to 95 characters; the hint is built from the panel texts, so it shows the cut
    // name as well.
    panels_[1]->setText(organization.left(95));
    panels_[2]->setText(file);
    UpdateStatusHint();
}

QString TMainForm::StatusText(int panel) const {
    return panel >= 0 && panel < 3 ? panels_[panel]->text() : QString();
}

void TMainForm::UpdateStatusHint() {
    const QString hint = panels_[0]->text() + QLatin1Char('\r') + panels_[1]->text() +
                         QLatin1Char('\r') + panels_[2]->text();
    statusBar()->setToolTip(hint);
    for (auto* panel : panels_)
        panel->setToolTip(hint);
}

void TMainForm::ActivateFromOtherInstance() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TMainForm::SelectTabFromOtherProgram(int tab) {
    if (tab < 0 || tab > 2)
        return;
    selectedTab_ = tab;
    emit tabSelected(tab);
}

void TMainForm::PostedMessage(int message) {
    switch (message) {
    case 1028:
        closeEnabled_ = true;
        break;
    default:
        break; // the views and the hybrid jobs answer the others as they arrive
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QMetaObject::invokeMethod(
        this, [this] { PostedMessage(1028); }, Qt::QueuedConnection);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!closeEnabled_ && started_) {
        event->ignore();
        return;
    }
    bool close = true;
    try {
        close = settings_.SaveSettings();
    } catch (...) {
        if (TAppHandler* handler = InstalledAppHandler())
            handler->HandleCurrent();
        close = true;
    }
    if (close)
        event->accept();
    else
        event->ignore();
}

} // namespace movra::shell::ui
