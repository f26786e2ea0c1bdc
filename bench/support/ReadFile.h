#pragma once
// The plain read that every floor is made of: the file opened, its size taken from fstat and
// its bytes read with one read call into a buffer kept from one use to the next. No allocation
// or copying beyond that, and nothing but the C library, so that a floor program built on it
// starts as a bare process does.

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

} // namespace movra::bench
