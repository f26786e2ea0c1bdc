#pragma once
// Pay grade tables: named structures of grades 1 to 99, each with a minimum, a midpoint and a
// maximum annual salary (whole currency units). "Default Grades" is computed by a fixed rule,
// is always the first table and is never stored; the user's tables live in the text file
// ZuPayGrades.dat of the user folder (layout: docs/formats/pay-grades.md), shared by every
// organization profile. One table is the current one; its midpoints are what the salary
// planning sheet shows.
//
// Titles are Windows-1252 bytes, as the file holds them. Single-threaded.

#include "platform/TMessages.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::views::planning {

inline constexpr int kGradeCount = 99;
inline constexpr const char* kDefaultGradesTitle = "Default Grades";
inline constexpr const char* kPayGradesFileName = "ZuPayGrades.dat";
inline constexpr const char* kPayGradesBackupName = "ZuPayGrades.dat.bak";
// Where a file that could not be read is kept, so that the next save does not replace the
// tables it could not read.
inline constexpr const char* kPayGradesDamagedName = "ZuPayGrades.dat.damaged";

// Grade g (1..99) at 3(g - 1): minimum, midpoint, maximum.
using TGradeTable = std::array<std::int32_t, 3 * kGradeCount>;

enum TGradeValue : int { gvMinimum = 0, gvMidpoint = 1, gvMaximum = 2 };

struct TGrades {
    TGradeTable Table{};

    // The rule of "Default Grades": a := 13,624; per grade minimum := Round(a), midpoint :=
    // Round(a × 1.2), maximum := Round(midpoint × 1.2); then a := a × 1.05 (half to even).
    void SetDefault();
    // Grades g..98 move one down (99 is lost) and g becomes 0 / 0 / 0; nothing for g = 99 or
    // a grade outside 1..99.
    void InsertRow(int g);
    // Grades g+1..99 move one up and 99 becomes 0 / 0 / 0; nothing outside 1..99.
    void DeleteRow(int g);
    // The first grade with any value other than 0; 1 when there is none.
    int SetFirstRowWithData() const;

    // A value of grade g; 0 outside 1..99.
    std::int32_t Value(int g, TGradeValue v) const;
    void SetValue(int g, TGradeValue v, std::int32_t value);
    std::int32_t Midpoint(int g) const { return Value(g, gvMidpoint); }
    friend bool operator==(const TGrades&, const TGrades&) = default;
};

struct TGradeEntry {
    std::string title;
    TGrades grades;
};

// What reading ZuPayGrades.dat gave: the tables in file order, and when the text is damaged,
// the 1-based line and what is wrong there. The tables read before the damage are kept (a
// table whose block is cut short keeps the grades read).
struct TPayGradesRead {
    std::vector<TGradeEntry> tables;
    int errorLine = 0; // 0: read to the end
    std::string error;
};

// The file's text as a list of tables. A block is a title line, then 99 grade lines of three
// comma-separated whole numbers, then an empty line (or the end). Damage: fewer than 99 grade
// lines in a block, a 100th grade line, a line without three fields, a field holding anything
// but digits, blanks, "-", "." and quotes, a number beyond 32 bits, a title used twice or the
// title "Default Grades".
TPayGradesRead ReadPayGradesText(std::string_view text);
// The text of the tables (lines ending in CR LF).
std::string PayGradesText(const std::vector<TGradeEntry>& tables);

// A number of a grade field or grade text: its digits, "-" and "." read as a number and
// rounded half to even; 0 when it does not read or does not fit 32 bits.
std::int32_t GradeNumber(std::string_view text);

class TPayGrades {
public:
    // "Default Grades" made by the rule and current.
    TPayGrades();

    std::vector<TGradeEntry> GradesList;
    int CurrentIdx = 0;
    TGrades EditGrades;
    bool Editing = false;

    // EditGrades while Editing, otherwise the table at CurrentIdx.
    TGrades& Current();
    const TGrades& Current() const;
    const std::string& CurrentTitle() const;
    // The current table's midpoint of grade g; 0 outside 1..99.
    std::int32_t Midpoint(int g) const;

    // Appends an all-zero table and makes it current.
    void New(const std::string& title);
    bool TitleExists(const std::string& title) const;
    // Index of the table of that title (exactly); nullopt when none.
    std::optional<int> IndexOf(const std::string& title) const;
    // The current table := the table of that title; unknown titles change nothing.
    void SetCurrentIdx(const std::string& title);
    // The working copy := Current(), then Editing.
    void SetEditGrades();
    // Stores the working copy under `title` (the rules of the dialog's "Save"); false with the
    // information box when the title is empty, "Default Grades" or another table's.
    bool StoreEdits(const std::string& title, platform::TMessages& messages);
    // Removes the current table (never "Default Grades"); the table now at its index becomes
    // current, or the previous one when it was the last.
    void DeleteCurrent();
    // The titles as the drop-down lists them: alphabetical, without regard to case.
    std::vector<std::string> SortedTitles() const;

    // Reads an import file (see docs/formats/pay-grades.md): its table appended and current.
    // The information boxes of the import on failure; the tables are then as they were.
    bool Import(const std::filesystem::path& file, platform::TMessages& messages);
    // Reads `folder`/ZuPayGrades.dat when it exists; the current table is "Default Grades"
    // afterwards. A damaged file gives the error box "Error loading ZuPayGrades.dat" with the
    // line and what is wrong; the tables read before stay and the file itself is copied to
    // ZuPayGrades.dat.damaged, so that no later save loses what could not be read.
    bool LoadFromFile(const std::filesystem::path& folder, platform::TMessages& messages);
    // Writes every table but "Default Grades" to `folder`/ZuPayGrades.dat: the old file is
    // copied to ZuPayGrades.dat.bak first, the new one replaces it atomically, and a copy goes
    // to the backup folder. On failure the error box "Error saving ZuPayGrades.dat\r" + why;
    // the old file stays as it was.
    bool SaveToFile(const std::filesystem::path& folder, platform::TMessages& messages);
};

} // namespace movra::views::planning
