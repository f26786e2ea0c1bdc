// The arguments of `movra price` and `movra areas`. The input is the argument list, parted by
// zero bytes; a first argument "areas" picks the areas command, anything else the price
// command. Any list gives the command's arguments or TUsageError, and what is taken is what
// the help text allows.
#include "cli/Arguments.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::cli;
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const bool areas = args.front() == "areas";
    if (areas || args.front() == "price")
        args.erase(args.begin());
    try {
        if (areas) {
            const TAreasArguments a = ParseAreasArguments(args, "/default");
            if (a.text.starts_with("--"))
                std::abort();
            return 0;
        }
        const TPriceArguments p = ParsePriceArguments(args, "/default");
        if (p.format != "table" && p.format != "csv" && p.format != "json")
            std::abort();
        if (p.requests.size() + p.csvFiles.size() > args.size() / 2)
            std::abort();
        for (const TPriceRequest& r : p.requests)
            if (const auto* id = std::get_if<std::uint16_t>(&r.what); id && *id == 0)
                std::abort();
    } catch (const TUsageError& e) {
        if (e.text.empty())
            std::abort();
    }
    return 0;
}
