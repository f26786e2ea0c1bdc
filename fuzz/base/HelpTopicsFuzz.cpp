// The help-topic map as the program finds it beside itself: any bytes give a map, never a
// crash, and every page it names is a plain name inside the help folder.
#include "base/HelpTopics.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::base;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [topic, page] : ParseHelpTopicMap(text)) {
        if (topic < 1 || topic > 99999 || !IsPlainHelpPageName(page) ||
            page.find('/') != std::string::npos || page.find("..") == 0)
            std::abort();
    }
    return 0;
}
