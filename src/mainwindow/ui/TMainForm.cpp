/*
 * Drives the main window from start-up to closing. Start loads the position data, the settings and
 * the profile, then fills the tab strip and builds the first view. Later tab changes, from a
 * click, another program or a private message, are carried out by TabControl1Change, which
 * destroys the current view before it creates the next. The flags revertingTab_ and
 * inTabControl1Change_ keep tab moves made by the code itself from being handled as the user's. A
 * filter on the application shows key events to the view first, and after start-up closing is
 * refused until a message queued by showEvent has been handled.
 */
#include "mainwindow/ui/TMainForm.h"

#include "base/MyExceptions.h"
#include "base/TAppHandler.h"
#include "base/TShortDate.h"
#include "base/ui/TMovraApplication.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TUpdateDialogForm.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace movra::mainwindow::ui {

namespace {

// Design widths in pixels. The constructor scales all three by one factor, which is measured
// against the first.
constexpr int kPanelWidths[3] = {170, 225, 50};

// Clears a flag on every way out of a scope.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    // Writes false, not the value found on entry, so two guards on one flag must not be nested:
    // the inner one would clear it while the outer still needs it.
    ~TFlagGuard() { flag_ = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

QString MainCaption() {
    return QStringLiteral("Quintrel\u00AE - ") + QString::fromUtf8(base::kEditionText);
}

QString LongDateText(double dayNumber) {
    return QString::fromStdString(base::LongDateText(dayNumber));
}

TMainForm::TMainForm(base::TSettingsLists& settings, base::TCommandLine commandLine,
                     TMainServices services)
    : settings_(settings), commandLine_(std::move(commandLine)), services_(std::move(services)) {
    setWindowTitle(MainCaption());
    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // The panels keep their proportions but grow with a font wider than the one they were
    // designed for, so that the longest data date fits the first.
    const int dateWidth =
        bar->fontMetrics().horizontalAdvance(QStringLiteral("Data as of:  September 30, 2018")) +
        12;
    // Never below 1, so a narrow font keeps the design widths. If the date text needs 204 pixels,
    // the factor is 204 / 170 = 1.2 and the panels become 204, 270 and 60.
    const double grow = std::max(1.0, static_cast<double>(dateWidth) / kPanelWidths[0]);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        const int width = static_cast<int>(std::lround(kPanelWidths[i] * grow));
        // The last panel takes the rest of the bar, as a status bar's last panel does.
        if (i < 2)
            panels_[i]->setFixedWidth(width);
        else
            panels_[i]->setMinimumWidth(width);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i]->setMouseTracking(true);
        panels_[i]->installEventFilter(this);
        bar->addWidget(panels_[i], i == 2 ? 1 : 0);
    }
    bar->setMouseTracking(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs_ = new QTabBar(central);
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    // The tabs draw their captions in black, 3 pixels in from the tab's top-left corner.
    tabs_->setStyleSheet(
        QStringLiteral("QTabBar::tab { color: black; padding: 3px 6px 3px 3px; margin-right: 1px;"
                       " border: 1px solid #9a9a9a; border-bottom: none; background: #e2e2e2;"
                       " border-top-left-radius: 3px; border-top-right-radius: 3px; }"
                       "QTabBar::tab:selected { background: #fbfbfb; }"
                       "QTabBar::tab:!selected { margin-top: 2px; }"));
    layout->addWidget(tabs_);
    viewArea_ = new QWidget(central);
    viewArea_->setObjectName(QStringLiteral("viewArea"));
    viewLayout_ = new QVBoxLayout(viewArea_);
    viewLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewArea_, 1);
    setCentralWidget(central);
    connect(tabs_, &QTabBar::currentChanged, this, &TMainForm::OnTabChanged);

    // The command groups are members and already exist here; the menus keep references to them.
    menus_.Build(menuBar(), commands_, description_, library_);
    RegisterSettings();
    // The filter sits on the application because key events go to whichever child has the focus
    // and would not pass through a filter on the window alone.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
    // Removed first, so that no event is filtered through a window that is being taken apart.
    qApp->removeEventFilter(this);
    hooks_ = {};
    // Deleted here rather than left to the base class, which would delete it as a child widget
    // only after this class's members, such as menus_, are gone. After a normal close the pointer
    // is already null and nothing happens.
    delete child_.data();
}

void TMainForm::RegisterSettings() {
    // Resets the height to 475 and keeps the width, whatever the registry holds. A missing "View
    // Org/Graph" value counts as checked.
    settings_.AddLoader(base::TLoaderSlot::MainWindow, [this](platform::TRegistry& reg) {
        resize(width(), 475);
        menus_.OrgGraphItem()->setChecked(reg.ReadBool("View Org/Graph").value_or(true));
    });
    settings_.AddSaver(base::TSaverSlot::MainWindow, [this](platform::TRegistry& reg) {
        reg.WriteBool("View Org/Graph", menus_.OrgGraphItem()->isChecked());
        return true;
    });
}

// The order matters: the error handler comes before the loading that may fail, the release check
// before any view is built, and the tabs after the profile. The wait cursor is restored on the
// success and failure paths alike.
bool TMainForm::Start() {
    if (!base::ProgramFolderWritable(platform::Messages()))
        return false;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        const QRect screen = QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->geometry()
                                 : QRect(0, 0, 1024, 768);
        // The position is the frame's, so a title bar stays on the screen.
        resize(640, 485);
        move(screen.x() + (screen.width() - 640) / 2, screen.y() + 1);
        if (auto* app = qobject_cast<base::ui::TMovraApplication*>(QCoreApplication::instance()))
            base::InstallAppHandler(&app->Handler());

        const double dataDate = services_.startup.LoadPositionData();
        settings_.LoadSettings();
        CheckRelease(dataDate);
        const int firstTab = commandLine_.execComp ? 3 : 0;
        // The profile fills the status bar when it is initialized.
        SetStatusTexts(QStringLiteral("Data as of:  ") + LongDateText(dataDate),
                       QStringLiteral("Organization:  "), QStringLiteral("File:  "));
        services_.startup.InitializeProfile(firstTab);
        // Fills the strip without building a view. The position is then chosen with the tab signal
        // muted, so the single TabControl1Change call below creates the first view once.
        SetTab0(false, firstTab, false);
        revertingTab_ = true;
        tabs_->setCurrentIndex(firstTab < tabs_->count() ? firstTab : 0);
        revertingTab_ = false;
        TabControl1Change();
        LowResolutionNotice();
    } catch (const base::EDataFilesDate&) {
        // CheckRelease has already shown its dialog, so this ends the start without a second
        // report.
        ok = false;
    } catch (...) {
        if (base::TAppHandler* handler = base::InstalledAppHandler())
            handler->HandleCurrent();
        // Throws the same exception again just to learn its type. EAbort leaves ok true and
        // start-up goes on from here; anything else ends the program.
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const base::EAbort&) {
        } catch (...) {
            ok = false;
        }
    }
    QApplication::restoreOverrideCursor();
    if (!ok)
        return false;

    // STARTLW is accepted and changes nothing visible.
    downloadAddress_ = base::DownloadAddress();
    try {
        if (base::UpdateCheckDue()) {
            const std::string updater = base::UpdaterPath();
            if (!updater.empty())
                desktop_.StartProgram(updater, {}, {});
        }
    } catch (...) {
        // The automatic update check never stops the program.
    }
    try {
        // The program path is written only when the value is absent, so an existing entry is kept.
        // A registry failure is swallowed because the start does not depend on it.
        platform::TRegistry suite;
        if (suite.OpenKey(base::kSuiteKey, true) && !suite.ValueExists("MovraWinDir"))
            suite.WriteString("MovraWinDir", base::ProgramFilePath());
    } catch (...) {
    }
    // From here on closeEvent refuses to close until message 1028 has set closeEnabled_.
    started_ = true;
    return true;
}

// Compares the data date, as text, with the release date built into the program. On a mismatch the
// user sees the update dialog, and the exception makes Start return false.
void TMainForm::CheckRelease(double dataDate) {
    if (base::DataDateText(dataDate) == base::kProgramReleaseDate)
        return;
    TUpdateDialogForm box(this);
    box.exec();
    throw base::EDataFilesDate();
}

void TMainForm::LowResolutionNotice() {
    if (!ScreenIsLow())
        return;
    int runs = 0;
    {
        // Only starts on a low screen are counted, since the method returns early otherwise. The
        // inner block ends the registry object's life before the message box waits for the user.
        platform::TRegistry reg;
        if (reg.OpenKey(base::kSettingsKey, true)) {
            runs = reg.ReadInteger(kRunCountValue).value_or(0) + 1;
            reg.WriteInteger(kRunCountValue, runs);
        }
    }
    // The notice appears on the first five counted runs: a stored 4 becomes 5 and shows it, a
    // stored 5 becomes 6 and does not. If the key cannot be opened, runs stays 0 and the notice is
    // shown.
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
    showMaximized();
}

void TMainForm::SetStatusTexts(const QString& dataDate, const QString& organization,
                               const QString& file) {
    panels_[0]->setText(dataDate);
    // Cut to 95 characters. The tool tip is built from the panel's text, so it carries the
    // shortened name too.
    panels_[1]->setText(organization.left(95));
    panels_[2]->setText(file);
    UpdateStatusHint();
}

QString TMainForm::StatusText(int panel) const {
    return panel >= 0 && panel < 3 ? panels_[panel]->text() : QString();
}

bool TMainForm::ViewOrgGraphChecked() const {
    return menus_.OrgGraphItem()->isChecked();
}

void TMainForm::InvalidateChild() {
    if (!child_)
        return;
    child_->update();
    for (QWidget* w : child_->findChildren<QWidget*>())
        w->update();
}

// Reads the panels back, so it has to run after their texts change. The hint goes on the bar and
// on the panels, so it is the same wherever the pointer rests.
void TMainForm::UpdateStatusHint() {
    const QString hint = panels_[0]->text() + QLatin1Char('\r') + panels_[1]->text() +
                         QLatin1Char('\r') + panels_[2]->text();
    statusBar()->setToolTip(hint);
    for (auto* panel : panels_)
        panel->setToolTip(hint);
}

void TMainForm::ActivateFromOtherInstance() {
    // showNormal is kept for the minimized case, because it would also undo a maximized window.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TMainForm::SelectTabFromOtherProgram(int tab) {
    // Only positions 0 to 2 are accepted from outside, even when the strip holds more tabs.
    if (tab < 0 || tab > 2 || tab >= tabs_->count())
        return;
    if (isVisible() || isMinimized()) {
        SelectTab(tab);
        return;
    }
    // Hidden (the description editor runs): the tab is selected now and its view is built
    // when the window is shown again, so tab and view never disagree.
    if (tab == tabs_->currentIndex())
        return;
    revertingTab_ = true;
    tabs_->setCurrentIndex(tab);
    revertingTab_ = false;
    // showEvent builds the view later. Listeners therefore hear of the tab now and once more when
    // TabControl1Change has run.
    pendingSwitch_ = true;
    emit tabSelected(tab);
}

void TMainForm::PostMessage(int message) {
    // The window is the context object, so a message still queued when it is destroyed is dropped.
    QMetaObject::invokeMethod(
        this, [this, message] { PostedMessage(message); }, Qt::QueuedConnection);
}

void TMainForm::PostedMessage(int message) {
    switch (message) {
    case 1024:
        if (child_)
            child_->ViewMessage(message);
        break;
    case 1026:
        // Rebuilds the strip and the view at the same position; the -1 is ignored because setIdx
        // is false.
        SetTab0(true, -1, false);
        break;
    case 1027:
        if (services_.runNotices)
            services_.runNotices->ReloadHybridJobs();
        break;
    case 1028:
        // Events still waiting are handled before closing is allowed.
        QCoreApplication::processEvents();
        closeEnabled_ = true;
        break;
    case 1029:
        // Checked first because SetTab0 reads this item to decide whether view 4 gets a tab at
        // all. setChecked does not emit triggered, so the menu command does not run as well.
        menus_.HybridItem()->setChecked(true);
        SetTab0(true, 4, true);
        break;
    default:
        break; // 1025 and anything else: no effect
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (pendingSwitch_) {
        pendingSwitch_ = false;
        TabControl1Change();
    }
    PostMessage(1028);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // The option check marks are refreshed whenever the window becomes active, since the options
    // may have changed meanwhile.
    if (watched == this && type == QEvent::WindowActivate)
        SetOptionsMenu();
    // Key events reach the focus widget (or the window) first; the window previews them there.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    // The application filter sees events for all objects. This test keeps keys typed in other
    // windows out, and stops a key that passes on from the focus widget to its parents from being
    // previewed again.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched == first &&
        first->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key();
        if (child_) {
            if (type == QEvent::KeyPress)
                child_->FormKeyDown(code, key->modifiers());
            else
                child_->FormKeyUp(code, key->modifiers());
        }
        // A key code of 0 after the view's turn ends the event here, and the character hook is not
        // called either.
        if (code == 0)
            return true;
        if (type == QEvent::KeyPress && hooks_.OnFormKeyPress && !key->text().isEmpty()) {
            QChar ch = key->text().at(0);
            hooks_.OnFormKeyPress(ch);
            if (ch.isNull())
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Before Start has finished, started_ is false and a close request goes through.
    if (!closeEnabled_ && started_) {
        event->ignore();
        return;
    }
    bool close = true;
    try {
        if (child_)
            child_->CloseQuery(); // its answer does not stop the closing
        // A saver's refusal keeps the window open, but an exception is reported and the window
        // closes anyway, so a failing save cannot trap the user.
        close = settings_.SaveSettings();
    } catch (...) {
        if (base::TAppHandler* handler = base::InstalledAppHandler())
            handler->HandleCurrent();
        close = true;
    }
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    hooks_ = {};
    delete child_.data(); // the view goes with the window
}

// ---------------------------------------------------------------- tabs and the view switch

QString ViewCaption(int viewNumber) {
    // The index is the view number. SetTab0 relies on 0 and 4 being the optional views, so the
    // order here and the tests there must change together.
    static const std::array<const char*, kViewCount> kCaptions{"Salaries By Experience/Size",
                                                               "Salaries By Level",
                                                               "Benchmark List",
                                                               "Geographic List",
                                                               "Hybrid Jobs",
                                                               "Salary Planning"};
    if (viewNumber < 0 || viewNumber >= kViewCount)
        return {};
    return QString::fromLatin1(kCaptions[static_cast<std::size_t>(viewNumber)]);
}

QStringList TMainForm::TabCaptions() const {
    QStringList out;
    for (int i = 0; i < tabs_->count(); ++i)
        out << tabs_->tabText(i);
    return out;
}

// Position and view number differ once an optional tab is missing, so the number is read from the
// data SetTab0 stored with the tab.
int TMainForm::ViewNumberAt(int position) const {
    if (position < 0 || position >= tabs_->count())
        return -1;
    return tabs_->tabData(position).toInt();
}

int TMainForm::SelectedTab() const {
    return tabs_->currentIndex();
}

QString TMainForm::ScreenName() const {
    return tabs_->currentIndex() >= 0 ? tabs_->tabText(tabs_->currentIndex()) : QString();
}

// With setIdx, idx is a view number and is turned into a position; without it, idx is ignored and
// the selected position is kept. With reCreate false the current view stays, so the caller must
// bring view and tab together.
void TMainForm::SetTab0(bool reCreate, int idx, bool setIdx) {
    // Read before the strip is emptied, because removing tabs changes the current index.
    if (!setIdx)
        idx = tabs_->currentIndex();
    {
        TFlagGuard quiet(revertingTab_);
        while (tabs_->count() > 0)
            tabs_->removeTab(0);
        const bool withFirst = menus_.ExperienceItem()->isChecked();
        const bool withHybrid = menus_.HybridItem()->isChecked();
        for (int n = withFirst ? 0 : 1; n < kViewCount; ++n) {
            if (n != 4 || withHybrid) {
                const int at = tabs_->addTab(ViewCaption(n));
                tabs_->setTabData(at, n);
            }
            // With the first tab hidden and the hybrid tab shown, view 4 is the fourth tab added,
            // so idx becomes 3. The new value cannot match a later n, as it is never above the
            // present one.
            if (setIdx && n == idx)
                idx = tabs_->count() - 1;
        }
        // Covers an empty strip, where the index was -1, and a position lost because the strip
        // became shorter.
        if (idx < 0 || idx >= tabs_->count())
            idx = 0;
        tabs_->setCurrentIndex(idx);
    }
    if (reCreate) {
        TFlagGuard recreating(recreatingChildForm_);
        TabControl1Change();
    }
}

// Asks the view before the tab moves, so a refusal leaves the strip untouched. Choosing the
// current tab again succeeds without rebuilding its view.
bool TMainForm::SelectTab(int position) {
    if (position < 0 || position >= tabs_->count())
        return false;
    if (position == tabs_->currentIndex() && child_)
        return true;
    if (child_ && !child_->OkToExitChild())
        return false;
    {
        TFlagGuard quiet(revertingTab_);
        tabs_->setCurrentIndex(position);
    }
    TabControl1Change();
    return true;
}

void TMainForm::OnTabChanged(int index) {
    if (revertingTab_ || inTabControl1Change_ || index < 0)
        return;
    // The tab bar has already moved when this signal arrives, so a refusal has to move it back to
    // the tab of the view still shown.
    if (child_ && !child_->OkToExitChild()) {
        TFlagGuard quiet(revertingTab_);
        tabs_->setCurrentIndex(lastTabIndex_);
        return;
    }
    TabControl1Change();
}

// Does not ask the view for leave; callers that need its consent do so first. Painting is frozen
// throughout, and TUnfreeze turns it on again on every way out, exceptions included.
void TMainForm::TabControl1Change() {
    if (inTabControl1Change_)
        return;
    TFlagGuard switching(inTabControl1Change_);
    setUpdatesEnabled(false);
    struct TUnfreeze {
        QWidget* w;
        ~TUnfreeze() { w->setUpdatesEnabled(true); }
    } unfreeze{this};

    if (TChildForm* old = child_.data()) {
        old->close();
        // Cleared before the delete, so code that runs during the view's destruction finds no
        // current child.
        child_ = nullptr;
        delete old;
    }
    // Must come before CreateView: a new view registers its hooks while it is created, and
    // clearing later would lose them.
    hooks_ = {};
    if (services_.runNotices)
        services_.runNotices->ClearCertAnal();

    const int position = tabs_->currentIndex();
    const int viewNumber = ViewNumberAt(position);
    if (viewNumber < 0)
        return;
    TChildForm* view =
        services_.views ? services_.views->CreateView(viewNumber, viewArea_) : nullptr;
    if (!view)
        view = new TPlaceholderForm(ViewCaption(viewNumber), viewArea_);
    view->setParent(viewArea_);
    // The placeholder is the context of both connections, so they end with it and do not add up
    // over repeated switches.
    if (qobject_cast<TPlaceholderForm*>(view)) {
        // The commands a view binds answer for the view that is not there yet; the finder
        // changes the library's current position.
        connect(ViewAction(TViewAction::JobPosition), &QAction::triggered, view,
                [this] { services_.positionLibrary.ChooseNewPosition(); });
        connect(ViewAction(TViewAction::AlternateTitles), &QAction::triggered, view,
                [] { NotAvailableYet(QStringLiteral("Alternate Titles and Codes")); });
    }
    child_ = view;
    // Undoes whatever the previous view disabled.
    menus_.EnableAllMenus();
    viewLayout_->addWidget(view);

    // Recorded only once a view exists, as this is the position OnTabChanged returns to.
    lastTabIndex_ = position;
    view->show();
    if (QWidget* focus = view->focusWidget())
        focus->setFocus();
    ApplyResizeRule();
    if (services_.runNotices)
        services_.runNotices->FlushActivity();
    emit tabSelected(position);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyResizeRule();
}

void TMainForm::ApplyResizeRule() {
    // The window keeps the size the user gives it, whatever the view: narrowing it to a fixed
    // width would leave a maximized or widened window unusable. The view fills the view area
    // through its layout.
    if (child_)
        child_->updateGeometry();
}

} // namespace movra::mainwindow::ui
