/*
 * Creates a temporary folder that lives as long as its object, and reads, writes and lists files
 * for the tests. Paths are joined as plain text, which works because the folder's path is stored
 * with a trailing '/'.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace movra::base::test {

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "fileio-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
}

TTempFolder::~TTempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    fs::remove_all(path_, ec);
}

void WriteText(const std::string& fileName, const std::string& text) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + fileName);
}

std::string ReadText(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream s;
    // A file that is empty or cannot be opened gives "" in both cases.
    s << in.rdbuf();
    return s.str();
}

std::string ListNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so sorting makes the result comparable, as in "a,b".
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& n : names)
        joined += (joined.empty() ? "" : ",") + n;
    return joined;
}

} // namespace movra::base::test
