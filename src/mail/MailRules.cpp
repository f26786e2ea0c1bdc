#include "mail/MailRules.h"

#include <algorithm>
#include <cctype>

namespace movra::mail {

namespace {

bool IsControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsBareAddress(std::string_view a) {
    const auto at = a.find('@');
    // A leading "-" would read as an option to the desktop mail program.
    if (at == std::string_view::npos || at == 0 || at + 1 == a.size() || a.front() == '-' ||
        a.find('@', at + 1) != std::string_view::npos)
        return false;
    return std::none_of(a.begin(), a.end(), [](char c) {
        return IsControl(c) || c == ' ' || c == '\t' || c == '<' || c == '>' || c == '"' ||
               c == '(' || c == ')' || c == ',' || c == ';' || c == '\\';
    });
}

std::string Grouped(std::uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

void CheckHeaderText(std::string_view field, std::string_view value) {
    if (std::any_of(value.begin(), value.end(), IsControl))
        throw EMailError("The " + std::string(field) +
                         " field may not hold line breaks or other control characters.");
}

std::vector<std::string> SplitAddresses(std::string_view field, std::string_view text) {
    CheckHeaderText(field, text);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find_first_of(";,", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view item = Trim(text.substr(start, end - start));
        start = end + 1;
        if (item.empty())
            continue;
        std::string_view address = item;
        if (item.back() == '>') {
            const auto open = item.rfind('<');
            const std::string_view name =
                open == std::string_view::npos ? std::string_view() : Trim(item.substr(0, open));
            const bool nameOk = name.find_first_of("<>") == std::string_view::npos;
            if (open != std::string_view::npos && nameOk)
                address = item.substr(open + 1, item.size() - open - 2);
        }
        if (!IsBareAddress(address))
            throw EMailError("The " + std::string(field) + " field holds \"" + std::string(item) +
                             "\", which is not an e-mail address.");
        out.emplace_back(address);
    }
    return out;
}

std::string AttachmentCaption(bool exportMode, std::uint64_t bytes) {
    return std::string(exportMode ? "Exports" : "Attachments") + " (" + Grouped(bytes / 1024) +
           " kb)";
}

std::string ExportFileName(std::string_view tabCaption) {
    std::string name(tabCaption);
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

std::string ToggleAddress(std::string_view to, std::string_view address, bool add) {
    std::string field(to);
    if (add) {
        if (field.empty())
            field = address;
        else if (field.find(address) == std::string::npos)
            field += "; " + std::string(address);
    } else if (const auto at = field.find(address); at != std::string::npos) {
        std::size_t from = at;
        if (from >= 2 && field.compare(from - 2, 2, "; ") == 0)
            from -= 2;
        field.erase(from, at + address.size() - from);
    }
    if (field.rfind("; ", 0) == 0)
        field.erase(0, 2);
    return field;
}

bool IsFixedDocument(std::string_view fileName) {
    // The file's own name: a folder's name protects nothing.
    if (const auto slash = fileName.rfind('/'); slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    std::string lower(fileName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"abouttolvane", "method", "disclaimer"})
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

} // namespace movra::mail
