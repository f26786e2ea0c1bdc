// The help page a topic opens (help/topics.map, lines "number=page"). The input is the map, written
// into a help folder that holds a few pages, a folder and (when the input's first byte is
// odd) the index page. The page found for any topic must be a file of the help folder itself
// (never one beside it, a folder, or a name cut short at a zero byte), and with the index
// page there every topic finds one.
#include "base/TProgram.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TFolder {
    fs::path root;
    std::string help; // root/help/, with the trailing '/'
    TFolder() {
        std::string pattern = (fs::temp_directory_path() / "quintrel-help-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        help = (root / "help").string() + "/";
        fs::create_directories(root / "help" / "folder.html");
        for (const char* page : {"a.html", "b c.html", "6005.htm"})
            std::ofstream(help + page) << "<html></html>";
        // A page beside the help folder, which the map must not reach.
        std::ofstream(root / "outside.html") << "<html></html>";
    }
    ~TFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TFolder folder;
    const bool index = size > 0 && (data[0] & 1) != 0;
    const std::string_view map(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(folder.help + "topics.map", std::ios::binary | std::ios::trunc);
        out.write(map.data(), static_cast<std::streamsize>(map.size()));
    }
    std::error_code ec;
    if (index)
        std::ofstream(folder.help + "index.html") << "<html></html>";
    else
        fs::remove(folder.help + "index.html", ec);

    // The topics the map names, and a few it may not.
    std::vector<int> topics{0, 1, -1, 6005, INT_MAX, INT_MIN};
    for (std::size_t at = 0; at < map.size() && topics.size() < 64;) {
        std::size_t end = map.find('\n', at);
        if (end == std::string_view::npos)
            end = map.size();
        int topic = 0;
        const std::string_view line = map.substr(at, end - at);
        if (std::from_chars(line.data(), line.data() + line.size(), topic).ec == std::errc())
            topics.push_back(topic);
        at = end + 1;
    }
    for (const int topic : topics) {
        const std::string page = movra::base::HelpPage(folder.help, topic);
        if (page.empty()) {
            if (index)
                std::abort();
            continue;
        }
        if (!page.starts_with(folder.help))
            std::abort();
        const std::string name = page.substr(folder.help.size());
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find('\0') != std::string::npos || !fs::is_regular_file(page, ec))
            std::abort();
    }
    return 0;
}
