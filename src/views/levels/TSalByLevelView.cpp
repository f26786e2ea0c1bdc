/*
 * Supplies the cells, values, clipboard text and report answers of a salary table by level, on top
 * of TIndivProfileView. FillColZero reads the chosen position and sets screenVer_, which decides
 * the table's shape: 1 gives six rows that start with the three levels, anything else gives three
 * rows. Labels, hints, values and report answers all depend on that field, so the column must be
 * filled before they are asked for. Requests not handled here go to the base class.
 */
#include "views/levels/TSalByLevelView.h"

#include "posnar/Posnar.h"

#include <algorithm>
#include <array>
#include <utility>

namespace movra::views::levels {

using base::vcX;
using experience::TCellAlign;
using experience::TCellColor;
using experience::TCellStyle;

namespace {

const std::array<std::string, 3> kLevelDescriptions = {
    "Employees in this first (1st) level satisfy the basic job requirements.  As the employee "
    "gains knowledge and experience, the work reviews, checks, and supervision may be reduced.  "
    "Complexity or variety of work is typical, and there are no additional technical, "
    "mathematical, or scientific requirements beyond the basic requirements at this first (1st) "
    "level.  Some organizations refer to level 1 as the entry level of the job.",
    "Employees in this second (2nd) level require greater knowledge, training, and/or experience "
    "than level 1.  The amount of work review, checks, and supervision are less for an employee "
    "at level 2 than at level 1.  Complexity or variety of work is moderately higher than level 1 "
    "and may involve greater technical, mathematical, or scientific skills than level 1.  Some "
    "organizations refer to level 2 as the intermediate level.",
    "Employees in this third (3rd) level require greater knowledge, training, and/or experience "
    "than level 2.  The amount of work review, checks, and supervision are less for an employee "
    "at level 3 than at level 2.  Complexity or variety of work is higher than level 2 and may "
    "involve greater technical, mathematical, or scientific skills than level 2.  The scope of "
    "assignments may vary when compared to level 2.  Some organizations refer to level 3 as the "
    "senior level."};

// Searched in this order; the last entry stands for every code not found.
const std::array<std::pair<const char*, std::string>, 22> kJobClasses = {{
    {"E1", "Typically requires extensive experience/formal education; performs complex variety "
           "of multidisciplinary applications, directing staff, creating policy and coordinating "
           "projects with results periodically evaluated."},
    {"E2", "Typically found only in larger organizations where 3rd level executive governance is "
           "needed."},
    {"E3", "Executive positions that report directly top executives, often within a "
           "sub-function."},
    {"E4", "Typically one of top two to ten executives, in charge of an overall functional area; "
           "reports directly to CEO."},
    {"E5", "Highest Executive"},
    {"P1", "Typically requires basic specialized training and/or modest experience; completes a "
           "series of related specialized tasks according to established methods with "
           "results/procedures closely reviewed."},
    {"P2", "Typically requires advanced specialized training and/or experience; performs one "
           "major or a variety of minor duties, by choosing among specified alternative methods "
           "under general supervision."},
    {"P3", "Typically requires extensive advanced specialized training and/or experience; "
           "handles one complex duty or a wide variety of complicated detailed tasks under "
           "minimal supervision. Upper levels may include supervisory responsibilities."},
    {"Q1", "Typically requires less than 3 months of job training; completes specific tasks. May "
           "operate under close constant supervision or work is checked frequently."},
    {"Q2", "Typically requires less than 2 years of job training in methods applied in field; "
           "performs variety of duties according to clear guidelines with regular review of "
           "results."},
    {"Q3", "Directs work of Moderately Skilled/Trained and the Basic Ability positions."},
    {"Q4", "Typically requires more than two years of job training in mastering complex "
           "techniques and procedures, applies techniques under general guidance in compliance "
           "with standards, under general supervision."},
    {"Q5", "Directs work of skilled positions; requires technical knowledge of positions "
           "supervised. Used for supervising a staff consisting of Professional & Sales "
           "positions."},
    {"R1", "Typically requires formal education or equivalent experience; performs variety of "
           "basic or routine assignments requiring application of standard procedures under "
           "close supervision."},
    {"R2", "Typically requires substantial formal education or equivalent experience; selects "
           "from established alternatives and chooses among accepted procedures for optional "
           "methods to solve wide range of complex and difficult tasks under general "
           "supervision."},
    {"R3", "Typically requires advanced formal education and/or equivalent extensive "
           "experience; applies general principles and modifies standard techniques to solve "
           "complex and difficult tasks, reviewed for compliance with criteria; may serve as "
           "Lead Professional."},
    {"S1", "Typically requires basic specialized training and/or modest experience; completes a "
           "series of related sales tasks according to established methods with "
           "results/procedures closely reviewed."},
    {"S2", "Typically requires experience and advanced specialized training; sells on own under "
           "general supervision."},
    {"S3", "Typically requires extensive experience and advanced specialized training; sells on "
           "own with results being the metric of performance."},
    {"S4", "Directs work of other professionals and or sales positions in specific fields "
           "pursuing clear objectives, recommending and implementing practices under general "
           "supervision. Requires experience & specialized training in the field supervised."},
    {"X3", "In charge of overall organization or major functional areas such as finance, law, "
           "operations, human resources, or sales & marketing."},
    {"Z1", "Directs work of other professionals and or sales positions in specific fields "
           "pursuing clear objectives, recommending and implementing practices under general "
           "supervision. Requires experience & specialized training in the areas supervised."},
}};

// The first index is 1 for the levelled screen and 0 for the short one; the second is the row less
// 1. Empty texts pad the short list to six, so its rows 4 to 6 give an empty label.
constexpr const char* kRowLabels[2][6] = {
    {"Base Salaries", "Incentives", "Total Compensation", "", "", ""},
    {"Level 1 Base Salaries", "Level 2 Base Salaries", "Level 3 Base Salaries",
     "Levels 1,2,3 Base Salaries", "Levels 1,2,3 Incentives", "Levels 1,2,3 Total Comp."}};

} // namespace

const std::string& LevelDescription(int level) {
    // Levels outside 1 to 3 take the nearest one: 0 gives the text of level 1, and 9 that of level
    // 3.
    return kLevelDescriptions[static_cast<std::size_t>(std::clamp(level, 1, 3) - 1)];
}

const std::string& JobClassText(const std::string& code) {
    // Codes must match exactly, including case. The reference returned points into the constant
    // table, so callers may keep it.
    for (const auto& [c, text] : kJobClasses)
        if (code == c)
            return text;
    // The empty code that ClassCode returns without data ends here too.
    return kJobClasses.back().second;
}

std::string LevelRowLabel(int screenVer, int row) {
    // Row 0 is the header and has no label. On the levelled screen row 4 reads index [1][3],
    // "Levels 1,2,3 Base Salaries"; on the short one row 1 reads [0][0], "Base Salaries".
    if (row < 1 || row > 6)
        return {};
    return kRowLabels[screenVer == 1 ? 1 : 0][row - 1];
}

TSalByLevelView::TSalByLevelView(session::TRunContext& run, base::TViewRunState& state,
                                 platform::TMessages& messages, base::TViewSeams seams,
                                 experience::TIndividualPosition& indiv, bool firstTab)
    : TIndivProfileView(run, state, messages, std::move(seams), indiv, firstTab, 1,
                        "Salaries By Level") {
    // Every position may be chosen, not only the levelled ones.
    SBLPosOnly = false;
}

std::string TSalByLevelView::ClassCode() const {
    // Checked first, because without data there is no valid position id to look up.
    if (NoData())
        return {};
    return posnar::PosRecFromPosId(ThePosition.id).C3.Get();
}

std::string TSalByLevelView::SalByLevelText(int level) const {
    return LevelDescription(level) + " " + JobClassText(ClassCode());
}

int TSalByLevelView::HintLevelAt(int col, int row) const {
    // On the levelled screen rows 1 to 3 are levels 1 to 3, so the row number is the answer. 0
    // means no hint, as for the short screen, other columns and rows 4 to 6.
    return screenVer_ == 1 && col == vcX && row >= 1 && row <= 3 ? row : 0;
}

// ---- grid ----------------------------------------------------------------------------------

std::string TSalByLevelView::CellText(int col, int row) const {
    if (row >= 1 && col == vcX)
        return RowLabel(row);
    return TIndivProfileView::CellText(col, row);
}

TCellStyle TSalByLevelView::CellStyle(int col, int row) const {
    // The base style is the starting point; only the alignment of the row labels and the mark in
    // the first header cell differ.
    TCellStyle s = TIndivProfileView::CellStyle(col, row);
    if (row >= 1 && col == vcX)
        s.align = TCellAlign::Left;
    if (row == 0 && col == vcX)
        s.popupMark = false;
    return s;
}

// ---- overrides -----------------------------------------------------------------------------

std::string TSalByLevelView::PayPeriodCaption() const {
    return engine::PayPeriodName(PayPeriod()) + " Salaries By Level";
}

void TSalByLevelView::UpdateScreen() {
    // Called first, because the base may fill the same panel fields and would then replace the
    // size texts set below.
    TIndivProfileView::UpdateScreen();
    // The all-incumbent rows are priced at the profile's size, which the experience view shows.
    panel_.sizeCaption = "Size: ";
    panel_.sizeValue = "(See Salaries by Experience/Size)";
    panel_.sizeValueBold = false;
}

void TSalByLevelView::FillColZero() {
    TIndivProfileView::FillColZero();
    // Without data the value is 0, which gives the short screen and skips the lookup.
    screenVer_ = NoData() ? 0 : ScreenVerOf(posnar::PosRecFromPosId(ThePosition.id).SBLScreenVer);
    // Replaces whatever rows the base call left with empty ones, so the count always fits
    // screenVer_, which therefore has to be set first.
    table_.rows.assign(screenVer_ == 1 ? 6 : 3, base::TValueRow{});
}

void TSalByLevelView::DrawGraph(bool /*errorMes*/) {
    // This view shows no graph, so any earlier one is emptied.
    graph_ = {};
}

double TSalByLevelView::CalcTableValue(double /*param*/, int row, bool anyAdj) {
    engine::TCalcSalary& e = run_.Engine();
    // Shifts the rows so that both screens share the code below. With screenVer_ 1, rows 1 to 6
    // become -2 to 3; with 0, rows 1 to 3 stay 1 to 3. Thus -2 to 0 are the three levels, and 1 to
    // 3 are base, incentive and total.
    const int k = row - 3 * screenVer_;
    const double x = ThePosition.xAxis;
    if (k <= 0 && k >= -2) {
        // The levels are spread between salaries at fixed sizes (10, 100 and 1000), not at the
        // organization's own size.
        const double b1 = e.BaseSalaryAdj(1, 10, true, anyAdj);
        const double bx = e.BaseSalaryAdj(x, 100, true, anyAdj);
        // Level 1 lies 20.5 percent of the way from b1 to bx. With b1 = 40,000 and bx = 60,000 it
        // is 60,000 - 0.795 * 20,000 = 44,100.
        if (k == -2)
            return bx - 0.795 * (bx - b1);
        // Level 2 lies three quarters of the way up: 60,000 - 0.25 * 20,000 = 55,000 with the same
        // figures.
        if (k == -1)
            return bx - 0.25 * (bx - b1);
        // Level 3 adds to bx half the average of the two steps around it. With b2x = 90,000 that
        // is 60,000 + (10,000 + 15,000) * 0.5 = 72,500.
        const double b2x = e.BaseSalaryAdj(2 * x, 1000, true, anyAdj);
        return bx + ((bx - b1) * 0.5 + (b2x - bx) * 0.5) * 0.5;
    }
    // From here on the rows cover all incumbents and use the size in the profile.
    const double size = run_.Profile().SizeParam();
    if (k == 1)
        return e.BaseSalaryAdj(x, size, true, anyAdj);
    if (k == 2 || k == 3) {
        // One engine call yields both figures, and the row decides which of them is returned.
        double incentive = 0, total = 0;
        e.IncentiveAndTotalAdj(static_cast<float>(x), static_cast<float>(size), incentive, total,
                               anyAdj);
        return k == 2 ? incentive : total;
    }
    // Reached by rows beyond the table, such as row 4 on the short screen, where k is 4.
    return 0;
}

std::string TSalByLevelView::ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) {
    // Both flags are reset on each call, so the caller never sees a value left from the cell
    // before.
    newRow = false;
    done = false;
    switch (row) {
    // Rows 0 and 1 are each a single text whatever the column, so newRow is set at once.
    case 0:
        newRow = true;
        return PayPeriodCaption() + " (Values in " + CurrencyName() + ")";
    case 1: {
        newRow = true;
        const std::uint16_t id = ThePosition.id;
        // The text brings its own carriage returns before and after, and tabs divide the name from
        // the three codes.
        return "\r" + std::string(ThePosition.name.Get()) +
               "\tPelt: " + posnar::JobCodeStr(0, id, true, true) +
               "\tSOC: " + posnar::JobCodeStr(1, id, true, true) +
               "\tTolvane: " + posnar::JobCodeStr(4, id, true, true) + "\r";
    }
    case 2:
        // The four headers are asked for one at a time, and the line ends with column 3. The clamp
        // keeps the index between 0 and 3 for any other column.
        newRow = col >= 3;
        return table_.header[static_cast<std::size_t>(std::clamp(col, 0, 3))];
    default:
        // Row 3 and beyond tell the caller that the header is finished.
        done = true;
        return {};
    }
}

std::string TSalByLevelView::ClipboardGetStr(int col, int row) {
    return col == vcX ? RowLabel(row) : TIndivProfileView::ClipboardGetStr(col, row);
}

std::string TSalByLevelView::ReportVariable(const base::TReportQuery& q) {
    switch (q.number) {
    case 2:
        return engine::PayPeriodName(PayPeriod()) + " Salaries by Level" +
               (InternationalArea() ? " (" + CurrencyName() + ")" : "");
    case 10:
        // Only a loop index above 0 names a row; other queries with this number leave the switch
        // and go to the base class.
        if (q.argument == 0 && q.loopIdx > 0)
            return RowLabel(q.loopIdx);
        break;
    case 12:
        return "L25";
    case 15:
        // The answer differs only at row 3 of the levelled screen, the last level row before the
        // rows for all incumbents.
        return screenVer_ == 1 && q.loopIdx == 3 ? "4" : "1";
    case 104:
        return "N/A";
    case 507:
        return " ";
    case 511:
        return "Individual Position Profile - Salaries by Level";
    case 512:
        // Tells the template whether the three level rows are present.
        return screenVer_ == 1 ? "T" : "F";
    case 513:
        return screenVer_ == 1 ? "1955" : "1655";
    case 514:
        return "2900";
    case 520:
    case 521:
    case 522:
        // The numbers 520 to 522 map to levels 1 to 3, as in 521 - 519 = 2.
        return LevelDescription(q.number - 519);
    case 523: // how non-annual figures were derived (empty for annual ones)
        return AnnualizationBasis();
    default:
        break;
    }
    // Numbers without a case arrive here, as does number 10 when it names no row.
    return TIndivProfileView::ReportVariable(q);
}

} // namespace movra::views::levels
