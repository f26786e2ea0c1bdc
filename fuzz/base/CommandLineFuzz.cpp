// The main program's command line. The input is the argument list, parted by zero bytes. Only
// the first argument counts: a profile file when it names one, or one of the two start words.
#include "base/TProgram.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::base;
    std::vector<std::string> args;
    if (size > 0) {
        args.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0)
                args.emplace_back();
            else
                args.back() += static_cast<char>(data[i]);
        }
    }
    const TCommandLine cmd = ParseCommandLine(args);
    if (args.empty()) {
        if (!cmd.profileFile.empty() || cmd.startLw || cmd.execComp)
            std::abort();
        return 0;
    }
    if (cmd.startLw && cmd.execComp)
        std::abort();
    if (!cmd.profileFile.empty() && cmd.profileFile != args.front())
        std::abort();
    // The rest of the list never changes the outcome.
    const TCommandLine first = ParseCommandLine({args.front()});
    if (first.profileFile != cmd.profileFile || first.startLw != cmd.startLw ||
        first.execComp != cmd.execComp)
        std::abort();
    return 0;
}
