#include "base/HelpTopics.h"

#include <algorithm>

namespace movra::base {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool IsPlainHelpPageName(std::string_view name) {
    constexpr std::string_view kExt = ".html";
    if (name.size() <= kExt.size() || name.size() > 100 || name.front() == '.' ||
        !name.ends_with(kExt))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '_' || c == '.';
    });
}

std::map<int, std::string> ParseHelpTopicMap(std::string_view text) {
    std::map<int, std::string> topics;
    if (text.size() > kMaxTopicMapBytes)
        return topics;
    int lines = 0;
    while (!text.empty() && lines++ < 4096) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view number = Trim(line.substr(0, eq));
        const std::string_view page = Trim(line.substr(eq + 1));
        if (number.empty() || number.size() > 5 ||
            !std::all_of(number.begin(), number.end(), IsDigit))
            continue;
        int topic = 0;
        for (char c : number)
            topic = topic * 10 + (c - '0');
        if (topic == 0 || !IsPlainHelpPageName(page))
            continue;
        topics.emplace(topic, std::string(page));
    }
    return topics;
}

} // namespace movra::base
