#pragma once
// A private temporary folder per test, and small file helpers.

#include <string>

namespace movra::base::test {

class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The folder, ending with '/'.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

void WriteText(const std::string& fileName, const std::string& text);
std::string ReadText(const std::string& fileName);
// Names in `folder` (sorted), hidden ones included.
std::string ListNames(const std::string& folder);

} // namespace movra::base::test
