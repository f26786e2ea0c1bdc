#pragma once
// The floor of every benchmark that reads release files: the fastest plain read of exactly the
// bytes the measured code reads. Each file is opened, its size taken from fstat, and read with
// one read call into a buffer kept from one iteration to the next, so the floor pays neither
// allocation nor copying. A figure measured against it is what the code costs beyond the bytes
// it cannot avoid reading.

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace movra::bench {

// Reads `file` into `buffer` (grown when it is too small, never shrunk) and returns the number
// of bytes read; -1 when the file cannot be opened or read.
inline std::ptrdiff_t ReadFileInto(const std::filesystem::path& file,
                                   std::vector<std::uint8_t>& buffer) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    std::ptrdiff_t done = -1;
    if (::fstat(fd, &st) == 0) {
        const auto size = static_cast<std::size_t>(st.st_size);
        if (buffer.size() < size)
            buffer.resize(size);
        done = 0;
        while (static_cast<std::size_t>(done) < size) {
            const ssize_t n =
                ::read(fd, buffer.data() + done, size - static_cast<std::size_t>(done));
            if (n <= 0) {
                done = n == 0 ? done : -1;
                break;
            }
            done += n;
        }
    }
    ::close(fd);
    return done;
}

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
