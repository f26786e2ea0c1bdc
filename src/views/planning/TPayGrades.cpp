/*
 * Keeps a list of pay grade tables, lets one be edited through a working copy, and reads and
 * writes them as text. Index 0 of GradesList is the computed default table; loading, importing and
 * New append behind it, and saving writes from index 1 on. CurrentIdx selects a table, but while
 * Editing is set Current() answers with EditGrades, so edits show before StoreEdits puts them in
 * the list. The file reader is strict and reports the first bad line, whereas the import skips or
 * zeroes what it cannot read.
 */
#include "views/planning/TPayGrades.h"

#include "base/FileUtils.h"
#include "base/NumberFormat.h"
#include "base/TMyFileStream.h"
#include "base/TextHelpers.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <system_error>

namespace movra::views::planning {

namespace fs = std::filesystem;

namespace {

// A text file of grade tables larger than this is no such file.
constexpr std::int64_t kMaxFileBytes = 64 * 1024 * 1024;

std::string Trim(std::string_view s) {
    return movra::base::TrimBlanks(s);
}

// The lines of `text`, split at LF with a CR before it dropped.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into `text`, which must outlive them. A line feed at the very end adds no
    // empty last line, but empty lines in between are kept, since the reader needs them as block
    // ends.
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

// A field of the file: digits, "-" and "." (with blanks and quotes around them) read as a
// whole number; nullopt when anything else is there or it does not fit.
std::optional<std::int32_t> StrictNumber(std::string_view field) {
    // Requires at least one digit, so an empty field or a lone "-" is refused instead of read as
    // 0.
    bool digit = false;
    for (char c : field) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '-' && c != '.' && c != ' ' && c != '"' && c != '\t')
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    const double v = movra::base::ParseNumber(field);
    const double r = movra::base::RoundHalfEven(v);
    // Tested before the cast, as converting a double outside the range of int32 is undefined. The
    // negated form turns away a NaN too.
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    if (v == 0 && field.find_first_of("123456789") != std::string_view::npos)
        return std::nullopt; // "1-2", "1.2.3": digits that do not read as one number
    return static_cast<std::int32_t>(r);
}

// Fields count from 1. Callers that must notice a line with too few fields pass `missing`.
std::string Field(std::string_view line, int n, bool* missing = nullptr) {
    return movra::base::GetField(line, n, ',', true, true, missing);
}

// Throws on failure, so callers keep it inside a try block. The size is checked before the buffer
// is allocated.
std::vector<char> ReadBytes(const fs::path& file) {
    movra::base::TMyFileStream in(file.string(), movra::base::TFileMode::fmOpenRead);
    const std::int64_t size = in.Size();
    if (size > kMaxFileBytes)
        throw movra::base::EMyException(
            fmt::format("{} is too large for a grade table file.", file.filename().string()));
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

// ---- TGrades ----------------------------------------------------------------------------

void TGrades::SetDefault() {
    // `a` is carried on unrounded, so rounding errors do not build up from grade to grade, while
    // the maximum comes from the rounded midpoint. Grade 1 is 13,624 / 16,349 / 19,619; for grade
    // 2, a = 14,305.2 gives 14,305 / 17,166 / 20,599.
    double a = 13624;
    for (int g = 1; g <= kGradeCount; ++g) {
        const double mid = movra::base::RoundHalfEven(a * 1.2);
        SetValue(g, gvMinimum, static_cast<std::int32_t>(movra::base::RoundHalfEven(a)));
        SetValue(g, gvMidpoint, static_cast<std::int32_t>(mid));
        SetValue(g, gvMaximum, static_cast<std::int32_t>(movra::base::RoundHalfEven(mid * 1.2)));
        a *= 1.05;
    }
}

void TGrades::InsertRow(int g) {
    if (g < 1 || g >= kGradeCount)
        return;
    // Runs from the bottom up so that each grade is copied before it is overwritten; from the top
    // down, grade g would spread over all the rows below it.
    for (int k = kGradeCount; k > g; --k)
        for (int v = 0; v < 3; ++v)
            SetValue(k, TGradeValue(v), Value(k - 1, TGradeValue(v)));
    for (int v = 0; v < 3; ++v)
        SetValue(g, TGradeValue(v), 0);
}

void TGrades::DeleteRow(int g) {
    if (g < 1 || g > kGradeCount)
        return;
    // Runs upward in number, the reverse of InsertRow, for the same reason. For g = 99 the loop
    // does nothing and only the clearing below takes effect.
    for (int k = g; k < kGradeCount; ++k)
        for (int v = 0; v < 3; ++v)
            SetValue(k, TGradeValue(v), Value(k + 1, TGradeValue(v)));
    for (int v = 0; v < 3; ++v)
        SetValue(kGradeCount, TGradeValue(v), 0);
}

// Changes nothing despite its name. One non-zero value is enough, even if it is only a maximum.
int TGrades::SetFirstRowWithData() const {
    for (int g = 1; g <= kGradeCount; ++g)
        for (int v = 0; v < 3; ++v)
            if (Value(g, TGradeValue(v)) != 0)
                return g;
    return 1;
}

// Grade 2's midpoint is at 3 * 1 + 1 = 4. The range check lets callers pass any grade number
// without checking it first.
std::int32_t TGrades::Value(int g, TGradeValue v) const {
    if (g < 1 || g > kGradeCount)
        return 0;
    return Table[static_cast<std::size_t>(3 * (g - 1) + v)];
}

void TGrades::SetValue(int g, TGradeValue v, std::int32_t value) {
    if (g >= 1 && g <= kGradeCount)
        Table[static_cast<std::size_t>(3 * (g - 1) + v)] = value;
}

// ---- the file's text --------------------------------------------------------------------

std::int32_t GradeNumber(std::string_view text) {
    // The lenient counterpart of StrictNumber: what does not fit becomes 0, which Import takes as
    // "no grade" in the grade field.
    const double r = movra::base::RoundHalfEven(movra::base::ParseNumber(text));
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(r);
}

// `table` holds the state: null means the next non-empty line is a title, otherwise it is a grade
// line of that table. It points into out.tables, so a push_back there would invalidate it; the
// only one happens while it is null, and it is set again right after.
TPayGradesRead ReadPayGradesText(std::string_view text) {
    TPayGradesRead out;
    const auto lines = Lines(text);
    TGradeEntry* table = nullptr;
    int grade = 0;
    // Returns a copy of `out` with the tables read so far, including the unfinished one.
    auto fail = [&out](int line, std::string what) {
        out.errorLine = line;
        out.error = std::move(what);
        return out;
    };
    auto blockShort = [&]() { return table && grade < kGradeCount; };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string line = Trim(lines[i]);
        // An empty line ends a block, so one after grade 40 is an error at that line. Further
        // empty lines between blocks do no harm.
        if (line.empty()) {
            if (blockShort())
                return fail(lineNo, fmt::format("the table \"{}\" ends after {} of its {} grades",
                                                table->title, grade, kGradeCount));
            table = nullptr;
            continue;
        }
        if (!table) {
            if (line == kDefaultGradesTitle ||
                std::any_of(out.tables.begin(), out.tables.end(),
                            [&line](const TGradeEntry& e) { return e.title == line; }))
                return fail(lineNo, fmt::format("a second table titled \"{}\"", line));
            out.tables.push_back({line, {}});
            table = &out.tables.back();
            grade = 0;
            continue;
        }
        // Also catches a missing empty line between two blocks, because the next title then
        // arrives as the 100th grade line.
        if (grade == kGradeCount)
            return fail(lineNo, fmt::format("the table \"{}\" has more than {} grades",
                                            table->title, kGradeCount));
        ++grade;
        for (int v = 0; v < 3; ++v) {
            bool missing = false;
            const std::string f = Field(line, v + 1, &missing);
            if (missing)
                return fail(lineNo, fmt::format("grade {} of \"{}\" has fewer than three values",
                                                grade, table->title));
            const auto n = StrictNumber(f);
            if (!n)
                return fail(lineNo, fmt::format("grade {} of \"{}\": \"{}\" is not a whole number",
                                                grade, table->title, f));
            // Stored field by field: "100,x,300" keeps the minimum 100 before the "x" stops the
            // reading.
            table->grades.SetValue(grade, TGradeValue(v), *n);
        }
    }
    // The last block may end with the text instead of an empty line, but it still needs all its
    // grades.
    if (blockShort())
        return fail(static_cast<int>(lines.size()),
                    fmt::format("the table \"{}\" ends after {} of its {} grades", table->title,
                                grade, kGradeCount));
    return out;
}

// The mirror of ReadPayGradesText. The empty line after each block is what makes the reader take
// the next line as a title. No tables give an empty text, which reads back as no tables.
std::string PayGradesText(const std::vector<TGradeEntry>& tables) {
    std::string out;
    for (const auto& t : tables) {
        out += t.title + "\r\n";
        for (int g = 1; g <= kGradeCount; ++g)
            out += fmt::format("{},{},{}\r\n", t.grades.Value(g, gvMinimum),
                               t.grades.Value(g, gvMidpoint), t.grades.Value(g, gvMaximum));
        out += "\r\n";
    }
    return out;
}

// ---- TPayGrades -------------------------------------------------------------------------

TPayGrades::TPayGrades() {
    TGrades def;
    def.SetDefault();
    GradesList.push_back({kDefaultGradesTitle, def});
}

// The reference may point into GradesList, so do not hold it across a call that adds or removes a
// table.
TGrades& TPayGrades::Current() {
    return Editing ? EditGrades : GradesList[static_cast<std::size_t>(CurrentIdx)].grades;
}

const TGrades& TPayGrades::Current() const {
    return Editing ? EditGrades : GradesList[static_cast<std::size_t>(CurrentIdx)].grades;
}

const std::string& TPayGrades::CurrentTitle() const {
    return GradesList[static_cast<std::size_t>(CurrentIdx)].title;
}

std::int32_t TPayGrades::Midpoint(int g) const {
    return Current().Midpoint(g);
}

// Does not check the title and leaves EditGrades alone; StoreEdits relies on the latter when it
// turns edits of the default table into a new one.
void TPayGrades::New(const std::string& title) {
    GradesList.push_back({title, {}});
    CurrentIdx = static_cast<int>(GradesList.size()) - 1;
}

std::optional<int> TPayGrades::IndexOf(const std::string& title) const {
    for (std::size_t i = 0; i < GradesList.size(); ++i)
        if (GradesList[i].title == title)
            return static_cast<int>(i);
    return std::nullopt;
}

bool TPayGrades::TitleExists(const std::string& title) const {
    return IndexOf(title).has_value();
}

void TPayGrades::SetCurrentIdx(const std::string& title) {
    if (const auto i = IndexOf(title))
        CurrentIdx = *i;
}

// Called again while Editing, it copies EditGrades onto itself, so edits in progress survive.
void TPayGrades::SetEditGrades() {
    EditGrades = Current();
    Editing = true;
}

bool TPayGrades::StoreEdits(const std::string& title, platform::TMessages& messages) {
    if (CurrentIdx == 0 && !title.empty() && title != kDefaultGradesTitle && !TitleExists(title))
        New(title); // the edits go into a new table; the default table stays as it is
    // Looked up after New, so a table just added is found at CurrentIdx and does not count as a
    // clash with another one.
    const auto other = IndexOf(title);
    if (title.empty()) {
        messages.Information("Blank titles are not allowed.");
        return false;
    }
    if (title == kDefaultGradesTitle) {
        messages.Information(
            "Default Grades table cannot be modified.  Please rename it to something else.");
        return false;
    }
    // A table may be saved under its own title, and an unused title renames it in place. Each
    // refusal returns with Editing still set, so the user can try another title without losing the
    // edits.
    if (other && *other != CurrentIdx) {
        messages.Information("Pay grade title already exists.  Please try a different name.");
        return false;
    }
    // CurrentIdx cannot be 0 here: from the default table, a title either led to New or was
    // refused above. The reference is taken after New because growing the list could invalidate
    // it.
    auto& entry = GradesList[static_cast<std::size_t>(CurrentIdx)];
    entry.title = title;
    Editing = false;
    entry.grades = EditGrades;
    return true;
}

void TPayGrades::DeleteCurrent() {
    if (CurrentIdx <= 0 || CurrentIdx >= static_cast<int>(GradesList.size()))
        return;
    GradesList.erase(GradesList.begin() + CurrentIdx);
    // With four tables, deleting index 3 makes 2 current, while deleting 1 leaves 1, now the
    // following table. The default table remains, so the index stays valid.
    if (CurrentIdx >= static_cast<int>(GradesList.size()))
        CurrentIdx = static_cast<int>(GradesList.size()) - 1;
}

// Positions here differ from those in GradesList; go back by title, through SetCurrentIdx. Titles
// that differ only in case keep their list order.
std::vector<std::string> TPayGrades::SortedTitles() const {
    std::vector<std::string> out;
    for (const auto& e : GradesList)
        out.push_back(e.title);
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return platform::AsciiUpperCopy(a) < platform::AsciiUpperCopy(b);
    });
    return out;
}

bool TPayGrades::Import(const fs::path& file, platform::TMessages& messages) {
    std::vector<char> bytes;
    try {
        bytes = ReadBytes(file);
    } catch (const std::exception&) {
        messages.Information("Error importing file.");
        return false;
    }
    const auto lines = Lines(std::string_view(bytes.data(), bytes.size()));
    if (lines.empty()) {
        messages.Information("Error importing file.");
        return false;
    }
    // The second field of the first line is the title.
    const std::string title = Trim(Field(lines[0], 2));
    // A table without a title could not be stored: the file's blocks begin with their title.
    if (title.empty() || title == kDefaultGradesTitle || TitleExists(title)) {
        messages.Information(title.empty() ? "Error importing file."
                                           : "The grade table title in this file already exists.");
        return false;
    }
    // Filled apart from the list and appended at the end, so the refusals above leave the tables
    // and CurrentIdx untouched.
    TGradeEntry entry{title, {}};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Field 2 is the grade and fields 3 to 5 its values: "x,12,30000,36000,43200" sets grade
        // 12. Lines without a grade from 1 to 99, such as headings, are skipped; grades not listed
        // stay 0, and the last line for a grade wins.
        const int g = GradeNumber(Field(lines[i], 2));
        if (g < 1 || g > kGradeCount)
            continue;
        for (int v = 0; v < 3; ++v)
            entry.grades.SetValue(g, TGradeValue(v), GradeNumber(Field(lines[i], v + 3)));
    }
    GradesList.push_back(std::move(entry));
    CurrentIdx = static_cast<int>(GradesList.size()) - 1;
    return true;
}

// A folder without the file counts as success. Tables are appended without clearing the list, so a
// second load into the same object would list them twice.
bool TPayGrades::LoadFromFile(const fs::path& folder, platform::TMessages& messages) {
    const fs::path file = folder / kPayGradesFileName;
    std::error_code ec;
    bool ok = true;
    if (fs::is_regular_file(file, ec)) {
        std::string why;
        try {
            const auto bytes = ReadBytes(file);
            TPayGradesRead read = ReadPayGradesText(std::string_view(bytes.data(), bytes.size()));
            // Done before the error is looked at, so the tables read ahead of a damaged line are
            // kept.
            for (auto& t : read.tables)
                GradesList.push_back(std::move(t));
            if (read.errorLine > 0)
                why = fmt::format("Line {}: {}.", read.errorLine, read.error);
        } catch (const std::exception& e) {
            why = e.what();
        }
        // `why` is filled by a damaged line as well as by an exception, so both lead to the same
        // copy and message. The message mentions the copy only if it was made.
        if (!why.empty()) {
            ok = false;
            std::string kept;
            std::string name = kPayGradesDamagedName;
            movra::base::UniqueFileName(name, folder.string() + "/");
            if (movra::base::CopyFileStream(file.string(), (folder / name).string()))
                kept = "\rThe file as it was is kept as " + name + ".";
            messages.Error("Error loading ZuPayGrades.dat\r" + why + kept);
        }
    }
    CurrentIdx = 0;
    Editing = false;
    return ok;
}

bool TPayGrades::SaveToFile(const fs::path& folder, platform::TMessages& messages) {
    const fs::path file = folder / kPayGradesFileName;
    try {
        std::error_code ec;
        // Leaves out index 0, the default table, whose title the reader would refuse.
        const std::vector<TGradeEntry> user(GradesList.begin() + 1, GradesList.end());
        const std::string text = PayGradesText(user);
        // Every save of a profile saves the tables; a file that already holds them is left as
        // it is, so that the ".bak" copy keeps the version before the last change.
        if (fs::is_regular_file(file, ec)) {
            // On equal text it returns before any copying, so neither the ".bak" nor the backup
            // copy is touched.
            const auto old = ReadBytes(file);
            if (std::string_view(old.data(), old.size()) == text)
                return true;
        }
        if (fs::exists(file, ec)) {
            // A copy, not a move: the old file stays in place until the new one replaces it.
            if (!movra::base::CopyFileStream(file.string(),
                                             (folder / kPayGradesBackupName).string()))
                throw movra::base::EMyException("Cannot create backup file.");
        }
        // Reached only once the old file, if any, has been copied; a failed copy throws first and
        // leaves that file in place.
        movra::base::SaveFileAtomic(file.string(), text);
    } catch (const std::exception& e) {
        messages.Error(std::string("Error saving ZuPayGrades.dat\r") + e.what());
        return false;
    }
    (void)movra::base::BackupCopy(file.string());
    // The new file is in place by now, so a failed backup copy does not turn the save into a
    // failure.
    return true;
}

} // namespace movra::views::planning
