// The tab strip over the view table and the view switch.

#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>
#include <array>

namespace movra::mainwindow::ui {

namespace {

// Clears a flag on every way out of a scope.
class TFlagGuard {
public:
    // The destructor sets the flag to false and does not restore an earlier value, so two guards
    // on one flag must not nest: the inner one would clear it too early.
    explicit TFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagGuard() { flag_ = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

QString ViewCaption(int viewNumber) {
    static const std::array<const char*, kViewCount> kCaptions{"Salaries By Experience/Size",
                                                               "Salaries By Level",
                                                               "Benchmark List",
                                                               "Geographic List",
                                                               "Hybrid Jobs",
                                                               "Salary Planning"};
    // A number outside the table gives an empty caption, so the lookup below stays inside the
    // array.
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

// Positions and view numbers differ once a tab is left out, so the view number travels as the
// tab's data. The result is -1 when the strip has no such position.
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

// Rebuilds the strip from the check items. With setIdx, idx comes in as a view number and is
// turned into a position; without it the current position is kept, whichever view now stands
// there. With the first and the hybrid tabs both off, views 1, 2, 3 and 5 take positions 0 to 3,
// so idx 5 becomes 3.
void TMainForm::SetTab0(bool reCreate, int idx, bool setIdx) {
    if (!setIdx)
        idx = tabs_->currentIndex();
    {
        // Removing and adding tabs makes the strip report changes of its current tab; with this
        // flag up OnTabChanged ignores them and no view is switched halfway through the rebuild.
        TFlagGuard quiet(revertingTab_);
        while (tabs_->count() > 0)
            tabs_->removeTab(0);
        const bool withFirst = experienceItem_->isChecked();
        const bool withHybrid = hybridItem_->isChecked();
        for (int n = withFirst ? 0 : 1; n < kViewCount; ++n) {
            if (n != 4 || withHybrid) {
                const int at = tabs_->addTab(ViewCaption(n));
                tabs_->setTabData(at, n);
            }
            // This runs for a skipped view too: asking for view 4 while the hybrid tab is off
            // selects the tab added last, view 3.
            if (setIdx && n == idx)
                idx = tabs_->count() - 1;
        }
        if (idx < 0 || idx >= tabs_->count())
            idx = 0;
        tabs_->setCurrentIndex(idx);
    }
    if (reCreate) {
        TFlagGuard recreating(recreatingChildForm_);
        TabControl1Change();
    }
}

bool TMainForm::SelectTab(int position) {
    if (position < 0 || position >= tabs_->count())
        return false;
    // The current tab counts as selected only while it has a view; without one the switch below
    // still runs and creates it.
    if (position == tabs_->currentIndex() && child_)
        return true;
    if (child_ && !child_->OkToExitChild())
        return false;
    {
        // The change signal is silenced so that the old view is not asked twice for leave to exit;
        // the switch is then called directly.
        TFlagGuard quiet(revertingTab_);
        tabs_->setCurrentIndex(position);
    }
    TabControl1Change();
    return true;
}

void TMainForm::OnTabChanged(int index) {
    if (revertingTab_ || inTabControl1Change_ || index < 0)
        return;
    // The strip has already moved when this is called, so a refusal by the open view means putting
    // the strip back to the last position whose view was installed.
    if (child_ && !child_->OkToExitChild()) {
        TFlagGuard quiet(revertingTab_);
        tabs_->setCurrentIndex(lastTabIndex_);
        return;
    }
    TabControl1Change();
}

void TMainForm::TabControl1Change() {
    if (inTabControl1Change_)
        return;
    TFlagGuard switching(inTabControl1Change_);
    setUpdatesEnabled(false);
    // Painting is turned on again by a destructor, which also covers the early return for a strip
    // without a current tab.
    struct TUnfreeze {
        QWidget* w;
        ~TUnfreeze() { w->setUpdatesEnabled(true); }
    } unfreeze{this};

    // The old view is closed and deleted before the next one is created, so two views never share
    // the view area.
    if (TChildForm* old = child_.data()) {
        old->close();
        child_ = nullptr;
        delete old;
    }
    hooks_ = {};
    if (services_.clearCertAnal)
        services_.clearCertAnal();

    const int position = tabs_->currentIndex();
    const int viewNumber = ViewNumberAt(position);
    if (viewNumber < 0)
        return;
    TChildForm* view = services_.createView ? services_.createView(viewNumber, viewArea_) : nullptr;
    if (!view)
        view = new TPlaceholderForm(ViewCaption(viewNumber), viewArea_);
    view->setParent(viewArea_);
    // The placeholder is the context of these connections, so they end when it is deleted at the
    // next switch.
    if (qobject_cast<TPlaceholderForm*>(view)) {
        // The commands a view binds answer for the view that is not there yet.
        for (auto which : {TViewAction::JobPosition, TViewAction::AlternateTitles})
            connect(ViewAction(which), &QAction::triggered, view, [which] {
                NotAvailableYet(which == TViewAction::JobPosition
                                    ? QStringLiteral("Choosing a position")
                                    : QStringLiteral("Alternate Titles and Codes"));
            });
    }
    child_ = view;
    EnableAllMenus();
    viewLayout_->addWidget(view);

    // Recorded only once the new view is in place, since OnTabChanged returns to this position
    // after a refusal.
    lastTabIndex_ = position;
    view->show();
    if (QWidget* focus = view->focusWidget())
        focus->setFocus();
    ApplyResizeRule();
    if (services_.flushActivity)
        services_.flushActivity();
    emit tabSelected(position);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyResizeRule();
}

// Caps the window's width at 96 dpi for positions 0 to 3: 640 for the first two, 680 for the next
// two. A window 800 wide at position 2 shrinks to 680 and keeps its height. The resize comes back
// through resizeEvent, where the width no longer exceeds the limit, so it ends there.
void TMainForm::ApplyResizeRule() {
    if (!child_ || ViewNumberAt(tabs_->currentIndex()) == 5 || isMaximized() || isFullScreen())
        return;
    const int position = tabs_->currentIndex();
    if (position < 0 || position > 3 || logicalDpiX() != 96)
        return;
    const int limit = position >= 2 ? 680 : 640;
    if (width() > limit)
        resize(limit, height());
}

} // namespace movra::mainwindow::ui
