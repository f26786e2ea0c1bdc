#pragma once
// The floating position description window: one instance for the whole run, created at
// start-up, shown and hidden through the Description menu and filled by the views whenever
// their position changes. Three pages: "Survey Description" (the survey overview with the code
// and alternate-title options only), "Pelt Description" (the full description with the
// library's stored options, or the user's modified version of it) and the skills and
// competencies page, whose address opens in the desktop's browser.
//
// The text area is a read-only QTextEdit fed through our RTF reader (TRtfDocument). The
// window talks to the position library only through TDesLibrary (required), which the program
// implements over the library's exports and tests over files of their own.

#include "mainwindow/ui/TDesLibrary.h"
#include "mainwindow/ui/TDescriptionPane.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QTabWidget;
class QTextDocument;
class QTextEdit;
class QVBoxLayout;

namespace movra::reports {
class TReportProcessor;
struct TCustomOp;
struct TVariable;
struct TVariableAnswer;
} // namespace movra::reports

namespace movra::mainwindow::ui {

class TMainForm;

// Where a window that is not on the screen yet goes: `screen` is the whole screen,
// `workArea` its desktop work area, `mainFrameHeight` the main window's outer minus client
// height. Always 640 pixels wide, centred on the screen.
QRect DesPlacement(const QRect& screen, const QRect& workArea, int mainFrameHeight);
// The client height that makes a frame `frameHeight` high: without the frame's extra height
// (title bar and borders: this window's own once the desktop has framed it, 0 before, else the
// main window's), unless that leaves less than half.
int DesClientHeight(int frameHeight, int ownFrameExtra, int mainFrameExtra);

// The skills-and-competencies page of a job number.
QString ScoAddress(std::int32_t jobNumber);

// The caption while a modified description from a file dated `date` is shown ("m/d/yyyy").
QString ModifiedCaption(const QDate& date);

// A view that prints the description through its report processor (the processor runs the
// description template; the view routes variables, CUSTOM id 1 and its painting here).
class TDesReportView {
public:
    virtual ~TDesReportView() = default;
    virtual reports::TReportProcessor& ReportProcessor() = 0;
    // Runs the view's report printer: the printer, or the picture and PDF files named.
    virtual void PrintReport(bool printToGif, const QString& gifFileName,
                             const QString& pdfFileName) = 0;
};

class TPosDes : public QWidget, public TDescriptionPane {
    Q_OBJECT
public:
    static constexpr const char* kTemplateFile = "ZuPosDes.prt";
    static constexpr int kFirstPage = 0;  // "Survey Description"
    static constexpr int kPeltPage = 1;   // "Pelt Description"
    static constexpr int kSkillsPage = 2; // "Skills && Competencies (SCOs)"

    // `library` must outlive the window.
    TPosDes(TMainForm& main, const TDesLibrary& library);
    ~TPosDes() override;

    TDesOptions Options{};
    std::uint16_t PositionId = 0;
    bool Modified = false;
    int PrintPageNum = 0;
    int PrintPageTotal = 0;
    bool PrintingModified = false;
    bool PrintingPosDes = false;
    bool ShowPeltmes = true; // the notice of the Pelt page has not been shown yet
    bool KeepHidden = false; // set by the planning view: ShowDes does not put it on screen

    // True when the current view is "Salaries By Level" in its level screen: the survey
    // description then carries the definition of levels. An optional seam the level view
    // sets; empty: false (no definition of levels).
    std::function<bool()> levelsQuery;

    void ShowDes(std::uint16_t posId, bool loadModified);
    void ClearDes();
    void SetFormCaption();
    void EnabledDescriptionMenu(bool enable);
    // Loads the description of `posId` into `memo`; loadModified comes back false when no
    // modified description was found. A modified file that cannot be read leaves a message
    // naming it in the memo.
    void LoadPosDes(QTextDocument& memo, std::uint16_t posId, bool& loadModified);

    // Prints or exports the standard and/or modified description through `view`'s report
    // processor with the description template.
    void PrintPosDes(TDesReportView& view, bool printOriginal, bool printModified, bool printToGif,
                     const QString& gifFileName, const QString& modGifFileName,
                     const QString& pdfFileName, const QString& modPdfFileName);
    // The view's processor routes these here while a description prints. AnswerVariable is
    // false for variables that are not the description's.
    bool AnswerVariable(const reports::TVariable& variable, reports::TVariableAnswer& answer);
    void PrintDesEvent(const reports::TCustomOp& bounds);
    void PaintDesPage(QPainter& painter, const reports::TCustomOp& bounds);

    int CurrentPage() const;
    void SetCurrentPage(int page);
    QTextEdit& TextArea() const { return *text_; }
    QMenu& PopupMenu() const { return *popup_; }
    QLineEdit& ScoAddressField() const { return *scoAddress_field_; }
    QPushButton& OpenSeparateButton() const { return *openSeparate_; }
    QPushButton& ScoPrintButton() const { return *scoPrint_; }
    QTabWidget& Pages() const { return *pages_; }

    // The right-click menu: the Description menu's items lent to the pop-up in front of its
    // own, and given back after it closed.
    void BorrowDescriptionMenu();
    void ReturnDescriptionMenu();
    void ShowPopup(const QPoint& globalPos);

    // TDescriptionPane
    bool HoldsDescription() const override;
    int Position() const override;
    bool ShowsFirstPage() const override;
    bool IsShown() const override;
    void Reload() override;
    void ShowAndRaise() override;
    void HidePane() override;
    void ShowDes(bool modified) override;
    void SetShowsModified(bool modified) override;
    void CopyAll() override;
    void SetDesOptions(const TDesOptions& options) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PageChanged(int page);
    void PlaceOnScreen();
    void FitFrame(QRect placed);
    void UpdateSkillsPage();
    QMenu* DescriptionMenu() const;
    QAction* ShowDescriptionItem() const;
    QAction* ShowModifiedItem() const;
    bool LoadModifiedFile(QTextDocument& doc, std::uint16_t posId);
    int LayoutPrintCopy();

    TMainForm& main_;
    const TDesLibrary& library_;
    QTabWidget* pages_ = nullptr;
    QVBoxLayout* pageLayouts_[2] = {};
    QTextEdit* text_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* copyItem_ = nullptr;
    QAction* copySeparator_ = nullptr;
    QLineEdit* scoAddress_field_ = nullptr;
    QPushButton* openSeparate_ = nullptr;
    QPushButton* scoPrint_ = nullptr;
    QString scoAddress_;
    std::unique_ptr<QTextDocument> printMemo_;
    std::unique_ptr<QImage> layoutDevice_;
    QList<QAction*> borrowed_;
    bool holds_ = false;
    bool changingPage_ = false;
};

// A stand-alone report view for the description: its own processor over the template folder,
// printing on the printer, to PDF or to a PNG picture. Used until a view prints it.
class TDesPrintRunner : public TDesReportView {
public:
    TDesPrintRunner(TPosDes& des, const std::string& templateFolder, QWidget* parent = nullptr);
    ~TDesPrintRunner() override;
    reports::TReportProcessor& ReportProcessor() override;
    void PrintReport(bool printToGif, const QString& gifFileName,
                     const QString& pdfFileName) override;
    // The files written by the picture and PDF runs, in order.
    QStringList written;

private:
    TPosDes& des_;
    std::unique_ptr<reports::TReportProcessor> proc_;
    QWidget* parent_;
};

} // namespace movra::mainwindow::ui
