/*
 * Computes SHA-256 digests through libcrypto functions looked up at run time, and converts digests
 * to and from hexadecimal text. Crypto() loads the function table once for the process, and each
 * hasher goes through it. A hasher owns one digest context from its constructor to its destructor,
 * with Add called as often as needed and then Finish once. The helpers for a byte span and for a
 * file both run that sequence.
 */
#include "codec/Sha256.h"

#include "platform/TDynamicLibrary.h"

#include <cerrno>
#include <fcntl.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace movra::codec {

namespace {

// libcrypto, opened at the first digest: a start whose release was found sound before hashes
// nothing, and the programs do not link it (platform/TDynamicLibrary.h).
struct TCryptoApi {
    // decltype takes the signatures from the OpenSSL header without referring to the functions
    // themselves, so the compiler checks the calls and the linker needs no libcrypto. Each member
    // must be bound to the function of the same signature.
    decltype(&::EVP_MD_CTX_new) ctxNew;
    decltype(&::EVP_MD_CTX_free) ctxFree;
    decltype(&::EVP_sha256) sha256;
    decltype(&::EVP_DigestInit_ex) init;
    decltype(&::EVP_DigestUpdate) update;
    decltype(&::EVP_DigestFinal_ex) finish;
};

const TCryptoApi& Crypto() {
    struct TLoaded {
        platform::TDynamicLibrary library{"libcrypto.so.3"};
        TCryptoApi api{};
        TLoaded() {
            library.Bind("EVP_MD_CTX_new", api.ctxNew);
            library.Bind("EVP_MD_CTX_free", api.ctxFree);
            library.Bind("EVP_sha256", api.sha256);
            library.Bind("EVP_DigestInit_ex", api.init);
            library.Bind("EVP_DigestUpdate", api.update);
            library.Bind("EVP_DigestFinal_ex", api.finish);
        }
    };
    // A local static is initialised once even when several threads arrive together. The outcome is
    // kept: if the library did not open, each later call raises the error again.
    static const TLoaded loaded;
    if (!loaded.library.Ok())
        throw std::runtime_error("SHA-256: " + loaded.library.Error());
    return loaded.api;
}

} // namespace

struct TSha256Hasher::TState {
    EVP_MD_CTX* ctx = nullptr;
    bool finished = false;
};

TSha256Hasher::TSha256Hasher() : state_(std::make_unique<TState>()) {
    const TCryptoApi& c = Crypto();
    state_->ctx = c.ctxNew();
    // Only an exhausted memory fails here: that is no answer about the bytes.
    if (!state_->ctx || c.init(state_->ctx, c.sha256(), nullptr) != 1) {
        // The destructor does not run for an object whose constructor throws, so the context is
        // freed here. Freeing a null context does nothing, which covers a failed ctxNew.
        c.ctxFree(state_->ctx);
        throw std::bad_alloc();
    }
}

TSha256Hasher::~TSha256Hasher() {
    Crypto().ctxFree(state_->ctx); // opened by the constructor
}

void TSha256Hasher::Add(std::span<const std::uint8_t> bytes) {
    // libcrypto's context must not be updated after its final step without a new init, so the flag
    // stops the call before it gets there.
    if (state_->finished)
        throw std::logic_error("SHA-256: bytes added after the digest was taken");
    if (bytes.empty())
        return;
    if (Crypto().update(state_->ctx, bytes.data(), bytes.size()) != 1)
        throw std::bad_alloc();
}

TSha256 TSha256Hasher::Finish() {
    if (state_->finished)
        throw std::logic_error("SHA-256: the digest was taken already");
    TSha256 out{};
    unsigned int n = 0;
    // A SHA-256 digest fills all 32 bytes of out; any other length is refused rather than returned
    // partly filled.
    if (Crypto().finish(state_->ctx, out.data(), &n) != 1 || n != out.size())
        throw std::bad_alloc();
    state_->finished = true;
    return out;
}

TSha256 Sha256(std::span<const std::uint8_t> bytes) {
    TSha256Hasher h;
    h.Add(bytes);
    return h.Finish();
}

std::optional<TFileSum> Sha256OfFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    TSha256Hasher h;
    TFileSum out;
    // One buffer of 1 MiB serves the whole file, so memory use does not grow with the file's size.
    std::vector<std::uint8_t> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        h.Add({buffer.data(), static_cast<std::size_t>(n)});
        // Counted from the bytes actually hashed, not from the file's metadata, so size and sum
        // describe the same content even if the file changes during the read.
        out.size += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    out.sum = h.Finish();
    return out;
}

std::string Sha256Hex(const TSha256& sum) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (const std::uint8_t b : sum) {
        // The high four bits come first: the byte 0xAF is written as "af".
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::optional<TSha256> ParseSha256Hex(std::string_view hex) {
    if (hex.size() != 64)
        return std::nullopt;
    // Uppercase letters give -1, so each digest has a single accepted spelling.
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    TSha256 out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // The shift binds tighter than the or: "af" gives 10 << 4 | 15 = 175.
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return out;
}

} // namespace movra::codec
