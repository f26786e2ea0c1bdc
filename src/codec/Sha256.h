#pragma once
// SHA-256 (FIPS 180-4) of bytes and of files, for the release's manifest: the data kit writes
// the sum of every release file it makes, and the programs check the files against it. The
// digest is computed by the system's cryptography library (libcrypto), opened at the first
// digest; a library that cannot be opened is std::runtime_error naming it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace movra::codec {

using TSha256 = std::array<std::uint8_t, 32>;

// The digest of bytes fed in pieces. A hasher gives one digest: Add after Finish, or a second
// Finish, is std::logic_error.
class TSha256Hasher {
public:
    TSha256Hasher();
    ~TSha256Hasher();
    TSha256Hasher(const TSha256Hasher&) = delete;
    TSha256Hasher& operator=(const TSha256Hasher&) = delete;

    void Add(std::span<const std::uint8_t> bytes);
    TSha256 Finish();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

TSha256 Sha256(std::span<const std::uint8_t> bytes);

// The digest of a whole file and the number of bytes read; nullopt when it cannot be opened
// or read.
struct TFileSum {
    TSha256 sum{};
    std::uint64_t size = 0;
};
std::optional<TFileSum> Sha256OfFile(const std::filesystem::path& path);

// 64 lowercase hexadecimal digits; the reading takes exactly that (nullopt otherwise).
std::string Sha256Hex(const TSha256& sum);
std::optional<TSha256> ParseSha256Hex(std::string_view hex);

} // namespace movra::codec
