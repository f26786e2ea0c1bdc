// The floor of a whole run of the command line: a bare process that reads every release file
// of a folder (each regular file in it that is not a program) with the plain sized read of
// ReadFile.h, and prints nothing. Exit status 1 when a file cannot be read, 2 without a folder.
#include "ReadFile.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::fputs("usage: read_floor FOLDER\n", stderr);
        return 2;
    }
    std::vector<std::uint8_t> buffer;
    std::error_code ec;
    for (fs::directory_iterator it(argv[1], ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) ||
            (it->status(ec).permissions() & fs::perms::owner_exec) != fs::perms::none)
            continue;
        if (movra::bench::ReadFileInto(it->path(), buffer) < 0)
            return 1;
    }
    return ec ? 2 : 0;
}
