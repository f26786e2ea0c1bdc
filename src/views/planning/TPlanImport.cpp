// File › "Import" of the salary planning sheet: employees from a CSV file into the selected
// department, the columns found by their headings.
#include "base/AskDialogs.h"
#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "platform/AsciiText.h"
#include "views/planning/TSalPlanSheet.h"

#include <fmt/format.h>

namespace movra::views::planning {

namespace {

// Longer lines are no rows of employees; more fields than this are not looked at.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
constexpr int kMaxFields = 256;
constexpr std::int64_t kMaxFileBytes = 256 * 1024 * 1024;

constexpr const char* kNoHeader =
    "The CSV file selected does not contain valid header information.\r\rPlease label the "
    "relevant columns in the CSV file with these labels: EMPLOYEE, POSITION, SALARY, ACTION, "
    "DATE, NEW.\rEither an EMPLOYEE or JOB is required, all other entries are optional.\r\rYou "
    "may use NAME instead of EMPLOYEE, JOB or TITLE instead of POSITION, INCOME instead of "
    "SALARY, and INCREASE instead of ACTION (there are no alternates for DATE and NEW).\r\rThe "
    "first row of text in the CSV file must be the row with one or more of these labels.";

// A row's text as the records hold it (Windows-1252): UTF-8 rows converted, others taken as
// they are; control characters (a cell's line breaks and tabs, NUL) become blanks, so that no
// cell carries them into the grid or a later export.
std::string RowText(std::string_view line) {
    // Text that does not convert is taken byte for byte, so one odd row does not stop the import.
    std::string s = movra::base::Utf8ToCp1252Exact(line).value_or(std::string(line));
    // The cast matters where char is signed: a Windows-1252 letter such as 0xE9 would be negative
    // there, pass for a control character and turn into a blank.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    return movra::base::TrimBlanks(s);
}

// Cuts the text at CR, LF or CR LF. Blank lines stay in the result as empty views, since the row
// numbers in the messages count them; a break at the very end adds no line. The views point into
// `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
        if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n')
            ++at;
    }
    return out;
}

// The loop ends at the field reported missing, not at an empty one, so a blank cell keeps its
// place and the cells after it stay under their headings.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    for (int n = 1; n <= kMaxFields; ++n) {
        bool missing = false;
        std::string f = movra::base::GetField(line, n, ',', true, true, &missing);
        if (missing)
            break;
        out.push_back(std::move(f));
    }
    return out;
}

// Indexes into a row's fields, counted from 0; -1 means that no heading claimed the column.
struct TColumns {
    int name = -1, title = -1, salary = -1, grade = -1, action = -1, date = -1, newSal = -1;
};

// Headings match by the words they contain and must already be in capitals. Except for the title,
// the first match wins: EMPLOYEE, SALARY, NEW SALARY gives name 0, salary 1 and newSal 2, because
// salary is taken when the third heading comes.
TColumns FindColumns(const std::vector<std::string>& header) {
    TColumns c;
    auto has = [](const std::string& f, const char* w) { return f.find(w) != std::string::npos; };
    for (int i = 0; i < static_cast<int>(header.size()); ++i) {
        const std::string& f = header[static_cast<std::size_t>(i)];
        if (c.name < 0 && (has(f, "NAME") || has(f, "EMPLOYEE")))
            c.name = i;
        if (has(f, "POSITION"))
            c.title = i; // the last such field
        if (c.salary < 0 && (has(f, "SALARY") || has(f, "INCOME")))
            c.salary = i;
        if (c.grade < 0 && has(f, "GRADE"))
            c.grade = i;
        if (c.action < 0 && (has(f, "INCREASE") || has(f, "ACTION")))
            c.action = i;
        if (c.date < 0 && has(f, "DATE"))
            c.date = i;
        if (c.newSal < 0 && has(f, "NEW"))
            c.newSal = i;
    }
    // JOB and TITLE count just when no heading contains POSITION, and here the first one wins.
    if (c.title < 0)
        for (int i = 0; i < static_cast<int>(header.size()); ++i)
            if (has(header[static_cast<std::size_t>(i)], "JOB") ||
                has(header[static_cast<std::size_t>(i)], "TITLE")) {
                c.title = i;
                break;
            }
    return c;
}

} // namespace

// Gathers the user's choices and the file's bytes, then leaves the rest to ImportText. A
// department must be selected, as it is dereferenced at once. The exits before ImportText return
// false with the sheet's data untouched.
bool TSalPlanSheet::Import() {
    if (!messages_.Confirm("Data will be imported into the currently selected department: " +
                           data_.selected->Name + ".  Continue?"))
        return false;
    const auto file = seams_.chooseImportFile ? seams_.chooseImportFile() : std::nullopt;
    if (!file)
        return false;
    bool overwrite = false;
    if (!data_.selected->Data.empty()) {
        // Yes carries the caption Overwrite and No the caption Append, so mrNo is a choice here
        // and not a refusal; other answers end the import.
        const auto answer = movra::base::AskWithCaptions(
            messages_, "Overwrite or Append To Data In Table",
            "Data in table already exists.  Overwrite or append imported data?",
            platform::TMsgDlgType::mtConfirmation, {"Overwrite", "Append"}, platform::mrYes,
            platform::mbYes | platform::mbNo | platform::mbCancel);
        if (answer != platform::mrYes && answer != platform::mrNo)
            return false;
        overwrite = answer == platform::mrYes;
    }
    std::string bytes;
    try {
        movra::base::TMyFileStream in(*file, movra::base::TFileMode::fmOpenRead);
        // The size is tested before the buffer is made, so an oversized file costs no memory.
        if (in.Size() > kMaxFileBytes)
            throw movra::base::EMyException("too large");
        bytes.resize(static_cast<std::size_t>(in.Size()));
        in.ReadBuffer(bytes.data(), bytes.size());
    } catch (const std::exception&) {
        messages_.Information("Please close your file and try again.");
        return false;
    }
    return ImportText(bytes, overwrite, *file);
}

// Turns the file's bytes into records without touching the sheet, so the caller can still refuse
// the result. No more than `room` records come back; rows dropped for their length or content go
// to `skipped`. `match` may be an empty function, and then no title is filled in.
TPlanCsv ReadPlanCsv(std::string_view bytes, int room, double planDate, const TPayGrades& grades,
                     const std::function<std::optional<std::string>(const std::string&)>& match) {
    TPlanCsv out;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const auto lines = SplitLines(bytes);
    std::size_t at = 0;
    std::string headerLine;
    // The first line with text is the heading row; blank and overlong lines before it are passed
    // over. `at` ends one past it, on the first data row. Without such a line headerLine stays
    // empty and no column is found.
    while (at < lines.size() && headerLine.empty()) {
        if (lines[at].size() <= kMaxLineBytes)
            headerLine = RowText(lines[at]);
        ++at;
    }
    const TColumns c = FindColumns(Fields(platform::AsciiUpperCopy(headerLine)));
    if (c.name < 0 && c.title < 0)
        return out;
    out.headerOk = true;
    out.linesRead = static_cast<int>(at);
    for (; at < lines.size(); ++at) {
        if (static_cast<int>(out.records.size()) >= room) {
            // Lines left that hold anything are beyond the capacity.
            for (std::size_t k = at; k < lines.size() && !out.full; ++k)
                out.full = !movra::base::TrimBlanks(lines[k]).empty();
            break;
        }
        ++out.linesRead;
        if (lines[at].size() > kMaxLineBytes) {
            out.skipped.push_back(
                fmt::format("Row {}: longer than {} characters", at + 1, kMaxLineBytes));
            continue;
        }
        const std::string line = RowText(lines[at]);
        if (line.empty())
            continue;
        const auto f = Fields(line);
        // A column may be absent (-1) and a row may be shorter than the heading row; both read as
        // empty text.
        auto field = [&f](int i) {
            return i >= 0 && i < static_cast<int>(f.size()) ? f[static_cast<std::size_t>(i)]
                                                            : std::string();
        };
        TSPDeptRec rec = BlankSPDeptRec(planDate);
        rec.EmpName = field(c.name).substr(0, 50);
        // A title that finds no match is not stored: a row with a name is then kept without its
        // title, and one without a name is skipped below.
        if (const std::string t = field(c.title); !t.empty() && match)
            if (const auto found = match(t))
                rec.TolvaneTitle = found->substr(0, 70);
        rec.PresentSal = GradeNumber(field(c.salary));
        if (c.grade >= 0) {
            rec.PayGrade = field(c.grade).substr(0, 2);
            // A grade above kGradeCount takes the midpoint of the last grade; a number below 1
            // gives a midpoint of 0.
            const int g = GradeNumber(rec.PayGrade);
            rec.Midpoint = g >= 1 ? grades.Midpoint(std::min(g, kGradeCount)) : 0;
        }
        if (c.action >= 0) {
            // Present salary 50000 with an action of 2500 gives a new salary of 52500. The sum is
            // made in 64 bits and clamped, since two 32-bit amounts can overflow.
            rec.PlannedAction = GradeNumber(field(c.action));
            rec.NewSal = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                std::int64_t{rec.PlannedAction} + rec.PresentSal, INT32_MIN, INT32_MAX));
        }
        // A date that does not parse leaves the one BlankSPDeptRec put in.
        if (c.date >= 0)
            if (const auto d = ParsePlanDate(field(c.date)))
                rec.DateOfAction = *d;
        // Must follow the ACTION step, whose result it tests: a planned action other than 0 wins
        // over NEW. Otherwise the sum runs backwards, and new 52500 less present 50000 gives an
        // action of 2500.
        if (c.newSal >= 0 && rec.PlannedAction == 0) {
            rec.NewSal = GradeNumber(field(c.newSal));
            rec.PlannedAction = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                std::int64_t{rec.NewSal} - rec.PresentSal, INT32_MIN, INT32_MAX));
        }
        if (rec.EmpName.empty() && rec.TolvaneTitle.empty()) {
            out.skipped.push_back(line);
            continue;
        }
        out.records.push_back(std::move(rec));
    }
    if (out.full)
        out.skipped.push_back(
            fmt::format("All data rows beyond row {} of the CSV file.", out.linesRead));
    return out;
}

// The text is read in full before the sheet changes, so missing headings leave the department as
// it was, even with `overwrite`.
bool TSalPlanSheet::ImportText(std::string_view bytes, bool overwrite,
                               const std::string& fileName) {
    TSPDept& dept = *data_.selected;
    // Records about to be overwritten count as free places: 100 places left and 40 records in this
    // department make room for 140.
    const int room =
        kMaxPlanRecords - CountAll() + (overwrite ? static_cast<int>(dept.Data.size()) : 0);
    TPlanCsv read = ReadPlanCsv(bytes, room, PlanDate(), data_.grades,
                                [this](const std::string& t) { return pricer_.MatchTitle(t); });
    if (!read.headerOk) {
        messages_.Information(kNoHeader);
        return false;
    }
    if (overwrite) {
        data_.table.DataRows.clear();
        dept.Data.clear();
    }
    // Moving the records out leaves the vector's length as it was, so the empty() test below still
    // tells whether any were read.
    for (auto& r : read.records)
        dept.Data.push_back(std::make_unique<TSPDeptRec>(std::move(r)));
    if (read.full)
        messages_.Information("Maximum number of data rows, 9,999, has been exceeded.");
    const bool imported = !read.records.empty();
    if (imported) {
        Modified();
        if (!read.skipped.empty() &&
            messages_.Confirm("Some data rows in the CSV file were skipped do to incomplete or "
                              "unidentifiable data.  Would you like to view these rows?") &&
            seams_.showSkipped)
            seams_.showSkipped(read.skipped, fileName);
    } else {
        messages_.Information(
            "The CSV file selected does not contain any employees or recognizable jobs.");
    }
    // Needed even when nothing was imported, because an overwrite has removed the old records by
    // then.
    UpdateTable();
    CalcAllSals();
    return imported;
}

} // namespace movra::views::planning
