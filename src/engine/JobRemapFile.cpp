/*
 * Converts the title remap list between its text form and pairs of UTF-8 titles. Parsing is
 * lenient and drops lines that lack a title, while encoding is strict: each title passes
 * CheckedField, and one bad title stops the whole list before any bytes are returned.
 */
#include "engine/JobRemapFile.h"

#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "posformat/TextFiles.h"

#include <stdexcept>
#include <string_view>

namespace movra::engine {

std::vector<TRemapEntry> ParseJobRemap(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<TRemapEntry> entries;
    for (const auto& line : posformat::SplitLines(raw)) {
        const std::string text = base::Cp1252ToUtf8(line);
        TRemapEntry e{base::GetField(text, 1, ',', true, true),
                      base::GetField(text, 2, ',', true, true)};
        if (!e.oldTitle.empty() && !e.newTitle.empty())
            entries.push_back(std::move(e));
    }
    return entries;
}

namespace {

std::string CheckedField(const std::string& title) {
    // Builds the exception and leaves the throw to each check, so every message names the title.
    auto bad = [&](const char* why) {
        return std::invalid_argument("JobRemap.txt: title \"" + title + "\" " + why);
    };
    if (title.empty())
        throw bad("is empty");
    if (base::TrimBlanks(title) != title)
        throw bad("has blanks at an end");
    for (char c : title)
        if (c == '"' || c == '\r' || c == '\n')
            throw bad("holds a double quote or a line break");
    auto bytes = base::Utf8ToCp1252Exact(title);
    if (!bytes)
        throw bad("has a character outside Windows-1252");
    // The quotes keep a comma inside the field: Clerk, Senior is written as "Clerk, Senior" and
    // stays one title.
    return "\"" + *bytes + "\"";
}

} // namespace

std::vector<std::uint8_t> EncodeJobRemap(const std::vector<TRemapEntry>& entries) {
    std::string text;
    for (const auto& e : entries)
        text += CheckedField(e.oldTitle) + "," + CheckedField(e.newTitle) + "\r\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace movra::engine
