#pragma once
// The help-topic map: help/topics.map beside the program names the page of each help topic,
// one "number=page" a line. Blank lines and lines starting with "#" are notes; a line that is
// not a topic number (1 to 99999) followed by a plain page name is left out, as is every
// line after the first 4,096 and a file beyond kMaxTopicMapBytes. A plain page name is a file
// name inside the help folder: letters, digits, "-", "_" and ".", ending in ".html", never
// starting with ".". The first line of a topic wins.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace movra::base {

inline constexpr std::size_t kMaxTopicMapBytes = 64 * 1024;

bool IsPlainHelpPageName(std::string_view name);
std::map<int, std::string> ParseHelpTopicMap(std::string_view text);

} // namespace movra::base
