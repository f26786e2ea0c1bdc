#pragma once
// Settings store standing in for the per-user and machine-wide registry.
//
// Two roots, each one INI-style text file:
//   current user:  $XDG_CONFIG_HOME/Tolvane/registry.ini (~/.config when unset);
//   local machine: /etc/xdg/Tolvane/registry.ini, read-only.
// Tests move either folder (QUINTREL_SETTINGS_DIR, QUINTREL_MACHINE_SETTINGS_DIR:
// platform/TTestConfig.h).
// Key paths ("software\Tolvane\MOVRA") and value names are compared without case; a leading
// backslash is ignored. Values are typed: string, Boolean, 1-byte binary, 32-bit integer.
// Every write is a locked read-modify-write of the whole file followed by an atomic replace,
// so two processes writing at once lose no value and a torn write leaves the old file.
// The file format is described in docs/formats/settings-store.md.

#include "platform/MovraError.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace movra::platform {

enum class TRootKey { CurrentUser, LocalMachine };

class ERegistryError : public EMovraError {
public:
    using EMovraError::EMovraError;
};

class TRegistry {
public:
    explicit TRegistry(TRootKey root = TRootKey::CurrentUser);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens a key for writing; with canCreate a missing key is created (written at once). False
    // when the key is missing and may not be created, or when the root cannot be written (the
    // local-machine root never can: open its keys read-only).
    bool OpenKey(std::string_view key, bool canCreate);
    bool OpenKeyReadOnly(std::string_view key);
    void CloseKey();
    bool KeyExists(std::string_view key) const;
    bool ValueExists(std::string_view name) const;
    const std::string& CurrentPath() const { return currentKey_; }

    // Reads give nullopt when the value is missing or holds another type.
    std::optional<std::string> ReadString(std::string_view name) const;
    std::optional<bool> ReadBool(std::string_view name) const;
    std::optional<std::uint8_t> ReadByte(std::string_view name) const; // 1-byte binary
    std::optional<std::int32_t> ReadInteger(std::string_view name) const;

    // Writes raise ERegistryError when no key is open, the key is read-only or the file
    // cannot be replaced.
    void WriteString(std::string_view name, std::string_view value);
    void WriteBool(std::string_view name, bool value);
    void WriteByte(std::string_view name, std::uint8_t value);
    void WriteInteger(std::string_view name, std::int32_t value);
    bool DeleteValue(std::string_view name); // false when there was no such value

    // Path of the file behind a root (for messages and tests); empty when no folder is known.
    static std::string StorePath(TRootKey root);

private:
    void Write(std::string_view name,
               std::variant<std::string, bool, std::uint8_t, std::int32_t> value);

    struct TState; // the store as last read
    std::unique_ptr<TState> state_;
    TRootKey root_;
    std::string currentKey_;
    bool readOnly_ = false;
    bool open_ = false;
};

} // namespace movra::platform
