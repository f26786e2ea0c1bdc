// The batch file reader of `movra price --csv`: any bytes give rows with rising line numbers
// and non-empty titles, never a crash.
#include "cli/TitleList.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int last = 0;
    for (const auto& row : movra::cli::ReadTitleRows(in)) {
        if (row.row <= last || row.title.empty())
            std::abort();
        last = row.row;
    }
    return 0;
}
