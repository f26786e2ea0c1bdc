/*
 * Holds the state of the dialog in which a position is picked, apart from any drawing. BuildList
 * turns the filter, the country, the mode and the semantic results into rows_, a list of record
 * indices counted from 1, and chooses the current row by the remembered title. Selection changes
 * go through SelectCurrent, which drops the alternate titles of the old row and leaves a preview
 * request for the view to collect. Close stores the choice in the database and in the memory
 * object that the next dialog starts from. The functions at the end pass a Pelt code on through a
 * small file in the temporary folder.
 */
#include "poslib/TEnterNewJob.h"

#include "base/NumberFormat.h"
#include "base/TShortDate.h"
#include "base/TextEncoding.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "poslib/TAltTitles.h"
#include "poslib/TDescriptionBuilder.h"
#include "poslib/TPosSearch.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace movra::poslib {

namespace {

// Offset of the code in the exchange file. Two mark bytes and filling stand before it, and the
// four code bytes take 108 to 111, so a finished file has at least 112 bytes.
constexpr std::size_t kExchangeFill = 108;

const char* YesNo(bool yes) {
    return yes ? "Yes" : "No";
}

// Digits, punctuation and accented letters do not count as search input when typed.
bool SearchCharacter(char c) {
    return c == ' ' || (platform::AsciiUpper(c) >= 'A' && platform::AsciiUpper(c) <= 'Z');
}

// "m/d/yyyy" of a file's modification time, in local time; empty when it cannot be read.
std::string FileDateText(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return {};
    std::tm local{};
    const std::time_t t = st.st_mtime;
    if (::localtime_r(&t, &local) == nullptr)
        return {};
    // tm_mon counts from 0 and tm_year from 1900: 0, 5 and 118 give "1/5/2018", without leading
    // zeros.
    return fmt::format("{}/{}/{}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

} // namespace

// The title and the filter switches must be in place before BuildList, which reads them to fill
// the list and to find the row to select. The first key comes last because it searches the
// finished list. `memory` is kept by reference and has to outlive the dialog.
TEnterNewJob::TEnterNewJob(TNewJobEnv env, TNewJobMemory& memory, const TNewJobArgs& args)
    : env_(std::move(env)), memory_(memory), execOnly_(args.execOnly), levelsOnly_(args.levelsOnly),
      country_(args.country) {
    memory_.title = args.rec.name.Get();
    // An industry chosen elsewhere switches the filter on. This writes to the caller's filter
    // settings and to the memory, not just to this dialog.
    if (env_.db->Shared().industryFilter != 0) {
        memory_.useFilter = true;
        env_.filter->UseIndustry = true;
    }
    useFilterChecked_ = execOnly_ || levelsOnly_ || memory_.useFilter;
    BuildList();
    if (args.firstKey != 0)
        if (const auto byte = base::Cp1252Byte(args.firstKey))
            SetSearchText(std::string(1, static_cast<char>(*byte)));
}

// The two Kind fields count from 0, so a negative value is what stands for "not used".
bool TEnterNewJob::AnyCriterion() const {
    const TPosFilterSettings& s = *env_.filter;
    return s.UseTitleText || s.UsePelt || s.UseTolvane || s.UseSoc || s.DescriptionKind >= 0 ||
           s.LevelsKind >= 0 || s.ExecOnly || s.UseIndustry || s.UseGroup;
}

// Does not check `row`, so callers have to. The -1 turns the index, which counts from 1, into a
// place in recs; the reference points into the shared block itself.
const TPosDataRec& TEnterNewJob::Rec(int row) const {
    return env_.db->Shared().recs[rows_[static_cast<std::size_t>(row)] - 1];
}

// The checked counterpart of Rec: a row outside the list, such as -1 for "no selection", gives
// index 0.
std::uint16_t TEnterNewJob::RowPosition(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)] : 0;
}

// Settles the check boxes first, since the row test depends on them, then fills the rows, and
// finally restores selection and scroll place. Needed after any change to the filter, the hybrids
// or the semantic switch.
void TEnterNewJob::BuildList() {
    const bool mode = execOnly_ || levelsOnly_;
    // In these two modes the filter is forced on and its box locked. Otherwise the box can be used
    // only while some criterion is set, and is cleared when none is.
    if (mode) {
        useFilterChecked_ = true;
        useFilterEnabled_ = false;
    } else {
        useFilterEnabled_ = AnyCriterion();
        if (!useFilterEnabled_)
            useFilterChecked_ = false;
    }
    semanticEnabled_ = !env_.semantic.empty();
    // Without results a checked box would leave the list empty.
    if (!semanticEnabled_)
        semanticChecked_ = false;

    // The industry test raises its file error once; it is shown here and the test then
    // answers "not typical" for every position.
    bool industryFailed = false;
    // The flag is local, so a lasting file error is reported once per rebuilding of the list and
    // not once per position.
    const auto inIndustry = [&](const TPosDataRec& rec, bool byDefault) {
        if (!env_.inAreaAndSic || industryFailed)
            return false;
        try {
            return env_.inAreaAndSic(rec, byDefault);
        } catch (const std::exception& e) {
            industryFailed = true;
            env_.db->Messages().Error(e.what());
            return false;
        }
    };
    TFilterContext context;
    context.typicalOfIndustry = [&](const TPosDataRec& rec) { return inIndustry(rec, true); };
    context.hasModifiedDescription = [&](const TPosDataRec& rec) {
        return env_.listing != nullptr && MovraDesModified(*env_.db, *env_.listing, rec);
    };
    const TPosSharedData& data = env_.db->Shared();
    // The count comes from the shared block; the cap bounds both loops below.
    const std::uint16_t count = std::min(data.count, kMaxPositions);
    // The country test of PosInCountry, on the record in place.
    const auto passes = [&](std::uint16_t index) {
        const TPosDataRec& rec = data.recs[index - 1];
        // Country 0 admits every country, and hybrids pass whatever the country is. The filter
        // comes last because it may have to ask for files.
        return (country_ == 0 || rec.dot == -1 ||
                posformat::CountryInSet(rec.AvailCntrys, country_)) &&
               (!useFilterChecked_ ||
                PassesFilter(rec, *env_.filter, execOnly_, levelsOnly_, context));
    };

    rows_.clear();
    relevance_.clear();
    if (!semanticChecked_) {
        // Every row written and the passing ones kept: whether a row passes follows no
        // pattern, so a jump on it would mostly be guessed wrong.
        rows_.resize(count);
        std::size_t kept = 0;
        for (std::uint16_t i = 1; i <= count; ++i) {
            // Writes first and keeps by moving `kept` on. With positions 1 to 4 of which 2 and 4
            // pass, slot 0 takes 1 and then 2, slot 1 takes 3 and then 4, and the cut to two rows
            // leaves {2, 4}. `kept` stays below `i`, so the write is within the array.
            rows_[kept] = i;
            kept += passes(i) ? 1 : 0;
        }
        rows_.resize(kept);
    } else {
        // Rows follow the order of the results, not that of the positions, and each result adds at
        // most kSemanticRowsPerResult of them.
        for (const TSemanticResult& result : env_.semantic) {
            int taken = 0;
            for (std::uint16_t i = 1;
                 i <= count && taken < kSemanticRowsPerResult && rows_.size() < kMaxPositions;
                 ++i) {
                // The key is compared as decimal text, so "0123" does not match code 123. Both
                // vectors grow together, which lets Cell use one row number for the two.
                if (std::to_string(data.recs[i - 1].tolvane) == result.key && passes(i)) {
                    rows_.push_back(i);
                    relevance_.push_back(result.relevance);
                    ++taken;
                }
            }
        }
    }
    if (!rows_.empty() && env_.inAreaAndSic)
        inIndustry(Rec(0), false); // a file error is shown before the first paint asks

    search_.clear();
    // Selecting row -1 also sets the position index to 0, so the preview and the choice come out
    // empty.
    if (rows_.empty()) {
        top_ = 0;
        SelectCurrent(-1);
        return;
    }
    // Stays 0, the first row, when the remembered title is not in the list.
    int row = 0;
    const std::string_view title = memory_.title;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (const auto& name = data.recs[rows_[i] - 1].name;
            std::string_view(name.text, std::min<std::size_t>(name.len, posformat::kMaxTitleLen)) ==
            title) {
            row = static_cast<int>(i);
            break;
        }
    // The list may have become shorter, so the old scroll place is brought into range before the
    // row is moved into view.
    top_ = std::clamp(top_, 0, std::max(0, RowCount() - 1));
    if (row >= top_ + visibleRows_)
        top_ = std::max(0, std::min(row - 1, RowCount() - visibleRows_));
    else if (row < top_)
        top_ = row;
    SelectCurrent(row);
}

// Keeps the row, its position index and the alternate titles in step, so current_ should not be
// set anywhere else. It asks for a preview even if the row number stays the same, because after a
// rebuild that row may hold another position.
void TEnterNewJob::SelectCurrent(int row) {
    current_ = row;
    altShown_ = false;
    altTitles_.clear();
    altChoice_ = 0;
    curPosIdx_ = RowPosition(row);
    previewRequested_ = true;
}

// Answers whether the selection changed. Picking the current row again keeps its alternate titles
// and asks for no new preview.
bool TEnterNewJob::SelectRow(int row) {
    if (row < 0 || row >= RowCount() || row == current_)
        return false;
    SelectCurrent(row);
    return true;
}

bool TEnterNewJob::TakePreviewRequest() {
    // Reading the request clears it, so several moves between two calls lead to one preview.
    return std::exchange(previewRequested_, false);
}

std::vector<TNewJobColumn> TEnterNewJob::Columns() const {
    using enum TNewJobColumn;
    if (semanticChecked_)
        return {Title, Relevancy, Pelt, Soc, Tolvane, SalByLev};
    return {Title, Pelt, Soc, Tolvane, SalByLev};
}

std::string TEnterNewJob::Header(TNewJobColumn column) {
    switch (column) {
    case TNewJobColumn::Title:
        return "Position Title";
    case TNewJobColumn::Relevancy:
        return "Relevancy";
    case TNewJobColumn::Pelt:
        return "Pelt Code";
    case TNewJobColumn::Soc:
        return "SOC Code";
    case TNewJobColumn::Tolvane:
        return "Tolvane Code";
    case TNewJobColumn::SalByLev:
        return "Sal By Lev";
    }
    return {};
}

int TEnterNewJob::ColumnWidth(TNewJobColumn column) {
    switch (column) {
    case TNewJobColumn::Title:
        return 313;
    case TNewJobColumn::Relevancy:
        return 80;
    case TNewJobColumn::Pelt:
        return 80;
    case TNewJobColumn::Soc:
        return 59;
    case TNewJobColumn::Tolvane:
        return 58;
    case TNewJobColumn::SalByLev:
        return 58;
    }
    return 0;
}

std::string TEnterNewJob::Cell(int row, TNewJobColumn column) const {
    if (row < 0 || row >= RowCount())
        return {};
    const std::uint16_t index = rows_[static_cast<std::size_t>(row)];
    switch (column) {
    case TNewJobColumn::Title:
        return Rec(row).name.Get();
    case TNewJobColumn::Relevancy:
        // Without the semantic list relevance_ is empty, and the cell with it.
        return row < static_cast<int>(relevance_.size())
                   ? fmt::format("{}", relevance_[static_cast<std::size_t>(row)])
                   : std::string();
    case TNewJobColumn::Pelt:
        // The first argument selects the kind of code: 0, 1 and 4 for the three code columns. The
        // second is the position's index, not the row.
        return env_.db->JobCodeStr(0, index, true, false);
    case TNewJobColumn::Soc:
        return env_.db->JobCodeStr(1, index, false, false);
    case TNewJobColumn::Tolvane:
        return env_.db->JobCodeStr(4, index, false, false);
    case TNewJobColumn::SalByLev:
        return YesNo(Rec(row).SBLScreenVer != 0);
    }
    return {};
}

bool TEnterNewJob::Bold(int row) const {
    if (row < 0 || row >= RowCount() || !env_.inAreaAndSic)
        return false;
    if (useFilterChecked_ && env_.filter->UseIndustry)
        return false; // every row shown is in the industry
    try {
        return env_.inAreaAndSic(Rec(row), false);
    } catch (const std::exception&) {
        // Painting asks row after row, so a message from here would come up again and again.
        return false; // shown once when the list was built
    }
}

// Marks hybrids and positions with a user-modified description. The current row is left out.
bool TEnterNewJob::Maroon(int row) const {
    if (row < 0 || row >= RowCount() || row == current_)
        return false;
    const TPosDataRec& rec = Rec(row);
    return rec.dot == -1 ||
           (env_.listing != nullptr && MovraDesModified(*env_.db, *env_.listing, rec));
}

std::string TEnterNewJob::CountLabel() const {
    return PositionsDisplayedText(rows_.size());
}

// The text is kept even when no title matches; selection and scrolling then stay where they were,
// and further typing goes on from that text. An empty text leads to the first row.
void TEnterNewJob::SetSearchText(std::string_view text) {
    search_ = UpperCase1252(text);
    if (rows_.empty())
        return;
    int found = 0;
    if (!search_.empty()) {
        std::uint16_t place = 0;
        // FindTitle counts places from 1, hence p - 1 on the way in and place - 1 on the way out.
        const bool hit = FindTitle(
            static_cast<std::uint16_t>(rows_.size()),
            [&](std::uint16_t p) { return Rec(p - 1).name.Get(); }, search_, place, false);
        if (!hit)
            return;
        found = place - 1;
    }
    const bool changed = found != current_;
    if (changed)
        SelectCurrent(found);
    // Leaves up to five rows visible above the hit: row 12 puts row 7 on top, row 3 puts row 0
    // there. This happens even if the hit was already selected.
    top_ = found < 5 ? 0 : found - 5;
}

TKeyAnswer TEnterNewJob::Key(TNewJobFocus where, TNewJobKey key, char character) {
    using enum TNewJobKey;
    const bool edits = (key == Character && SearchCharacter(character)) || key == Backspace;
    // In the alternate titles, typing falls through to the search code at the end; any other key
    // is treated as if pressed in the search field.
    if (where == TNewJobFocus::AltTitles && !edits)
        where = TNewJobFocus::SearchField;
    if (where == TNewJobFocus::SearchField) {
        // Typing in the search field gets the empty answer here and changes nothing in the list.
        if (rows_.empty() || !(key == Up || key == Down || key == PageDown || key == End))
            return {};
        if (key == Up) {
            if (current_ > 0)
                SelectCurrent(current_ - 1);
        } else if (current_ == RowCount() - 1) {
            if (current_ > 0)
                SelectCurrent(current_ - 1);
        } else {
            // Still within the list, because the last row was dealt with in the branch above.
            SelectCurrent(current_ + 1);
        }
        return {true, TNewJobFocus::List, false};
    }
    // An upward key on the first row has nowhere to go in the list and leads back to the search
    // field.
    if (current_ == 0 && (key == PageUp || key == Home || key == Up))
        return {true, TNewJobFocus::SearchField, true};
    if (!edits)
        return {};
    std::string text = search_;
    if (key == Backspace) {
        // Guarded because pop_back on an empty string is undefined; the empty text then selects
        // the first row.
        if (!text.empty())
            text.pop_back();
    } else {
        text += platform::AsciiUpper(character);
    }
    SetSearchText(text);
    return {true, TNewJobFocus::SearchField, false};
}

void TEnterNewJob::SetUseFilter(bool on) {
    // A disabled box means that a mode fixes the filter or that no criterion is set, so the
    // request is dropped.
    if (!useFilterEnabled_)
        return;
    useFilterChecked_ = on;
    BuildList();
}

void TEnterNewJob::SetSemantic(bool on) {
    semanticChecked_ = on && semanticEnabled_;
    BuildList();
}

void TEnterNewJob::FilterEdited() {
    // Editing switches the filter on as soon as a criterion is set, even if the user had cleared
    // the box before.
    useFilterChecked_ = AnyCriterion() || execOnly_ || levelsOnly_;
    BuildList();
}

void TEnterNewJob::HybridsEdited(const std::string& hybridTitle) {
    // BuildList selects by the remembered title, so this has to come first.
    if (!hybridTitle.empty())
        memory_.title = hybridTitle;
    BuildList();
    // The hybrid may be kept out by the filter, and another row is then current; in that case the
    // scroll place from BuildList stays.
    if (!hybridTitle.empty() && current_ >= 0 && Rec(current_).name.Get() == hybridTitle)
        top_ = current_;
}

// Shows the user's own file if there is one and it is wanted, otherwise the compact survey text up
// to the end of the overview. Failures end up in `error` instead of leaving the method as
// exceptions.
TNewJobPreview TEnterNewJob::Preview() const {
    TNewJobPreview preview;
    if (curPosIdx_ == 0)
        return preview;
    const TPosDataRec rec = env_.db->Record(curPosIdx_);
    try {
        if (memory_.showModified && env_.listing != nullptr &&
            MovraDesModified(*env_.db, *env_.listing, rec)) {
            // `false` because curPosIdx_ is an index and not an id.
            preview.modifiedFile = MovraDesFileName(*env_.db, *env_.listing, curPosIdx_, false);
            std::ifstream in(preview.modifiedFile, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // Tests the input stream and not `bytes`: copying an empty file sets the fail state of
            // `bytes` alone, so such a file shows as empty and not as an error.
            if (!in) {
                preview.error = "The file " + preview.modifiedFile + " cannot be read.";
                return preview;
            }
            preview.rtf = bytes.str();
            preview.caption =
                "Position Description (user modified - " + FileDateText(preview.modifiedFile) + ")";
            return preview;
        }
        preview.caption = kSurveyDescriptionCaption;
        preview.rtf = WriteCompactDescription(DescriptionContent(*env_.db, rec.id), true).Finish();
    } catch (const std::exception& e) {
        preview.error = e.what();
    }
    return preview;
}

void TEnterNewJob::FillAltTitles() {
    altTitles_.clear();
    altChoice_ = 0;
    altShown_ = false;
    if (curPosIdx_ == 0)
        return;
    const TPosDataRec& rec = env_.db->Shared().recs[curPosIdx_ - 1];
    // The position itself is entry 0, so the initial choice of 0 means the selected row.
    altTitles_.push_back(curPosIdx_);
    // A hybrid has -1 in place of a Pelt code, so there is nothing to look up by.
    if (rec.dot != -1) {
        TAltTitleQuery query;
        query.peltCode = rec.dot;
        query.exceptIndex = curPosIdx_;
        query.exceptTitle = rec.name.Get();
        query.country = country_;
        for (std::uint16_t index : AltTitlePositions(*env_.db, query))
            altTitles_.push_back(index);
    }
    // One entry would be the position itself and leave nothing to choose.
    altShown_ = altTitles_.size() > 1 && !rows_.empty();
}

void TEnterNewJob::SetAltTitleChoice(int entry) {
    // Entries out of range are ignored; ChosenPosition relies on this when it indexes without a
    // check.
    if (entry >= 0 && entry < static_cast<int>(altTitles_.size()))
        altChoice_ = entry;
}

std::string TEnterNewJob::EditDescriptionAnswer() const {
    if (curPosIdx_ != 0 && env_.db->Shared().recs[curPosIdx_ - 1].dot == -1)
        return kHybridNotEditable;
    return "Editing position descriptions is not available in this version.";
}

// altShown_ implies at least two entries, and altChoice_ goes back to 0 whenever the entries are
// cleared, so the index is valid. The result is 0 when no row is selected.
std::uint16_t TEnterNewJob::ChosenPosition() const {
    if (altShown_)
        return altTitles_[static_cast<std::size_t>(altChoice_)];
    return RowPosition(current_);
}

void TEnterNewJob::Close(bool ok) {
    // Only the choice of a position depends on `ok`; the filter state below is stored on
    // cancelling too.
    if (ok) {
        if (const std::uint16_t index = ChosenPosition(); index != 0) {
            const TPosDataRec rec = env_.db->Record(index);
            // Takes the id, whereas `index` is the place in the block.
            env_.db->SetCurrentPos(rec.id);
            memory_.title = rec.name.Get();
        }
    }
    // In the two modes the box was forced on, which says nothing about the user's wish and is not
    // remembered.
    if (!execOnly_ && !levelsOnly_)
        memory_.useFilter = useFilterChecked_;
    // Left set, the industry would make the constructor switch the filter on again next time.
    if (!useFilterChecked_)
        env_.db->Shared().industryFilter = 0;
}

// Copies the rows in list order, with tabs between the columns. The relevancy column is left out
// even while the semantic list is shown.
std::string TEnterNewJob::ClipboardText(std::chrono::year_month_day today) const {
    const unsigned year = static_cast<unsigned>(static_cast<int>(today.year()));
    std::vector<std::string> lines{"Tolvane's Quintrel",
                                   fmt::format("Today's Date: {} {}, {}",
                                               base::MonthName(unsigned(today.month())),
                                               unsigned(today.day()), year),
                                   "",
                                   "Data copied from the Enter New Position dialog.",
                                   "",
                                   "Position Title\tPelt Code\tSOC Code\tTolvane Code\tSalbyLevel"};
    for (int row = 0; row < RowCount(); ++row) {
        using enum TNewJobColumn;
        lines.push_back(Cell(row, Title) + '\t' + Cell(row, Pelt) + '\t' + Cell(row, Soc) + '\t' +
                        Cell(row, Tolvane) + '\t' + Cell(row, SalByLev));
    }
    lines.push_back("");
    lines.push_back("These data are licensed to the registered user of Tolvane's Quintrel and "
                    "may be used within the user's own organization.");
    lines.push_back("They may not be sold, published or passed to others without the written "
                    "consent of Tolvane.");
    lines.push_back("");
    lines.push_back(fmt::format("Copyright (c) {} Tolvane. All rights reserved.", year));
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Breaks go between lines, so the text does not end with one.
        if (i != 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::string PositionsDisplayedText(std::size_t rows) {
    return "(" + base::FormatNumber(static_cast<double>(rows), 0, 0, true) +
           " positions displayed)";
}

std::filesystem::path SelectionExchangePath() {
    try {
        return std::filesystem::path(platform::TempFolder()) / kExchangeFileName;
    } catch (const std::exception&) {
        // An empty path stands for "no temporary folder", and WriteSelectionExchange answers false
        // to it.
        return {};
    }
}

// Writes the mark, the filling if the file is too short, and then the code. True means that every
// write went through in full.
bool WriteSelectionExchange(const std::filesystem::path& file, std::int32_t peltCode) {
    if (file.empty())
        return false;
    std::error_code ec;
    // The error is ignored because open fails anyway when the folder is missing.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Without O_TRUNC, so bytes of an existing file outside the written places remain. O_NOFOLLOW
    // refuses a symbolic link as the file itself, and the mode 0600 applies to a newly created
    // file.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // From here on a failure clears `ok` without returning, so the descriptor is closed on every
    // path.
    bool ok = true;
    struct stat st {};
    ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const auto put = [&](const void* bytes, std::size_t n, off_t at) {
        // After a failure the later writes are skipped, and a short write counts as a failure.
        ok = ok && ::pwrite(fd, bytes, n, at) == static_cast<ssize_t>(n);
    };
    put("Zu", 2, 0);
    if (ok && st.st_size < static_cast<off_t>(kExchangeFill)) {
        // st_size is the size from before the mark was written, so the filling starts at 2 at the
        // earliest and spares the mark. A new file gets 106 zeros from offset 2, one of 50 bytes
        // gets 58 from offset 50.
        const off_t from = std::max<off_t>(st.st_size, 2);
        const std::array<char, kExchangeFill> zeros{};
        put(zeros.data(), kExchangeFill - static_cast<std::size_t>(from), from);
    }
    const auto code = static_cast<std::uint32_t>(peltCode);
    // Lowest byte first whatever the machine's byte order: 12345678 is 0x00BC614E and is stored as
    // 4E 61 BC 00. The unsigned copy keeps the shifts free of the sign, and -1 becomes four bytes
    // FF.
    const std::array<unsigned char, 4> le{
        static_cast<unsigned char>(code), static_cast<unsigned char>(code >> 8),
        static_cast<unsigned char>(code >> 16), static_cast<unsigned char>(code >> 24)};
    put(le.data(), le.size(), static_cast<off_t>(kExchangeFill));
    ::close(fd);
    return ok;
}

} // namespace movra::poslib
