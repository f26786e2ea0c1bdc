/*
 * Shows the description of one position in a window of its own and prints it through a report
 * template. ShowDes records the position, fills the text from the library or from the user's
 * modified file, and then updates the caption and the Description menu; a page change comes back
 * to it through Reload. One text widget serves the first two pages and is moved between them,
 * while the third page offers a web address. Printing loads a separate document, lays it out at a
 * fixed resolution, and lets the report ask for page variables and paint page by page. PrintPosDes
 * must be running for that document to exist.
 */
#include "mainwindow/ui/TPosDes.h"

#include "mainwindow/ui/TMainForm.h"
#include "platform/TMessages.h"
#include "reports/TReportProcessor.h"
#include "reports/ui/TReportOutput.h"
#include "rtf/ui/TRtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

namespace movra::mainwindow::ui {

namespace {

using platform::Messages;

constexpr const char* kPeltNotice =
    "Pelt descriptions are from Tolvane's Occupational Brevmark (Pelt).  Descriptions from the "
    "Pelt database are shown in the Quintrel to assist a user in writing job descriptions for "
    "his or her organization.  The Pelt descriptions are pre-written illustrative descriptions "
    "that may be edited and changed by the user and saved for later use by the organization.";
constexpr const char* kScoHost = "https://www.tolvane.example";
// A modified description larger than this is not a description a user wrote.
constexpr qint64 kMaxModifiedBytes = 16 * 1024 * 1024;

// The print copy: letter pages with the text kept off the right inch and the lower part.
constexpr double kLayoutDpi = 96.0;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPageWidthTwips = 12240;
constexpr double kPageHeightTwips = 15840;
constexpr double kRightMarginTwips = 1440;
constexpr double kBottomMarginTwips = 4700;

// A twip is 1/1440 inch, so at 96 units an inch the 12240 by 15840 page becomes 816 by 1056 units.
double TwipsToLayout(double twips) {
    return twips * kLayoutDpi / kTwipsPerInch;
}

int CurrentLoopCounter(const reports::TVariable& v) {
    // Loop levels count from 1 and their counters are stored from 0; outside a loop the counter is
    // taken as 1.
    return v.loopLevel > 0 ? v.loopIdx[static_cast<std::size_t>(v.loopLevel - 1)] : 1;
}

} // namespace

// Centres a window 640 wide and, on screens higher than 480, starts it 475 below the screen's top
// and ends it at the work area's bottom. A 1920 by 1080 screen with a work area 1040 high gives
// left 640, top 475 and height 565.
QRect DesPlacement(const QRect& screen, const QRect& workArea, int mainFrameHeight) {
    constexpr int kWidth = 640;
    const int left = screen.x() + (screen.width() - kWidth) / 2;
    if (screen.height() > 480) {
        const int top = screen.y() + 475;
        int height = workArea.y() + workArea.height() - top;
        // With 20 or less left above the end of the work area, the full screen height is used
        // instead, so the window keeps a usable size.
        if (height <= 20)
            height = screen.height() - 475;
        return {left, top, kWidth, height};
    }
    const int top = mainFrameHeight + 200;
    return {left, screen.y() + top, kWidth, 640 - top};
}

QString ScoAddress(std::int32_t jobNumber) {
    const QString job = QString::number(jobNumber);
    return QString::fromLatin1(kScoHost) +
           QStringLiteral("/SCO/index.cfm?FuseAction=SCO.Measure&Brevmark=Yes&ReportWidth=500"
                          "&JOB1=") +
           job + QStringLiteral("&JOB1SELECTEDVALUE1=") + job + QStringLiteral("&SCO=71");
}

QString ModifiedCaption(const QDate& date) {
    QString text = QStringLiteral("User Modified Description - ");
    // An invalid date, as SetFormCaption passes when the file is missing, leaves the caption
    // without one.
    if (date.isValid())
        text += QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
    return text;
}

TPosDes::TPosDes(TMainForm& main, const TDesLibrary& library)
    : QWidget(&main, Qt::Window), main_(main), library_(library) {
    setObjectName(QStringLiteral("PosDes"));
    setWindowTitle(QStringLiteral("Quintrel Descriptions"));
    resize(640, 420);

    pages_ = new QTabWidget(this);
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget(pages_);
        pageLayouts_[i] = new QVBoxLayout(page);
        pageLayouts_[i]->setContentsMargins(0, 0, 0, 0);
        pages_->addTab(page, i == 0 ? QStringLiteral("Survey Description")
                                    : QStringLiteral("Pelt Description"));
    }
    // The only text widget of the first two pages. It starts on page 0, and PageChanged moves it
    // to the page being shown.
    text_ = new QTextEdit(pages_->widget(0));
    text_->setObjectName(QStringLiteral("DesText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    text_->setToolTip(QStringLiteral("Right click for options"));
    text_->setStatusTip(text_->toolTip());
    text_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text_, &QTextEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowPopup(text_->viewport()->mapToGlobal(at)); });
    pageLayouts_[0]->addWidget(text_);

    // The skills page: no browser engine of our own; the address opens in the desktop's.
    auto* skills = new QWidget(pages_);
    auto* skillsLayout = new QVBoxLayout(skills);
    auto* intro = new QLabel(
        QStringLiteral("The selected characteristics of occupations, skills and competencies of "
                       "this position are shown on Tolvane's web site:"),
        skills);
    intro->setWordWrap(true);
    // The address itself, to read or copy; the button opens it.
    scoAddress_field_ = new QLineEdit(skills);
    scoAddress_field_->setObjectName(QStringLiteral("ScoAddress"));
    scoAddress_field_->setReadOnly(true);
    auto* buttons = new QHBoxLayout;
    openSeparate_ = new QPushButton(QStringLiteral("Open in separate window"), skills);
    connect(openSeparate_, &QPushButton::clicked, this, [this] {
        if (!scoAddress_.isEmpty())
            main_.OpenWebPage(scoAddress_);
    });
    scoPrint_ = new QPushButton(QStringLiteral("Print"), skills);
    // Printing belongs to the browser that shows the page; there is none inside this window.
    connect(scoPrint_, &QPushButton::clicked, this,
            [] { Messages().Information("Function not available."); });
    buttons->addWidget(openSeparate_);
    buttons->addWidget(scoPrint_);
    buttons->addStretch();
    skillsLayout->addWidget(intro);
    skillsLayout->addWidget(scoAddress_field_);
    skillsLayout->addLayout(buttons);
    skillsLayout->addStretch();
    pages_->addTab(skills, QStringLiteral("Skills && Competencies (SCOs)"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pages_);

    popup_ = new QMenu(this);
    copySeparator_ = popup_->addSeparator();
    copyItem_ = popup_->addAction(QStringLiteral("Copy To Clipboard"));
    connect(copyItem_, &QAction::triggered, this, &TPosDes::CopyAll);

    // Connected only after the pages are added, because adding the first one already changes the
    // current page and PageChanged would run on a half-built window.
    connect(pages_, &QTabWidget::currentChanged, this, &TPosDes::PageChanged);
    UpdateSkillsPage();
    main_.SetDescriptionPane(this);
}

TPosDes::~TPosDes() = default;

QMenu* TPosDes::DescriptionMenu() const {
    // The menu is looked up by its stored caption path, so a changed caption in the main menu has
    // to be changed here as well.
    QAction* a = main_.MenuAction(QStringLiteral("&Description"));
    return a ? a->menu() : nullptr;
}

QAction* TPosDes::ShowDescriptionItem() const {
    return main_.MenuAction(QStringLiteral("&Description/&Show Description"));
}

QAction* TPosDes::ShowModifiedItem() const {
    return main_.MenuAction(QStringLiteral("&Description/Show Modified "));
}

int TPosDes::CurrentPage() const {
    return pages_->currentIndex();
}

void TPosDes::SetCurrentPage(int page) {
    pages_->setCurrentIndex(page);
}

void TPosDes::ShowDes(std::uint16_t posId, bool loadModified) {
    // The position is kept even when the description is switched off and nothing is loaded, so a
    // later call can show it.
    PositionId = posId;
    QAction* showModified = ShowModifiedItem();
    // The item is enabled before its state is read below: the modified text can be chosen on the
    // Pelt page only.
    if (showModified)
        showModified->setEnabled(CurrentPage() == kPeltPage);
    QAction* showDescription = ShowDescriptionItem();
    if (!showDescription || !showDescription->isChecked())
        return;
    loadModified = showModified && showModified->isChecked() && showModified->isEnabled();
    // Decided before loading, because the window is placed first and shown only once its text is
    // complete. KeepHidden lets the text load without the window appearing.
    const bool place = !isVisible() && !KeepHidden;
    if (place)
        PlaceOnScreen();
    Options = library_.DesOptions();
    LoadPosDes(*text_->document(), posId, loadModified);
    text_->moveCursor(QTextCursor::Start);
    text_->viewport()->update();
    // LoadPosDes may have cleared loadModified, so the flag, and with it the caption, follows what
    // was really loaded.
    Modified = loadModified;
    SetFormCaption();
    EnabledDescriptionMenu(true);
    if (place)
        show();
    if (CurrentPage() == kSkillsPage)
        UpdateSkillsPage();
}

// Fills memo with the modified text or the library's own. The flag loadModified is both request
// and answer: it comes back false when no position is set or the library has no modified text for
// it, and in the second case the library's text is loaded instead.
void TPosDes::LoadPosDes(QTextDocument& memo, std::uint16_t posId, bool& loadModified) {
    memo.clear();
    if (posId == 0) {
        loadModified = false;
        return;
    }
    if (loadModified) {
        // A modified file that cannot be read leaves the flag true; the document then holds the
        // reason, and the library's text does not replace it.
        if (library_.DesModified(posId))
            LoadModifiedFile(memo, posId);
        else
            loadModified = false;
    }
    if (loadModified)
        return;
    // The first page has a fixed choice of parts. It overwrites the Options member, which ShowDes
    // reads from the library again on its next load.
    if (CurrentPage() == kFirstPage) {
        Options = {};
        Options[0] = true; // code line
        Options[2] = true; // alternate titles
    }
    // An unset query counts as no levels.
    const bool levels = levelsQuery && levelsQuery();
    const std::string rtf =
        library_.ReadLongDescription(posId, Options, CurrentPage() == kFirstPage, levels);
    QString error;
    if (!rtf::ui::LoadRtfInto(rtf, memo, &error))
        memo.setPlainText(QStringLiteral("The description of this position cannot be shown: ") +
                          error);
}

// Whatever stops the file from opening or parsing ends up as plain text in the document, so the
// reader sees the cause in place of the description.
bool TPosDes::LoadModifiedFile(QTextDocument& doc, std::uint16_t posId) {
    const QString name = QString::fromStdString(library_.DesFileName(posId));
    QFile file(name);
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else if (file.size() > kMaxModifiedBytes) {
        // The size is tested before reading, so an oversized file is never taken into memory; one
        // of exactly 16 MB still passes.
        problem = QStringLiteral("the file is larger than 16 MB");
    } else {
        const QByteArray bytes = file.read(kMaxModifiedBytes);
        if (rtf::ui::LoadRtfInto(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), doc,
                &problem))
            return true;
    }
    doc.setPlainText(QStringLiteral("The modified description file ") + name +
                     QStringLiteral(" cannot be shown: ") + problem);
    return false;
}

void TPosDes::SetFormCaption() {
    if (!Modified) {
        setWindowTitle(QStringLiteral("Quintrel Descriptions"));
        return;
    }
    // The date shown is the file's last modification, read again at each call.
    const QFileInfo info(QString::fromStdString(library_.DesFileName(PositionId)));
    setWindowTitle(ModifiedCaption(info.exists() ? info.lastModified().date() : QDate()));
}

void TPosDes::ClearDes() {
    Modified = false;
    SetFormCaption();
    text_->clear();
    EnabledDescriptionMenu(false);
}

// Switches the Description items whose "tag" property is 1, and records whether a description is
// held.
void TPosDes::EnabledDescriptionMenu(bool enable) {
    holds_ = enable;
    // While the pop-up is open the items are in it and not in the menu, so both places are
    // searched.
    QList<QAction*> items = borrowed_;
    if (QMenu* des = DescriptionMenu())
        items += des->actions();
    for (QAction* a : items)
        if (a->property("tag").toInt() == 1)
            a->setEnabled(enable);
    // This item stays disabled whatever was asked, so it must come after the loop, which may have
    // enabled it.
    if (QAction* industry = main_.MenuAction(QStringLiteral("&Description/&Options/&Industry")))
        industry->setEnabled(false);
}

void TPosDes::PlaceOnScreen() {
    const QScreen* screen = main_.screen();
    if (!screen)
        return;
    const int frame = main_.frameGeometry().height() - main_.geometry().height();
    const QRect placed = DesPlacement(screen->geometry(), screen->availableGeometry(), frame);
    FitFrame(placed);
    // The frames the desktop adds (title bars) are known only once the windows are on the
    // screen, so the fit is made again then.
    QTimer::singleShot(300, this, [this, placed] {
        if (isVisible())
            FitFrame(placed);
    });
}

void TPosDes::FitFrame(QRect placed) {
    // A main window whose frame reaches below the rule's top edge (taller title bars than the
    // rule knew) is not covered: the window starts below it, keeping its bottom edge, while
    // that leaves a useful height.
    const int mainBottom = main_.frameGeometry().bottom() + 1;
    // For a rectangle from 475 to 1039 and a main window ending at 500, 539 remain, which is more
    // than 150, so the top moves to 500 and the height becomes 540.
    if (main_.isVisible() && main_.screen() && main_.screen()->geometry().height() > 480 &&
        mainBottom > placed.top() && placed.bottom() - mainBottom > 150)
        placed.setTop(mainBottom);
    // The rule places the frame; resize() sets the client area inside it.
    const int own = isVisible() ? frameGeometry().height() - height() : 0;
    const int mainExtra = main_.frameGeometry().height() - main_.geometry().height();
    move(placed.topLeft());
    resize(placed.width(), DesClientHeight(placed.height(), own, mainExtra));
}

// Turns the height wanted for the frame into a client height. With 565 wanted, no frame of its own
// yet and 30 on the main window, the result is 535. An extra of half the height or more is
// ignored, as is one of zero or less.
int DesClientHeight(int frameHeight, int ownFrameExtra, int mainFrameExtra) {
    // Until the desktop has framed this window its frame is unknown; it gets the same title
    // bar and borders as the main window, so the frame still ends where the rule says.
    const int extra = ownFrameExtra > 0 ? ownFrameExtra : mainFrameExtra;
    return extra > 0 && extra < frameHeight / 2 ? frameHeight - extra : frameHeight;
}

void TPosDes::UpdateSkillsPage() {
    // With no browser inside the window, the button is the way to the page on every tab.
    if (PositionId == 0) {
        scoAddress_.clear();
        scoAddress_field_->setPlaceholderText(QStringLiteral("No position is selected."));
        scoAddress_field_->clear();
        openSeparate_->setEnabled(false);
        return;
    }
    const std::int32_t job = library_.SurveyCode(PositionId);
    scoAddress_ = ScoAddress(job);
    scoAddress_field_->setText(scoAddress_);
    // Puts the cursor at the start, so a long address shows its beginning and not its end.
    scoAddress_field_->setCursorPosition(0);
    openSeparate_->setEnabled(true);
}

void TPosDes::PageChanged(int page) {
    // Keeps a page change raised during the reload from starting a second one.
    if (changingPage_)
        return;
    changingPage_ = true;
    if (page == kFirstPage || page == kPeltPage) {
        // Changing the parent hides a widget, which is why the text is shown again after it joins
        // the new page's layout.
        text_->setParent(pages_->widget(page));
        pageLayouts_[page]->addWidget(text_);
        text_->show();
    }
    Reload();
    SetFormCaption();
    main_.InvalidateChild();
    // ShowDes returns early while Show Description is unchecked, so the address is refreshed here
    // as well.
    if (page == kSkillsPage)
        UpdateSkillsPage();
    changingPage_ = false;
    // The notice waits until the guard is down, and its flag is cleared before it opens, so it
    // appears once for each time the flag is set.
    if (page == kPeltPage && ShowPeltmes) {
        ShowPeltmes = false;
        Messages().Information(kPeltNotice);
    }
}

// The pop-up borrows the Description menu's items, so they show the menu's own states.
void TPosDes::BorrowDescriptionMenu() {
    QMenu* des = DescriptionMenu();
    // A list that is not empty means the items are already in the pop-up; borrowing again would
    // overwrite the list.
    if (!des || !borrowed_.isEmpty())
        return;
    borrowed_ = des->actions();
    for (QAction* a : borrowed_) {
        des->removeAction(a);
        // Inserting each item before the separator keeps the menu's order and leaves the copy
        // command last.
        popup_->insertAction(copySeparator_, a);
    }
}

void TPosDes::ReturnDescriptionMenu() {
    QMenu* des = DescriptionMenu();
    if (!des)
        return;
    const auto items = popup_->actions();
    for (QAction* a : items) {
        // Everything except the pop-up's own two entries goes back, in the same order. The list is
        // cleared afterwards so that the next pop-up can borrow again.
        if (a == copyItem_ || a == copySeparator_)
            continue;
        popup_->removeAction(a);
        des->addAction(a);
    }
    borrowed_.clear();
}

void TPosDes::ShowPopup(const QPoint& globalPos) {
    BorrowDescriptionMenu();
    // Blocks until the pop-up closes. Pending events then run while the items are still borrowed,
    // before the menu gets them back.
    popup_->exec(globalPos);
    QCoreApplication::processEvents();
    ReturnDescriptionMenu();
    // If the window was hidden in the meantime, the text is hidden too; ShowAndRaise shows it
    // again.
    if (!isVisible())
        text_->hide();
}

void TPosDes::closeEvent(QCloseEvent* event) {
    // Dropping the minimized and maximized states lets the window come back at its normal size.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // Unchecking the item makes ShowDes stop before loading, so a new position does not reopen the
    // window the user closed.
    if (QAction* show = ShowDescriptionItem())
        show->setChecked(false);
    event->accept();
}

bool TPosDes::HoldsDescription() const {
    return holds_;
}

int TPosDes::Position() const {
    // Inside this class 0 means no position; callers get -1 for it.
    return PositionId == 0 ? -1 : PositionId;
}

bool TPosDes::ShowsFirstPage() const {
    return CurrentPage() == kFirstPage;
}

bool TPosDes::IsShown() const {
    return isVisible();
}

void TPosDes::Reload() {
    ShowDes(PositionId, Modified);
}

void TPosDes::ShowAndRaise() {
    text_->show();
    showNormal();
    raise();
}

void TPosDes::HidePane() {
    hide();
}

void TPosDes::ShowDes(bool modified) {
    ShowDes(PositionId, modified);
}

void TPosDes::SetShowsModified(bool modified) {
    // Only the flag changes here; text and caption stay as they are until the next load or caption
    // update.
    Modified = modified;
}

void TPosDes::CopyAll() {
    text_->selectAll();
    text_->copy();
    // The selection was needed only for copying. It is cleared afterwards, so a selection the user
    // had made is lost.
    QTextCursor cursor = text_->textCursor();
    cursor.clearSelection();
    text_->setTextCursor(cursor);
}

void TPosDes::SetDesOptions(const TDesOptions& options) {
    Options = options;
}

// ---------------------------------------------------------------- printing

int TPosDes::LayoutPrintCopy() {
    // Gives the print document its page and margins and returns the page count. The 816 by 1056
    // page less 96 at the right and about 313 at the bottom leaves some 720 by 743 units for text.
    if (!layoutDevice_) {
        // A fixed layout resolution, so the page breaks do not depend on the screen.
        layoutDevice_ = std::make_unique<QImage>(8, 8, QImage::Format_RGB32);
        // Qt takes image resolution in dots per metre: 96 / 0.0254 is about 3779.5, rounded to
        // 3780.
        const int dpm = static_cast<int>(kLayoutDpi / 0.0254 + 0.5);
        layoutDevice_->setDotsPerMeterX(dpm);
        layoutDevice_->setDotsPerMeterY(dpm);
    }
    printMemo_->documentLayout()->setPaintDevice(layoutDevice_.get());
    QTextFrameFormat frame = printMemo_->rootFrame()->frameFormat();
    frame.setLeftMargin(0);
    frame.setTopMargin(0);
    frame.setRightMargin(TwipsToLayout(kRightMarginTwips));
    frame.setBottomMargin(TwipsToLayout(kBottomMarginTwips));
    printMemo_->rootFrame()->setFrameFormat(frame);
    printMemo_->setPageSize({TwipsToLayout(kPageWidthTwips), TwipsToLayout(kPageHeightTwips)});
    return printMemo_->pageCount();
}

void TPosDes::PrintPosDes(TDesReportView& view, bool printOriginal, bool printModified,
                          bool printToGif, const QString& gifFileName,
                          const QString& modGifFileName, const QString& pdfFileName,
                          const QString& modPdfFileName) {
    // Clears the print document and the printing flag on every way out, so paint calls that come
    // later find no document and do nothing.
    struct TEnd {
        TPosDes& des;
        ~TEnd() {
            des.printMemo_.reset();
            des.PrintingPosDes = false;
        }
    } end{*this};
    printMemo_ = std::make_unique<QTextDocument>();
    PrintingPosDes = true;
    reports::TReportProcessor& proc = view.ReportProcessor();
    proc.TxtFileName = kTemplateFile;
    proc.Encrypted = false;

    // A picture run covers both versions, whatever the two print flags say; otherwise each flag
    // selects its own version.
    if (printToGif || printOriginal) {
        bool modified = false;
        LoadPosDes(*printMemo_, PositionId, modified);
        proc.Title = "Printing Position Description";
        PrintingModified = false;
        PrintPageNum = 0;
        // The same document serves both versions, so it is laid out again after each load and the
        // page total is taken from that layout.
        PrintPageTotal = LayoutPrintCopy();
        view.PrintReport(printToGif, gifFileName, pdfFileName);
    }
    if (printToGif || printModified) {
        bool modified = true;
        LoadPosDes(*printMemo_, PositionId, modified);
        PrintingModified = true;
        proc.Title = "Printing Modified Description";
        // LoadPosDes clears the flag when there is no modified text. A picture run then skips this
        // version silently, while a run that asked for it reports an error.
        if (modified) {
            PrintPageNum = 0;
            PrintPageTotal = LayoutPrintCopy();
            view.PrintReport(printToGif, modGifFileName, modPdfFileName);
        } else if (!printToGif) {
            Messages().Error("Error loading modified description for printing.");
        }
    }
}

bool TPosDes::AnswerVariable(const reports::TVariable& variable, reports::TVariableAnswer& answer) {
    // Names are compared in upper case, so the template may write them in any case.
    const QString name = QString::fromStdString(variable.name).toUpper();
    const int counter = CurrentLoopCounter(variable);
    if (name == QLatin1String("DESPAGES")) {
        // The loop over the pages of the print copy: true on its first test, then while
        // pages are left. The loop's own counter says how many pages were laid out, so the
        // page-counting pass (which paints nothing) stops too.
        if (counter <= 1) {
            PrintPageNum = 0;
            answer.text = "T";
        } else {
            // With three pages the tests at counters 1, 2 and 3 give T and the one at 4 gives F.
            // The first test is T whatever the total, so at least one pass is made.
            answer.text = counter - 1 < PrintPageTotal ? "T" : "F";
        }
        return true;
    }
    if (name == QLatin1String("DESNEWPAGE")) {
        // True from the second pass on, so no page break comes before the first page.
        answer.text = counter > 1 ? "T" : "F";
        return true;
    }
    if (name == QLatin1String("DESPAGE")) {
        // The loop counts from 1 and PaintDesPage counts pages from 0, hence the subtraction.
        answer.text = std::to_string(std::max(0, counter - 1));
        return true;
    }
    if (name == QLatin1String("DESMODIFIED")) {
        answer.text = PrintingModified ? "T" : "F";
        return true;
    }
    if (name == QLatin1String("DESCAPTION")) {
        QString caption = QStringLiteral("Quintrel Position Description");
        if (PrintingModified) {
            const QFileInfo info(QString::fromStdString(library_.DesFileName(PositionId)));
            caption = ModifiedCaption(info.exists() ? info.lastModified().date() : QDate());
        }
        answer.text = caption.toStdString();
        return true;
    }
    // False tells the caller that the name is not one of the description's variables.
    return false;
}

void TPosDes::PrintDesEvent(const reports::TCustomOp& /*bounds*/) {
    ++PrintPageNum;
    // The total is read again from the document, so the loop test in AnswerVariable uses its
    // current page count.
    if (printMemo_)
        PrintPageTotal = printMemo_->pageCount();
}

// Draws one page of the print document into the rectangle the report gives. The page number
// arrives as text, counted from 0; text that does not start with a number, or a page outside the
// document, paints nothing.
void TPosDes::PaintDesPage(QPainter& painter, const reports::TCustomOp& bounds) {
    if (!printMemo_)
        return;
    int page = 0;
    const auto& t = bounds.text;
    if (std::from_chars(t.data(), t.data() + t.size(), page).ec != std::errc() || page < 0 ||
        page >= printMemo_->pageCount())
        return;
    const QSizeF size = printMemo_->pageSize();
    const QRectF target(bounds.x1, bounds.y1, bounds.x2 - bounds.x1, bounds.y2 - bounds.y1);
    if (target.width() <= 0 || target.height() <= 0 || size.isEmpty())
        return;
    painter.save();
    // The page is stretched to the rectangle in each direction separately, then moved up by the
    // pages before it. Page 2 starts at 2112 units, and a rectangle 408 wide halves the 816 of the
    // page.
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    painter.translate(0, -page * size.height());
    printMemo_->drawContents(&painter,
                             QRectF(0, page * size.height(), size.width(), size.height()));
    painter.restore();
}

// ---------------------------------------------------------------- stand-alone printing

TDesPrintRunner::TDesPrintRunner(TPosDes& des, const std::string& templateFolder, QWidget* parent)
    : des_(des), proc_(std::make_unique<reports::TReportProcessor>()), parent_(parent) {
    proc_->TemplateFolder = templateFolder;
    // The callbacks keep a reference to the description window, which must therefore outlive this
    // runner.
    proc_->OnVariable = [this](const reports::TVariable& v, reports::TVariableAnswer& a) {
        des_.AnswerVariable(v, a);
    };
    proc_->OnCustom = [this](int id, const reports::TCustomOp& op) {
        // Operation 1 is the description page: here it is only counted, while the painter given in
        // PrintReport draws it.
        if (id == 1)
            des_.PrintDesEvent(op);
    };
}

TDesPrintRunner::~TDesPrintRunner() = default;

reports::TReportProcessor& TDesPrintRunner::ReportProcessor() {
    return *proc_;
}

void TDesPrintRunner::PrintReport(bool printToGif, const QString& gifFileName,
                                  const QString& pdfFileName) {
    const reports::ui::TCustomPainter paint = [this](QPainter& p, const reports::TCustomOp& op) {
        if (op.id == 1)
            des_.PaintDesPage(p, op);
    };
    // Picture and PDF are independent, and one call can write both; each name is added to the
    // written list.
    if (printToGif && !gifFileName.isEmpty())
        written += reports::ui::PrintToPngFile(*proc_, gifFileName, 0, 0, paint);
    if (!pdfFileName.isEmpty()) {
        reports::ui::PrintToPDF(*proc_, pdfFileName, QStringLiteral("Quintrel"),
                                QStringLiteral("Quintrel"), 0, 8.5, 11, paint);
        written += pdfFileName;
    }
    // The printer is used only when neither a picture nor a PDF was asked for.
    if (!printToGif && pdfFileName.isEmpty()) {
        QPrinter printer;
        reports::ui::PrintReport(*proc_, printer, parent_, true, paint);
    }
}

} // namespace movra::mainwindow::ui
