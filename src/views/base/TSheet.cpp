/*
 * Turns a table of text and number cells into CSV text or the bytes of an xlsx workbook, and
 * builds the head rows that such a table starts with. Both outputs take their figures from the
 * same number text. The workbook goes through a temporary file: the writer library is loaded on
 * demand, fills the file under the "C" locale and closes it, and the bytes are then read back.
 * Small scope-bound types own the file, the locale and the workbook, so an exception at any step
 * releases them.
 */
#include "views/base/TSheet.h"

#include "base/TextHelpers.h"
#include "platform/TDynamicLibrary.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <map>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xlsxwriter.h>

namespace movra::views::base {

namespace {

// libxlsxwriter, opened at the first workbook: the programs do not link it (TDynamicLibrary.h).
struct TXlsxApi {
    // Each type is taken from the library's header, so a pointer has the signature of the function
    // it is bound to, while decltype itself calls for no linking.
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_close) workbook_close;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_validate_sheet_name) workbook_validate_sheet_name;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::lxw_strerror) lxw_strerror;
};

// The static is set up once, on the first call, and lives to the end of the program, so the
// returned reference stays valid. Ok() is asked on every call: a failed load is remembered and
// raises again each time, without a new attempt.
const TXlsxApi& Xlsx() {
    struct TLoaded {
        platform::TDynamicLibrary library{"libxlsxwriter.so.4"};
        TXlsxApi api{};
        TLoaded() {
            library.Bind("workbook_new", api.workbook_new);
            library.Bind("workbook_close", api.workbook_close);
            library.Bind("workbook_add_format", api.workbook_add_format);
            library.Bind("workbook_add_worksheet", api.workbook_add_worksheet);
            library.Bind("workbook_validate_sheet_name", api.workbook_validate_sheet_name);
            library.Bind("format_set_num_format", api.format_set_num_format);
            library.Bind("worksheet_write_number", api.worksheet_write_number);
            library.Bind("worksheet_write_string", api.worksheet_write_string);
            library.Bind("lxw_strerror", api.lxw_strerror);
        }
    };
    static const TLoaded loaded;
    if (!loaded.library.Ok())
        throw std::runtime_error("The workbook could not be written: " + loaded.library.Error());
    return loaded.api;
}

// Needs the library for the error's text, so it serves only steps that come after a successful
// load.
[[noreturn]] void Fail(const std::string& what, lxw_error error) {
    throw std::runtime_error(fmt::format("The workbook could not be written: {} ({})", what,
                                         Xlsx().lxw_strerror(error)));
}

// A file of the temporary folder that is removed when it goes out of scope.
class TTempFile {
public:
    TTempFile() {
        const std::string pattern =
            (std::filesystem::temp_directory_path() / "movra-sheet-XXXXXX.xlsx").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // The 5 is the length of ".xlsx", which stays in place while the six X before it are
        // replaced. The name is changed where it stands, hence the writable, zero-terminated copy.
        const int fd = ::mkstemps(name.data(), 5);
        if (fd < 0)
            throw std::runtime_error(fmt::format(
                "The workbook could not be written: no temporary file ({})", std::strerror(errno)));
        ::close(fd);
        // Only the name is kept: the empty file reserves it, and the workbook writer opens it by
        // path.
        path_ = name.data();
    }
    ~TTempFile() {
        // With an error code a failed removal does not raise, which in a destructor during another
        // exception would end the program.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The "C" locale for this thread while it is in scope: the workbook's XML spells numbers with a
// decimal point whatever the user's locale (the GUI takes it from the environment, and the
// writer prints numbers with the C library).
class TCLocale {
public:
    TCLocale() : c_(::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        // If no locale could be made, the thread keeps its own, and the destructor has nothing to
        // undo.
        if (c_)
            old_ = ::uselocale(c_);
    }
    // The old locale is put back first, because a locale must not be freed while a thread still
    // uses it.
    ~TCLocale() {
        if (c_) {
            ::uselocale(old_);
            ::freelocale(c_);
        }
    }
    TCLocale(const TCLocale&) = delete;
    TCLocale& operator=(const TCLocale&) = delete;

private:
    locale_t c_;
    locale_t old_ = LC_GLOBAL_LOCALE;
};

// The workbook while it is built; closed (written or not) when it goes out of scope.
class TWorkbook {
public:
    // The function table is declared before the workbook pointer and so is ready when the workbook
    // is opened through it.
    explicit TWorkbook(const std::string& file) : x_(Xlsx()), book_(x_.workbook_new(file.c_str())) {
        if (!book_)
            Fail("the workbook could not be started", LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    ~TWorkbook() {
        // Still set only when Close was not reached, as after an exception; the library's close
        // also frees the workbook, and its result is dropped here.
        if (book_)
            x_.workbook_close(book_);
    }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    const TXlsxApi& Api() const { return x_; }
    lxw_workbook* Get() const { return book_; }
    // The format that shows a number with `decimals` decimals ("0", "0.00").
    lxw_format* NumberFormat(int decimals) {
        // One format per number of decimals is made and then shared by all cells that need it; the
        // workbook owns the formats, so the map frees nothing.
        auto [at, added] = formats_.try_emplace(decimals, nullptr);
        if (added) {
            at->second = x_.workbook_add_format(book_);
            if (!at->second)
                Fail("no number format", LXW_ERROR_MEMORY_MALLOC_FAILED);
            const std::string code =
                decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
            x_.format_set_num_format(at->second, code.c_str());
        }
        return at->second;
    }
    void Close() {
        // The pointer is given up before closing, so that when Fail raises, the destructor does
        // not close the same workbook again. Call this once only.
        lxw_workbook* book = std::exchange(book_, nullptr);
        if (const lxw_error e = x_.workbook_close(book); e != LXW_NO_ERROR)
            Fail("the file could not be made", e);
    }

private:
    const TXlsxApi& x_;
    lxw_workbook* book_;
    std::map<int, lxw_format*> formats_;
};

} // namespace

std::string SheetNumberText(const TSheetCell& cell) {
    // 1234.5 with 2 decimals gives "1234.50": no thousands separator and a decimal point in any
    // locale, so the CSV needs no quotes around it.
    return fmt::format("{:.{}f}", cell.number, cell.decimals);
}

namespace {

// A text that a spreadsheet would take for a formula ("=", "+", "-", "@", or a tab or carriage
// return first) is written with a leading apostrophe, so that it shows as the text it is.
std::string SafeCsvText(const std::string& s) {
    // "=A1" becomes "'=A1". Number cells do not come through here, so a negative figure keeps its
    // plain minus sign.
    if (!s.empty() && std::string_view("=+-@\t\r").find(s.front()) != std::string_view::npos)
        return "'" + s;
    return s;
}

} // namespace

std::string SheetCsv(const TSheet& sheet) {
    std::string out;
    for (const TSheetRow& row : sheet.rows) {
        // The comma goes before every cell but the first, so a row has no trailing comma and an
        // empty row becomes a bare line end.
        for (std::size_t c = 0; c < row.size(); ++c)
            out += (c ? "," : "") + (row[c].isNumber
                                         ? SheetNumberText(row[c])
                                         : movra::base::CsvField(SafeCsvText(row[c].text)));
        out += "\r\n";
    }
    return out;
}

std::string SheetXlsx(const TSheet& sheet, const std::string& sheetName) {
    // Tested before the library is loaded or a file made, and it keeps the row index within the
    // worksheet's range.
    if (sheet.rows.size() > LXW_ROW_MAX)
        throw std::runtime_error(fmt::format(
            "The workbook could not be written: {} rows are more than a worksheet holds",
            sheet.rows.size()));
    // Declared outside the inner block so that the file outlives the workbook and can be read back
    // before it is removed.
    const TTempFile file;
    {
        // Must stand before the workbook: much of the XML is written on closing, and destruction
        // in reverse order keeps this locale in force even when an exception closes the book.
        const TCLocale numbersWithAPoint;
        TWorkbook book(file.Path());
        const TXlsxApi& x = book.Api();
        // Asked separately because adding a worksheet reports a bad name only as null, without the
        // reason.
        if (const lxw_error e = x.workbook_validate_sheet_name(book.Get(), sheetName.c_str());
            e != LXW_NO_ERROR)
            Fail(fmt::format("the worksheet name \"{}\" is not allowed", sheetName), e);
        lxw_worksheet* ws = x.workbook_add_worksheet(book.Get(), sheetName.c_str());
        if (!ws)
            Fail("no worksheet", LXW_ERROR_MEMORY_MALLOC_FAILED);
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            const TSheetRow& row = sheet.rows[r];
            // Must come before the cast of the column index below, whose type is narrower than
            // size_t.
            if (row.size() > LXW_COL_MAX)
                Fail(fmt::format("row {} has {} cells", r + 1, row.size()),
                     LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
            for (std::size_t c = 0; c < row.size(); ++c) {
                const auto at = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                const TSheetCell& cell = row[c];
                lxw_error e = LXW_NO_ERROR;
                if (cell.isNumber) {
                    // The very figure the CSV prints, so the two files agree to the digit.
                    // (from_chars: the same whatever the locale.)
                    const std::string text = SheetNumberText(cell);
                    // 1234.567 with 1 decimal is stored as 1234.6, so the digits cut off are not
                    // in the workbook either.
                    double v = 0;
                    std::from_chars(text.data(), text.data() + text.size(), v);
                    e = x.worksheet_write_number(ws, at, col, v, book.NumberFormat(cell.decimals));
                } else if (!cell.text.empty()) {
                    // The text is stored as a string, never as a formula, so it needs no
                    // apostrophe as in the CSV. An empty text writes nothing and leaves the cell
                    // blank.
                    e = x.worksheet_write_string(ws, at, col, cell.text.c_str(), nullptr);
                }
                // The message counts from 1: c = 0 and r = 2 read "cell 1 of row 3".
                if (e != LXW_NO_ERROR)
                    Fail(fmt::format("cell {} of row {}", c + 1, r + 1), e);
            }
        }
        // Closed here rather than by the destructor, because only this way is a failure to write
        // the file reported.
        book.Close();
    }
    std::ifstream in(file.Path(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened has its fail state set without end of file, so it raises
    // here instead of passing as an empty workbook.
    if (!in.good() && !in.eof())
        throw std::runtime_error("The workbook could not be written: the temporary file could "
                                 "not be read back");
    return bytes;
}

TSheet SheetHead(std::span<const std::pair<std::string, std::string>> profileLines,
                 std::span<const std::string> header) {
    TSheet sheet;
    for (const auto& [caption, value] : profileLines)
        sheet.rows.push_back({TSheetCell::Text(caption), TSheetCell::Text(value)});
    // Two profile lines give four rows: 0 and 1 with caption and value, 2 empty, 3 the header. The
    // empty row is there even without profile lines.
    sheet.rows.emplace_back();
    // The reference holds only while no further row is added, since growing the vector may move
    // its rows.
    TSheetRow& cells = sheet.rows.emplace_back();
    for (const std::string& h : header)
        cells.push_back(TSheetCell::Text(h));
    return sheet;
}

} // namespace movra::views::base
