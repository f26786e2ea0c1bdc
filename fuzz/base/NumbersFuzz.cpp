// The lenient number readers and the number text: any input gives a finite number or a
// refusal, and the text of what was read reads back to it.
#include "base/NumberFormat.h"
#include "base/TextHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::base;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double n = ParseNumber(text);
    if (!std::isfinite(n))
        std::abort();
    ParseWholeNumber(text);
    double amount = 0;
    if (ParseAmount(text, amount)) {
        if (!std::isfinite(amount))
            std::abort();
        double again = 0;
        if (std::fabs(amount) < 1e15 &&
            (!ParseAmount(FormatNumber(amount, 0, 6, true), again) ||
             std::fabs(again - amount) > 1e-6 * std::fmax(1.0, std::fabs(amount))))
            std::abort();
    } else if (amount != 0) {
        std::abort();
    }
    for (int field = 1; field <= 3; ++field)
        GetField(text, field, ',', true, true);
    FoldAccents(text);
    ProperCase(text);
    TitleCase(text);
    return 0;
}
