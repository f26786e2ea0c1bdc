// The batch file reader of `movra price --csv` and the text it echoes to a terminal: any bytes
// give rows with rising line numbers, each either a UTF-8 title of a bounded length or an
// error, and what is echoed of any of them holds no control that could reach the terminal.
#include "cli/TerminalText.h"
#include "cli/TitleList.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// No C0 control but those allowed, no DEL, no C1 control, only well-formed UTF-8.
bool Printable(std::string_view s, bool linesAllowed) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c < 0x20 && !(linesAllowed && (c == '\n' || c == '\t'))) || c == 0x7F)
            return false;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0)
            return false;
    }
    return movra::cli::IsUtf8(s);
}

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::cli;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    int last = 0;
    for (const auto& row : ReadTitleRows(in)) {
        Check(row.row > last);
        Check(row.title.empty() != row.error.empty());
        // Windows-1252 takes at most three UTF-8 bytes a byte.
        Check(IsUtf8(row.title) && row.title.size() <= 3 * kMaxRowBytes);
        const std::string echo = EchoText(row.title);
        Check(Printable(echo, false) && echo.size() <= 6 * kEchoBytes + 3);
        last = row.row;
    }
    Check(Printable(TerminalText(bytes), true));
    Check(Printable(EchoText(bytes), false));
    Check(AsUtf8(bytes) == bytes || !IsUtf8(bytes));
    Check(IsUtf8(AsUtf8(bytes)));
    return 0;
}
