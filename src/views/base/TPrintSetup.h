#pragma once
// The print-setup dialogs a view opens before it prints (File > Print), as a model: which boxes
// the dialog shows, how each starts and what closing stores. The options live for the program
// run (TPrintRunOptions, kept in TViewRunState) and are never saved.
//
// Two option sets: the individual profile's ("Salaries By Experience/Size") and the list set,
// shared by the list views' dialogs ("Salaries By Level" among them). Each has a "touched" flag:
// the user has clicked "Print Modified Position Description" since the program started.

#include <string>
#include <vector>

namespace movra::views::base {

// The boxes of the dialogs.
enum class TPrintBox {
    SalsByLevel,         // "Print Salaries by Level/Experience"
    BenchmarkList,       // "Print Benchmark List"
    IndividualProfile,   // "Print Individual Profile"
    ProfileWithoutGraph, // "Print Profile Without Graph"
    PositionDescription, // "Print Position Description"
    ModifiedDescription, // "Print Modified Position Description"
    ScreenSnapshot,      // "Print Screen Snapshot"
    Methodology,         // "Print Methodology"
    GeographicList,      // "Print Geographic List"
    HybridPosition,      // "Print Hybrid Position"
};

// The caption of a box.
std::string PrintBoxCaption(TPrintBox box);

// The options shared by both sets.
struct TPrintDescriptionSet {
    bool positionDescription = true;
    bool modifiedDescription = false;
    bool screenSnapshot = false;
    bool methodology = false;
    bool touched = false; // "Print Modified Position Description" was clicked
};

struct TIndivPrintOptions : TPrintDescriptionSet {
    bool individualProfile = true;
    bool profileWithoutGraph = false;
};

struct TListPrintOptions : TPrintDescriptionSet {};

// What the print-setup dialogs remember for the run.
struct TPrintRunOptions {
    TIndivPrintOptions indiv;
    TListPrintOptions list;
    bool salsByLevel = true; // "Print Salaries by Level/Experience"
    // The Geographic List's own boxes: "Print Geographic List" and its "Print Individual
    // Profile" (the individual profile's set has its own).
    bool areaList = true;
    bool areaIndivProfile = false;
    // The "Benchmark Printer Setup" boxes of its own.
    bool benchmarkList = true;               // "Print Benchmark List"
    bool benchmarkIndividualProfile = false; // its "Print Individual Profile"
};

// Whether the description of the position on show can be printed in its modified form.
struct TDescriptionState {
    bool modified = false;            // the user modified the position's description
    bool windowShowsModified = false; // the description window shows the modified one
};

// One opened dialog.
class TPrintSetup {
public:
    struct TBoxState {
        TPrintBox box;
        bool checked = false;
        bool enabled = true;
    };

    // "Print Report" without options (views without their own).
    static TPrintSetup Plain();
    // `TAPrinterSetup`, "Print Report": the individual profile's set.
    static TPrintSetup IndivProfile(TPrintRunOptions& options, TDescriptionState description);
    // `TSalsByLevelPrinterSetup`, "Salaries By Level Printer Setup": its own box and the list
    // set.
    static TPrintSetup SalsByLevel(TPrintRunOptions& options, TDescriptionState description);
    // `TAreasPrinterSetup`, "Areas Printer Setup": the Geographic List's two boxes and the list
    // set.
    static TPrintSetup Areas(TPrintRunOptions& options, TDescriptionState description);
    // `TBenchmarkPrinterSetup`, "Benchmark Printer Setup": its two boxes and the list set;
    // clicking "Print Modified Position Description" leaves the touched flag alone.
    static TPrintSetup Benchmark(TPrintRunOptions& options, TDescriptionState description);
    // `THybridPrintSetupForm`, "Print Report": the hybrid job, the snapshot and the
    // methodology; not remembered (every opening starts with the hybrid job alone).
    static TPrintSetup HybridPositions();

    const std::string& Caption() const { return caption_; }
    const std::vector<TBoxState>& Boxes() const { return boxes_; }
    bool Has(TPrintBox box) const { return Find(box) != nullptr; }
    // A box's check mark (false for a box the dialog does not have).
    bool Checked(TPrintBox box) const;
    bool Enabled(TPrintBox box) const;
    // The user sets a box; clicking "Print Modified Position Description" sets the set's
    // touched flag. A disabled box does not change.
    void SetChecked(TPrintBox box, bool checked);
    // Closing the dialog, by OK or Cancel alike: every box is stored into its set, "Print
    // Modified Position Description" only while it is enabled. Once only.
    void Store();

private:
    // A list tab's dialog: its own boxes first, then the list set's descriptions, snapshot and
    // methodology (the modified description following the description window alone).
    static TPrintSetup ListSetup(const char* caption, TPrintRunOptions& options,
                                 TDescriptionState d, std::vector<TBoxState> own);
    TBoxState* Find(TPrintBox box);
    const TBoxState* Find(TPrintBox box) const;
    bool* Slot(TPrintBox box);

    std::string caption_;
    std::vector<TBoxState> boxes_;
    TPrintRunOptions* options_ = nullptr;
    TPrintDescriptionSet* set_ = nullptr;
    bool* profileSlot_ = nullptr; // where "Print Individual Profile" is stored
    bool stored_ = false;
    bool setsTouched_ = true;
};

} // namespace movra::views::base
