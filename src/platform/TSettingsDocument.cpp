#include "platform/TSettingsDocument.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace movra::platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class TField { Path, Name, Text };

// Percent-encodes the bytes that would change the meaning of a line: controls, '%', blanks at
// either end (the parser trims), and per field ']' (paths) or '=', '[', ';', '#' (names).
std::string Encode(std::string_view raw, TField field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        bool escape = c < 0x20 || c == 0x7F || c == '%';
        if ((c == ' ' || c == '\t') && (i == 0 || i + 1 == raw.size()))
            escape = true;
        if (field == TField::Path && c == ']')
            escape = true;
        // A name starts its line, so a leading [, ; or # would read as a header or comment, and =
        // would end the name early. The name a=b becomes a%3Db.
        if (field == TField::Name && (c == '=' || c == '[' || c == ';' || c == '#'))
            escape = true;
        if (escape) {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Undoes Encode: %3D gives 3 * 16 + 13 = 61, the = sign. A percent sign without two hex digits
// after it rejects the whole text, and out may then hold a partial result.
bool Decode(std::string_view encoded, std::string& out) {
    out.clear();
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            out.push_back(encoded[i]);
            continue;
        }
        if (i + 2 >= encoded.size())
            return false;
        const int hi = HexDigit(encoded[i + 1]);
        const int lo = HexDigit(encoded[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

bool ParseValue(std::string_view text, TSettingVariant& value) {
    // The shortest valid text is s: alone, an empty string.
    if (text.size() < 2 || text[1] != ':')
        return false;
    const std::string_view body = text.substr(2);
    switch (text[0]) {
    case 's': {
        std::string decoded;
        if (!Decode(body, decoded))
            return false;
        value = std::move(decoded);
        return true;
    }
    case 'b':
        if (body != "0" && body != "1")
            return false;
        value = body == "1";
        return true;
    case 'x': {
        if (body.size() != 2 || HexDigit(body[0]) < 0 || HexDigit(body[1]) < 0)
            return false;
        value = static_cast<std::uint8_t>(HexDigit(body[0]) * 16 + HexDigit(body[1]));
        return true;
    }
    case 'i': {
        std::int32_t number = 0;
        const char* end = body.data() + body.size();
        // from_chars takes a minus sign but no plus or blanks and reports overflow, so
        // i:2147483648 is rejected; the ptr check rejects trailing characters, as in i:12x.
        const auto [ptr, ec] = std::from_chars(body.data(), end, number);
        if (body.empty() || ec != std::errc() || ptr != end)
            return false;
        value = number;
        return true;
    }
    default:
        return false;
    }
}

std::string FormatValue(const TSettingVariant& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The index follows the order of alternatives in TSettingVariant, so reordering those means
    // changing these cases too.
    switch (value.index()) {
    case 0:
        return "s:" + Encode(std::get<std::string>(value), TField::Text);
    case 1:
        return std::get<bool>(value) ? "b:1" : "b:0";
    case 2: {
        const std::uint8_t b = std::get<std::uint8_t>(value);
        return std::string("x:") + kHex[b >> 4] + kHex[b & 0xF];
    }
    default:
        return "i:" + std::to_string(std::get<std::int32_t>(value));
    }
}

} // namespace

std::string TSettingsDocument::NormaliseKey(std::string_view key) {
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return std::string(key);
}

const TSettingsKey* TSettingsDocument::FindKey(std::string_view key) const {
    const std::string path = NormaliseKey(key);
    for (const auto& k : keys)
        if (EqualsIgnoringAsciiCase(k.path, path))
            return &k;
    return nullptr;
}

TSettingsKey& TSettingsDocument::AddKey(std::string_view key) {
    const std::string path = NormaliseKey(key);
    for (auto& k : keys)
        if (EqualsIgnoringAsciiCase(k.path, path))
            return k;
    keys.push_back({NormaliseKey(key), {}});
    return keys.back();
}

bool TSettingsDocument::KeyExists(std::string_view key) const {
    const std::string path = NormaliseKey(key);
    if (path.empty())
        return true;
    for (const auto& k : keys) {
        if (EqualsIgnoringAsciiCase(k.path, path))
            return true;
        if (k.path.size() > path.size() && k.path[path.size()] == '\\' &&
            EqualsIgnoringAsciiCase(std::string_view(k.path).substr(0, path.size()), path))
            return true;
    }
    return false;
}

const TSettingValue* TSettingsDocument::FindValue(const TSettingsKey& key, std::string_view name) {
    for (const auto& v : key.values)
        if (EqualsIgnoringAsciiCase(v.name, name))
            return &v;
    return nullptr;
}

void TSettingsDocument::SetValue(TSettingsKey& key, std::string_view name, TSettingVariant value) {
    for (auto& v : key.values) {
        if (EqualsIgnoringAsciiCase(v.name, name)) {
            v.value = std::move(value);
            return;
        }
    }
    key.values.push_back({std::string(name), std::move(value)});
}

bool TSettingsDocument::DeleteValue(TSettingsKey& key, std::string_view name) {
    const auto it = std::find_if(key.values.begin(), key.values.end(), [&](const TSettingValue& v) {
        return EqualsIgnoringAsciiCase(v.name, name);
    });
    if (it == key.values.end())
        return false;
    key.values.erase(it);
    return true;
}

TSettingsDocument ParseSettings(std::string_view text) {
    TSettingsDocument doc;
    if (text.size() > kMaxSettingsFileSize) {
        doc.skippedLines = 1;
        return doc;
    }
    // An index, not a pointer: adding keys moves the vector.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t current = kNone;
    std::string decoded;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = TrimSpacesAndTabs(line);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.size() < 2 || line.back() != ']' ||
                !Decode(line.substr(1, line.size() - 2), decoded)) {
                // The values that follow belong to no key we can name: skip them too.
                current = kNone;
                ++doc.skippedLines;
                continue;
            }
            current = static_cast<std::size_t>(&doc.AddKey(decoded) - doc.keys.data());
            continue;
        }
        const std::size_t eq = line.find('=');
        TSettingVariant value;
        if (current == kNone || eq == std::string_view::npos ||
            !Decode(TrimSpacesAndTabs(line.substr(0, eq)), decoded) || decoded.empty() ||
            !ParseValue(TrimSpacesAndTabs(line.substr(eq + 1)), value)) {
            ++doc.skippedLines;
            continue;
        }
        TSettingsDocument::SetValue(doc.keys[current], decoded, std::move(value));
    }
    return doc;
}

std::string SerializeSettings(const TSettingsDocument& document) {
    std::string out = "; Quintrel settings store. Values: s: text, b: Boolean, x: one byte (hex), "
                      "i: 32-bit integer.\n";
    // A key without values still gets its header, which is how an empty key created by OpenKey
    // survives a reload.
    for (const auto& key : document.keys) {
        out += "\n[" + Encode(key.path, TField::Path) + "]\n";
        for (const auto& v : key.values)
            out += Encode(v.name, TField::Name) + "=" + FormatValue(v.value) + "\n";
    }
    return out;
}

} // namespace movra::platform
