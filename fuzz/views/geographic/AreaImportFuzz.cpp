// The CSV files the Geographic List imports: any text parses without a fault into lines whose
// fields hold no line break, and salaries that are read are finite amounts in range.
#include "views/geographic/AreaImport.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace geo = movra::views::geographic;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const geo::TParsedAreaCsv parsed = geo::ParseAreaCsv(text);
    if (!parsed.headerOk && !parsed.lines.empty())
        std::abort();
    for (const auto& l : parsed.lines) {
        for (const std::string* f : {&l.city, &l.state, &l.zip, &l.country, &l.salary})
            if (f->find('\n') != std::string::npos)
                std::abort();
        if (const auto s = geo::ImportSalary(l.salary); s && !(*s >= 0 && *s <= 999999000.0))
            std::abort();
    }
    return 0;
}
