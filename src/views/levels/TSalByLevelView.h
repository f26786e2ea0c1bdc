#pragma once
// The "Salaries By Level" view as a view-model: the individual position's base salary,
// incentives and total compensation of all incumbents and, for positions the position file
// marks as levelled (layout 1), the base salaries of three job levels derived from the
// experience curve; low percentile, survey mean or median and high percentile as on
// "Salaries By Experience/Size", on which it is built (no sub-tabs, no graph, no average line).
// It also holds the level and job-class texts of the level hints, its clipboard header and the
// answers to its printed page (ZuIndivProf2.prt).

#include "views/experience/TIndivProfileView.h"

#include <string>

namespace movra::views::levels {

// The three level descriptions (hints and report variables 520-522); `level` 1..3.
const std::string& LevelDescription(int level);
// The text of a two-character job class code; a code not in the table gives the last entry's
// (Z1) text.
const std::string& JobClassText(const std::string& code);
// The row label of data row `row` (1..6) in layout `screenVer` (0: three all-incumbent rows,
// 1: three level rows first); empty outside the layout.
std::string LevelRowLabel(int screenVer, int row);

// The layout byte of a position's file record: 1 gives six rows, any other value three.
inline int ScreenVerOf(int sblScreenVer) {
    return sblScreenVer == 1 ? 1 : 0;
}

class TSalByLevelView : public experience::TIndivProfileView {
public:
    // As TIndivProfileView: `indiv` is the run's individual position, worked on as a copy.
    TSalByLevelView(session::TRunContext& run, base::TViewRunState& state,
                    platform::TMessages& messages, base::TViewSeams seams,
                    experience::TIndividualPosition& indiv, bool firstTab);

    // 0 or 1 (the layout of the table, from the position's file record).
    int ScreenVer() const { return screenVer_; }
    // The "Definition of Levels" button: only for the levelled layout.
    bool DefinitionOfLevelsVisible() const { return screenVer_ == 1; }
    // Whether a 2-pixel black line is drawn under data row `row` (under the level rows).
    bool LineUnder(int row) const { return screenVer_ == 1 && row == 3; }
    std::string RowLabel(int row) const { return LevelRowLabel(screenVer_, row); }
    // Level description `level` (1..3) + " " + the text of the position's job class.
    std::string SalByLevelText(int level) const;
    // The position's two-character job class code.
    std::string ClassCode() const;
    // The level whose hint shows while the mouse rests over cell (col, row) (row 1..n): the
    // data row for column 0 of rows 1-3 of the levelled layout, else 0 (no hint).
    int HintLevelAt(int col, int row) const;

    // ---- grid ------------------------------------------------------------------------------
    std::string CellText(int col, int row) const;
    experience::TCellStyle CellStyle(int col, int row) const;

    // ---- overrides -------------------------------------------------------------------------
    std::string PayPeriodCaption() const override; // "Annual Salaries By Level"
    std::string ParamString() const override { return "All Incumbents"; }
    void UpdateScreen() override;
    void FillColZero() override;
    void DrawGraph(bool errorMes) override;
    double CalcTableValue(double param, int row, bool anyAdj) override;
    std::string ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) override;
    std::string ClipboardGetStr(int col, int row) override;
    std::string ReportVariable(const base::TReportQuery& q) override;

private:
    int screenVer_ = 0;
};

} // namespace movra::views::levels
