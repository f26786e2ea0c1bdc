#pragma once
// The "Enter New Job" position finder without its window: the list rows over the shared
// position block (indices only; cells are made on demand), search as you type, the filter and
// the executive-only and levels-only modes, the routing of keys between the search field and
// the list, the row styles, the count label, the description preview, the alternate titles,
// the clipboard copy and the selection exchange file. The dialog (poslib/ui/TEnterNewJobDialog)
// shows this state and hands user actions back.
//
// Rows are 0-based here (row 0 is the first data row); -1 is "no row". Texts are
// Windows-1252 bytes.

#include "poslib/TDesFiles.h"
#include "poslib/TPosDatabase.h"
#include "poslib/TPosFilter.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace movra::poslib {

inline constexpr const char* kEnterNewJobCaption = "Enter New Job";
inline constexpr const char* kHybridNotEditable = "Hybrid position descriptions cannot be edited.";
inline constexpr const char* kSurveyDescriptionCaption = "Survey Description";
inline constexpr const char* kExchangeFileName = "tolvanecd.dat";
inline constexpr int kSemanticRowsPerResult = 100;
// Seconds of rest on a row before its description is shown.
inline constexpr std::chrono::milliseconds kPreviewDelay{1000};

// What the library keeps between two dialogs of one process.
struct TNewJobMemory {
    std::string title; // of the last chosen position
    bool useFilter = false;
    bool showModified = false;
};

// One result of the last semantic search: positions whose survey code (as decimal text) is
// `key`, with the result's relevance.
struct TSemanticResult {
    std::string key;
    double relevance = 0;
};

// What the dialog works on; every object outlives it.
struct TNewJobEnv {
    TPosDatabase* db = nullptr;
    TPosFilterSettings* filter = nullptr;
    // The user's modified descriptions; nullptr: none exist.
    TDesFolderListing* listing = nullptr;
    // Whether a position is typical of the organization's industry (PosInAreaAndSic with the
    // given default); empty: none is.
    std::function<bool(const TPosDataRec&, bool byDefault)> inAreaAndSic;
    // The results of the last semantic search, in their order.
    std::vector<TSemanticResult> semantic;
};

struct TNewJobArgs {
    char16_t firstKey = 0;
    TPosDataRec rec{};
    bool execOnly = false;
    bool levelsOnly = false;
    std::uint8_t country = 0;
};

enum class TNewJobColumn { Title, Relevancy, Pelt, Soc, Tolvane, SalByLev };

// Where a key was pressed, and the keys the dialog routes.
enum class TNewJobFocus { SearchField, List, CheckBox, EditButton, AltTitles };
enum class TNewJobKey { Up, Down, PageUp, PageDown, Home, End, Character, Backspace, Other };

// What the window does after a key: nothing (the control handles the key itself), or the
// key is consumed and the focus goes to `focus`.
struct TKeyAnswer {
    bool consumed = false;
    std::optional<TNewJobFocus> focus;
    bool selectSearchText = false; // with the focus in the search field: its text selected
};

// The description preview of one position.
struct TNewJobPreview {
    std::string caption;
    std::string rtf;          // the document to show (RTF)
    std::string modifiedFile; // the user-modified file shown, empty for the survey text
    std::string error;        // set when the description could not be read
};

class TEnterNewJob {
public:
    // Opens the finder: the caller's title is remembered, the filter state set up, the list
    // built with the remembered title's row current, and `args.firstKey` typed.
    TEnterNewJob(TNewJobEnv env, TNewJobMemory& memory, const TNewJobArgs& args);

    // What the dialog was opened with.
    TPosFilterSettings& Filter() { return *env_.filter; }
    TPosDatabase& Database() { return *env_.db; }
    bool ExecOnly() const { return execOnly_; }
    bool LevelsOnly() const { return levelsOnly_; }

    // The list.
    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::uint16_t RowPosition(int row) const;
    bool SemanticMode() const { return semanticChecked_; }
    std::vector<TNewJobColumn> Columns() const;
    static std::string Header(TNewJobColumn column);
    static int ColumnWidth(TNewJobColumn column); // pixels at 96 dpi; 0: the standard width
    std::string Cell(int row, TNewJobColumn column) const;
    // Row styles: bold when typical of the organization's industry (unless the filter's
    // industry criterion narrows the list to it), maroon for hybrid jobs and positions with a
    // user-modified description while the row is not selected.
    bool Bold(int row) const;
    bool Maroon(int row) const;
    std::string CountLabel() const;

    // Selection and scrolling. TopRow is where the list should be scrolled to; the window
    // tells the model how many rows it shows and where the user scrolled to.
    int CurrentRow() const { return current_; }
    int TopRow() const { return top_; }
    void SetVisibleRows(int rows) { visibleRows_ = rows < 1 ? 1 : rows; }
    void SetTopRow(int row) { top_ = row; }
    // Selects `row` (a click); true when the row changed, which schedules the preview.
    bool SelectRow(int row);
    // True once after a row change: the window starts the preview timer.
    bool TakePreviewRequest();

    // The search field (capitals); setting it searches.
    const std::string& SearchText() const { return search_; }
    void SetSearchText(std::string_view text);
    TKeyAnswer Key(TNewJobFocus where, TNewJobKey key, char character = 0);

    // Check boxes and buttons.
    bool UseFilter() const { return useFilterChecked_; }
    bool UseFilterEnabled() const { return useFilterEnabled_; }
    bool SemanticEnabled() const { return semanticEnabled_; }
    bool ShowModified() const { return memory_.showModified; }
    bool OkEnabled() const { return !rows_.empty(); }
    void SetUseFilter(bool on);
    void SetSemantic(bool on);
    void SetShowModified(bool on) { memory_.showModified = on; }
    // After the filter dialog closed with OK.
    void FilterEdited();
    // After the hybrid-job editor closed: the list rebuilt (hybrids come and go); the hybrid
    // it showed last, when given, becomes the remembered title and the current and first
    // visible row.
    void HybridsEdited(const std::string& hybridTitle);

    // The preview of the current position (built when the preview timer fires).
    std::uint16_t PreviewPosition() const { return curPosIdx_; }
    TNewJobPreview Preview() const;
    // The alternate titles of the previewed position: its own first, then the others of its
    // Pelt code offered in the country (positions, index order). Filled with the preview.
    void FillAltTitles();
    const std::vector<std::uint16_t>& AltTitles() const { return altTitles_; }
    bool AltTitlesShown() const { return altShown_; }
    int AltTitleChoice() const { return altChoice_; }
    void SetAltTitleChoice(int entry);

    // The answer of the "Edit Description" button while editing is not available.
    std::string EditDescriptionAnswer() const;

    // Closing with OK: the chosen position (the alternate title chosen when the box shows,
    // else the current row's), 0 when the list is empty.
    std::uint16_t ChosenPosition() const;
    // Closing: keeps the choices that survive the dialog (and the title on OK).
    void Close(bool ok);

    // Ctrl+Shift+F11: the list as text (lines ended by carriage return and line feed).
    std::string ClipboardText(std::chrono::year_month_day today) const;

private:
    void BuildList();
    void SelectCurrent(int row);
    bool AnyCriterion() const;
    const TPosDataRec& Rec(int row) const;

    TNewJobEnv env_;
    TNewJobMemory& memory_;
    bool execOnly_;
    bool levelsOnly_;
    std::uint8_t country_;
    std::vector<std::uint16_t> rows_;
    std::vector<double> relevance_;
    int current_ = -1;
    int top_ = 0;
    int visibleRows_ = 30;
    std::uint16_t curPosIdx_ = 0;
    bool previewRequested_ = false;
    std::string search_;
    bool useFilterChecked_ = false;
    bool useFilterEnabled_ = true;
    bool semanticChecked_ = false;
    bool semanticEnabled_ = false;
    std::vector<std::uint16_t> altTitles_;
    bool altShown_ = false;
    int altChoice_ = 0;
};

// "(" + the number with "," between groups of three digits + " positions displayed)".
std::string PositionsDisplayedText(std::size_t rows);

// The selection exchange file for the maker's other programs: in the user's private temporary
// folder (the place other programs of the same user look), bytes 0-1 "Zu", filled with zeros to
// 108 bytes when shorter, bytes 108-111 the Pelt code (little-endian); bytes 2-107 of an
// existing file stay. A symbolic link is not followed. Every error is ignored (false).
std::filesystem::path SelectionExchangePath();
bool WriteSelectionExchange(const std::filesystem::path& file, std::int32_t peltCode);

} // namespace movra::poslib
