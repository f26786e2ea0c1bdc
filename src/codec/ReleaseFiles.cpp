/*
 * Locates a file by name in a folder and loads files whole into memory. The two functions share no
 * state: a path found by the first can be handed to the second. Both report file system failures
 * as an empty optional, though running out of memory still throws.
 */
#include "codec/ReleaseFiles.h"

#include "platform/AsciiText.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace movra::codec {

std::optional<std::filesystem::path> FindReleaseFile(const std::filesystem::path& folder,
                                                     std::string_view name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path direct = folder / fs::path(std::string(name));
    // The exact name wins before the folder is scanned. The error_code form keeps an unreadable
    // folder from throwing.
    if (fs::is_regular_file(direct, ec))
        return direct;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Directory order is unspecified, so the smallest name in byte order is kept: "MOVRA.CNT"
        // beats "Movra.cnt" because 'O' sorts before 'o'.
        if (platform::EqualsIgnoringAsciiCase(entry, name) && it->is_regular_file(ec) &&
            (!found || entry < found->filename().string()))
            found = it->path();
    }
    return found;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Closes the descriptor on each way out, including an exception from the vector's allocation.
    // It points at fd, which is declared first and so outlives it.
    const std::unique_ptr<const int, void (*)(const int*)> closer(
        &fd, [](const int* f) { ::close(*f); });
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    // The size known up front: one allocation and, for a file that does not change while it is
    // read, one read call. A file that grows meanwhile is read to its end all the same.
    std::vector<std::uint8_t> out(S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) + 1
                                                      : std::size_t{65536});
    std::size_t done = 0;
    for (;;) {
        // The spare byte leaves room for the read that reports the end: a 100-byte file gets 101
        // bytes, so done is 100 and nothing is doubled. A zero-length request would look like the
        // end of the file.
        if (done == out.size())
            out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return out;
}

} // namespace movra::codec
