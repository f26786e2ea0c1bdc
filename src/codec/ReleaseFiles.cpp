#include "codec/ReleaseFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace movra::codec {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return up(x) == up(y); });
}

} // namespace

std::optional<std::filesystem::path> FindReleaseFile(const std::filesystem::path& folder,
                                                     std::string_view name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path direct = folder / fs::path(std::string(name));
    if (fs::is_regular_file(direct, ec))
        return direct;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, name) && it->is_regular_file(ec) &&
            (!found || entry < found->filename().string()))
            found = it->path();
    }
    return found;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    std::uint8_t buf[65536];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
        out.insert(out.end(), buf, buf + n);
        if (n < sizeof buf)
            break;
    }
    if (std::ferror(f.get()))
        return std::nullopt;
    return out;
}

} // namespace movra::codec
