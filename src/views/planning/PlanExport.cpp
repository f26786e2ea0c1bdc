/*
 * Flattens the tree of departments into one TPlanExport and renders that in four forms. ExportPlan
 * walks the sheet once, turns its Windows-1252 texts into UTF-8 and adds up the totals; the
 * renderers read only the finished struct. CSV and XLSX share the cells built by PlanSheet, while
 * JSON and the text table format the struct themselves. Totals rows hold sums, and their two
 * percentages are worked out again from those sums, never added up from the rows.
 */
#include "views/planning/PlanExport.h"

#include "base/TextEncoding.h"

#include <fmt/format.h>

namespace movra::views::planning {

namespace {

using base::TSheetCell;

std::string U(const std::string& cp1252) {
    return movra::base::Cp1252ToUtf8(cp1252);
}

// Looks at the first character only, so "a=b" stays as it is and "=a" becomes "'=a". Numeric cells
// do not pass through here, so a negative amount keeps its plain minus sign.
std::string Defused(std::string s) {
    if (!s.empty() &&
        (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@' || s[0] == '\t' || s[0] == '\r'))
        s.insert(s.begin(), '\'');
    return s;
}

// Text cells of the sheet are made through this helper; one made directly with TSheetCell::Text
// would miss the leading quote.
TSheetCell T(const std::string& s) {
    return TSheetCell::Text(Defused(s));
}

// A percentage: 55,000 against 50,000 gives 110. A zero base gives 0, so an empty department shows
// 0.0 instead of a division by zero.
double Ratio(double a, double b) {
    return b == 0 ? 0 : 100.0 * a / b;
}

std::string Json(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Where char is signed, a UTF-8 byte would be negative and pass for a control character
        // below 0x20; the cast prevents that.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (u < 0x20)
            out += fmt::format("\\u{:04x}", u);
        else
            out += c;
    }
    return out + "\"";
}

// Appends ten cells to the three the caller has put in the row (path, label, empty title), which
// gives the 13 columns of an employee row. The slots used are v[0] estimate, v[1] midpoint, v[2]
// present, v[4] action and v[5] new salary. The empty cells stand under grade and date.
void TotalsCells(base::TSheetRow& row, const TTotalsArray& t, bool compa, int flagged) {
    const auto& v = t.v;
    row.push_back(TSheetCell::Number(static_cast<double>(v[0]), 0));
    row.push_back(T(""));
    row.push_back(TSheetCell::Number(static_cast<double>(v[1]), 0));
    row.push_back(TSheetCell::Number(static_cast<double>(v[2]), 0));
    // Present salaries against midpoints for the compa ratio, otherwise against estimates.
    row.push_back(TSheetCell::Number(
        Ratio(static_cast<double>(v[2]), static_cast<double>(compa ? v[1] : v[0])), 1));
    row.push_back(TSheetCell::Number(static_cast<double>(v[4]), 0));
    row.push_back(T(""));
    row.push_back(TSheetCell::Number(static_cast<double>(v[5]), 0));
    // Planned action as a percentage of present salary: 2,000 on 50,000 gives 4.0.
    row.push_back(
        TSheetCell::Number(Ratio(static_cast<double>(v[4]), static_cast<double>(v[2])), 1));
    row.push_back(T(flagged ? fmt::format("{} flagged", flagged) : ""));
}

} // namespace

TPlanExport ExportPlan(TSalPlanSheet& sheet) {
    TPlanExport out;
    TSalPlanData& data = sheet.Data();
    out.compaRatio = data.showCompaRatio;
    // Starts at 1 to leave out the "#" column. The position of a heading matters later:
    // PlanTableText picks its headings by index.
    for (int c = 1; c < kPlanColumns; ++c)
        out.header.push_back(c == pcPayGrade ? "Pay Grade" : U(sheet.Heading(c)));
    out.header.push_back("Flag");
    // A std::function because the lambda calls itself. It goes depth first: a department comes
    // before its subdepartments, and those before its next sibling.
    std::function<void(TSPDepartments&, const std::string&)> walk = [&](TSPDepartments& level,
                                                                        const std::string& prefix) {
        for (auto& d : level.Data) {
            TPlanExportDept dept;
            dept.path = prefix + U(d->Name);
            for (auto& r : d->Data) {
                TPlanExportRow row;
                row.department = dept.path;
                row.name = U(r->EmpName);
                row.title = U(r->TolvaneTitle);
                row.grade = U(r->PayGrade);
                row.date = PlanDateText(r->DateOfAction);
                row.estimate = r->ZuSal;
                row.midpoint = r->Midpoint;
                row.present = r->PresentSal;
                row.ratio = r->CompaRatio;
                row.action = r->PlannedAction;
                row.newSal = r->NewSal;
                row.pctInc = r->PctInc;
                row.flag = U(sheet.RecordFlagHint(*r));
                if (!row.flag.empty())
                    ++dept.flagged;
                AddRowValuesToTotals(dept.totals, *r);
                dept.rows.push_back(std::move(row));
            }
            // A department's totals cover its own rows and not those below it, so adding each
            // department once counts no employee twice.
            out.flagged += dept.flagged;
            for (std::size_t i = 0; i < dept.totals.v.size(); ++i)
                out.totals.v[i] += dept.totals.v[i];
            // Copied before the move below, which leaves dept.path unspecified; the recursion
            // still needs it as the prefix.
            const std::string path = dept.path;
            out.departments.push_back(std::move(dept));
            if (d->Subs)
                walk(*d->Subs, path + " / ");
        }
    };
    walk(data.root, "");
    return out;
}

// Cells must keep the order of the header and of TotalsCells, since nothing but position ties the
// three together. A department without employees still gets its totals row.
base::TSheet PlanSheet(const TPlanExport& plan) {
    base::TSheet s;
    base::TSheetRow head;
    for (const auto& h : plan.header)
        head.push_back(T(h));
    s.rows.push_back(head);
    for (const auto& d : plan.departments) {
        for (const auto& r : d.rows) {
            s.rows.push_back(
                {T(r.department), T(r.name), T(r.title), TSheetCell::Number(r.estimate, 0),
                 T(r.grade), TSheetCell::Number(r.midpoint, 0), TSheetCell::Number(r.present, 0),
                 TSheetCell::Number(r.ratio, 1), TSheetCell::Number(r.action, 0), T(r.date),
                 TSheetCell::Number(r.newSal, 0), TSheetCell::Number(r.pctInc, 1), T(r.flag)});
        }
        base::TSheetRow tot{T(d.path), T("Totals"), T("")};
        TotalsCells(tot, d.totals, plan.compaRatio, d.flagged);
        s.rows.push_back(tot);
    }
    base::TSheetRow all{T(""), T("Totals, All Departments"), T("")};
    TotalsCells(all, plan.totals, plan.compaRatio, plan.flagged);
    s.rows.push_back(all);
    return s;
}

std::string PlanCsv(const TPlanExport& plan) {
    return base::SheetCsv(PlanSheet(plan));
}

std::string PlanXlsx(const TPlanExport& plan) {
    return base::SheetXlsx(PlanSheet(plan), kPlanXlsxSheetName);
}

// Texts go out without the spreadsheet quote, as JSON is no formula context. Doubled braces in the
// format strings print as single ones.
std::string PlanJson(const TPlanExport& plan) {
    auto totals = [&plan](const TTotalsArray& t, int flagged) {
        const auto& v = t.v;
        return fmt::format(
            "{{\"estimate\": {}, \"midpoint\": {}, \"present\": {}, \"ratio\": {:.1f}, "
            "\"action\": {}, \"new\": {}, \"pctInc\": {:.1f}, \"flagged\": {}}}",
            v[0], v[1], v[2],
            Ratio(static_cast<double>(v[2]), static_cast<double>(plan.compaRatio ? v[1] : v[0])),
            v[4], v[5], Ratio(static_cast<double>(v[4]), static_cast<double>(v[2])), flagged);
    };
    std::string out = fmt::format("{{\n  \"ratio\": {},\n  \"departments\": [",
                                  Json(plan.compaRatio ? "Compa Ratio" : "Market Index"));
    for (std::size_t i = 0; i < plan.departments.size(); ++i) {
        const auto& d = plan.departments[i];
        // The comma goes before each element except the first, so none trails after the last.
        out += fmt::format("{}\n    {{\"department\": {}, \"employees\": [", i ? "," : "",
                           Json(d.path));
        for (std::size_t k = 0; k < d.rows.size(); ++k) {
            const auto& r = d.rows[k];
            out += fmt::format(
                "{}\n      {{\"name\": {}, \"title\": {}, \"estimate\": {:.0f}, \"grade\": {}, "
                "\"midpoint\": {:.0f}, \"present\": {:.0f}, \"ratio\": {:.1f}, \"action\": "
                "{:.0f}, \"date\": {}, \"new\": {:.0f}, \"pctInc\": {:.1f}, \"flag\": {}}}",
                k ? "," : "", Json(r.name), Json(r.title), r.estimate, Json(r.grade), r.midpoint,
                r.present, r.ratio, r.action, Json(r.date), r.newSal, r.pctInc, Json(r.flag));
        }
        // With no employees the bracket closes at once, giving "[]".
        out += fmt::format("{}], \"totals\": {}}}", d.rows.empty() ? "" : "\n    ",
                           totals(d.totals, d.flagged));
    }
    out += fmt::format("\n  ],\n  \"totals\": {}\n}}\n", totals(plan.totals, plan.flagged));
    return out;
}

// Widths are minimums: a longer name is not cut but pushes the rest of its line to the right.
std::string PlanTableText(const TPlanExport& plan) {
    std::string out;
    auto line = [&out](const std::string& name, const std::string& title, const std::string& est,
                       const std::string& grade, const std::string& mid, const std::string& pres,
                       const std::string& ratio, const std::string& act, const std::string& date,
                       const std::string& nw, const std::string& pct, const std::string& flag) {
        out += fmt::format("{:<24} {:<32} {:>10} {:>5} {:>10} {:>10} {:>6} {:>9} {:>10} {:>10} "
                           "{:>7}  {}\n",
                           name, title, est, grade, mid, pres, ratio, act, date, nw, pct, flag);
    };
    auto num = [](double v, int d) { return PlanNumber(v, d); };
    const auto& h = plan.header;
    for (const auto& d : plan.departments) {
        out += d.path + "\n";
        // Headings 1, 2 and 5 are name, title and midpoint; the others are short forms that fit
        // their columns. Department, heading 0, is printed on its own line above.
        line(h[1], h[2], "Estimate", "Grade", h[5], "Present", plan.compaRatio ? "Compa" : "Index",
             "Action", "Date", "New", "Pct", "Flag");
        // A zero estimate reads "N/A" in this form only; the sheet and the JSON write 0.
        for (const auto& r : d.rows)
            line(r.name, r.title, r.estimate == 0 ? "N/A" : num(r.estimate, 0), r.grade,
                 num(r.midpoint, 0), num(r.present, 0), num(r.ratio, 1), num(r.action, 0), r.date,
                 num(r.newSal, 0), num(r.pctInc, 1) + " %", r.flag);
        const auto& v = d.totals.v;
        line("Totals", "", num(static_cast<double>(v[0]), 0), "", num(static_cast<double>(v[1]), 0),
             num(static_cast<double>(v[2]), 0),
             num(Ratio(static_cast<double>(v[2]),
                       static_cast<double>(plan.compaRatio ? v[1] : v[0])),
                 1),
             num(static_cast<double>(v[4]), 0), "", num(static_cast<double>(v[5]), 0),
             num(Ratio(static_cast<double>(v[4]), static_cast<double>(v[2])), 1) + " %",
             d.flagged ? fmt::format("{} flagged", d.flagged) : "");
        out += "\n";
    }
    // The grand total follows the last department's blank line, in the same columns but without
    // headings of its own.
    const auto& v = plan.totals.v;
    line("Totals, All Departments", "", num(static_cast<double>(v[0]), 0), "",
         num(static_cast<double>(v[1]), 0), num(static_cast<double>(v[2]), 0),
         num(Ratio(static_cast<double>(v[2]), static_cast<double>(plan.compaRatio ? v[1] : v[0])),
             1),
         num(static_cast<double>(v[4]), 0), "", num(static_cast<double>(v[5]), 0),
         num(Ratio(static_cast<double>(v[4]), static_cast<double>(v[2])), 1) + " %",
         plan.flagged ? fmt::format("{} flagged", plan.flagged) : "");
    return out;
}

} // namespace movra::views::planning
