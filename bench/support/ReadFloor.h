#pragma once
// The floor of every benchmark that reads release files: the fastest plain read of exactly the
// bytes the measured code reads. Each file is opened, its size taken from fstat, and read with
// one read call into a buffer kept from one iteration to the next, so the floor pays neither
// allocation nor copying. A figure measured against it is what the code costs beyond the bytes
// it cannot avoid reading.

#include "ReadFile.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace movra::bench {

// The floor's loop over `files`: every iteration reads each of them once. The counter "bytes"
// holds what one iteration read.
inline void ReadFloor(benchmark::State& state, const std::vector<std::filesystem::path>& files) {
    std::vector<std::uint8_t> buffer;
    std::size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const auto& file : files) {
            const auto n = ReadFileInto(file, buffer);
            if (n < 0) {
                state.SkipWithError(("cannot read " + file.string()).c_str());
                return;
            }
            total += static_cast<std::size_t>(n);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["bytes"] = static_cast<double>(total);
}

} // namespace movra::bench
