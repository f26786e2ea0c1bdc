#pragma once
// A fresh private folder per test, removed afterwards.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

namespace movra::engine::test {

class TTempFolder {
public:
    TTempFolder() {
        char pattern[] = "/tmp/quintrel-engine-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& name, std::string_view text) const {
        Write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

private:
    std::filesystem::path path_;
};

} // namespace movra::engine::test
