#pragma once
// The in-memory form of one settings store file and its text codec (the format is described in
// docs/formats/settings-store.md). Parsing never fails: a line that cannot be understood is
// skipped and counted, so a damaged or hostile file yields whatever it holds that is valid.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace movra::platform {

enum class TSettingType { String, Bool, Byte, Integer };

// Alternatives in TSettingType order.
using TSettingVariant = std::variant<std::string, bool, std::uint8_t, std::int32_t>;

struct TSettingValue {
    std::string name; // spelling of the first write; compared without case
    TSettingVariant value;

    TSettingType Type() const { return static_cast<TSettingType>(value.index()); }
};

struct TSettingsKey {
    std::string path; // normalised: no leading or trailing '\'
    std::vector<TSettingValue> values;
};

class TSettingsDocument {
public:
    // Key paths: a leading or trailing '\' is dropped; comparison is without case (ASCII).
    static std::string NormaliseKey(std::string_view key);

    // The key with exactly this path, or nullptr.
    const TSettingsKey* FindKey(std::string_view key) const;
    TSettingsKey& AddKey(std::string_view key); // the existing key, or a new one
    // True when the key exists itself or as the parent of an existing key (the empty path is
    // the root and always exists).
    bool KeyExists(std::string_view key) const;

    static const TSettingValue* FindValue(const TSettingsKey& key, std::string_view name);
    static void SetValue(TSettingsKey& key, std::string_view name, TSettingVariant value);
    static bool DeleteValue(TSettingsKey& key, std::string_view name);

    std::vector<TSettingsKey> keys;
    std::size_t skippedLines = 0; // lines of the parsed text that were not understood
};

// Files larger than this are not parsed (their readers see an empty store and writers refuse
// to replace them).
inline constexpr std::size_t kMaxSettingsFileSize = 16u * 1024u * 1024u;

TSettingsDocument ParseSettings(std::string_view text);
std::string SerializeSettings(const TSettingsDocument& document);

} // namespace movra::platform
