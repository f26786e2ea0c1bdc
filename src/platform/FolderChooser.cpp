#include "platform/FolderChooser.h"

#include "platform/Folders.h"

#include <algorithm>
#include <system_error>

namespace movra::platform {

namespace fs = std::filesystem;

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperText(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = Upper(c);
    return out;
}

// One pattern against a name, both in capitals: '*' any run, '?' any one character.
bool Wildcard(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool Hidden(const std::string& name) {
    return !name.empty() && name.front() == '.';
}

bool LessNoCase(const std::string& a, const std::string& b) {
    const std::string ua = UpperText(a), ub = UpperText(b);
    return ua != ub ? ua < ub : a < b;
}

// The shown entries of a folder with their kinds, unsorted.
template <typename F> void ForEachShown(const fs::path& folder, unsigned attributes, F&& f) {
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (Hidden(name) && !(attributes & kShowHidden))
            continue;
        std::error_code kind;
        const bool isFolder = it->is_directory(kind);
        if (isFolder && !(attributes & kShowFolders))
            continue;
        if (!isFolder && !it->is_regular_file(kind))
            continue;
        f(name);
    }
}

} // namespace

bool MaskMatches(std::string_view name, std::string_view mask) {
    const std::string upper = UpperText(name);
    bool any = false;
    std::size_t start = 0;
    while (start <= mask.size()) {
        const std::size_t end = std::min(mask.find(';', start), mask.size());
        std::string_view pattern = mask.substr(start, end - start);
        while (!pattern.empty() && pattern.front() == ' ')
            pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ')
            pattern.remove_suffix(1);
        if (!pattern.empty()) {
            any = true;
            if (pattern == "*.*" || Wildcard(UpperText(pattern), upper))
                return true;
        }
        start = end + 1;
    }
    return !any;
}

std::vector<std::string> ListShownFiles(const fs::path& folder, std::string_view mask,
                                        unsigned attributes) {
    std::vector<std::string> out;
    ForEachShown(folder, attributes, [&](const std::string& name) {
        if (MaskMatches(name, mask))
            out.push_back(name);
    });
    std::sort(out.begin(), out.end(), LessNoCase);
    return out;
}

bool FolderHolds(const fs::path& folder, const std::vector<std::string>& names) {
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& n) { return FindFileNoCase(folder, n).has_value(); });
}

bool FolderAccepted(const std::string& folder, const std::vector<std::string>& foundBefore,
                    bool allFiles, const std::vector<std::string>& names,
                    const TFolderAccept& accept, std::string& refusal) {
    refusal.clear();
    if (std::find(foundBefore.begin(), foundBefore.end(), folder) != foundBefore.end())
        return false;
    if (allFiles && !FolderHolds(folder, names))
        return false;
    return !accept || accept(folder, names, refusal);
}

TDownloadLine DownloadLine(const std::string& address, const std::vector<std::string>& names) {
    struct TProduct {
        const char* names[2];
        const char* text;
        const char* installer;
    };
    static const TProduct products[] = {
        {{"LOMBA.CNT", nullptr},
         "Click here to download the Geographic Brevmark.",
         "lombawin-setup.run"},
        {{"TOLVANE", "TOLVANE.EXE"},
         "Click here to download the Trelliq Library.",
         "trelliq-setup.run"},
        {{"MOVRAWIN", "MOVRAWIN.EXE"},
         "Click here to download the Quintrel.",
         "quintrel-setup.run"},
    };
    TDownloadLine line;
    if (address.empty())
        return line;
    for (const auto& name : names) {
        const std::string upper = UpperText(fs::path(name).filename().string());
        for (const auto& product : products) {
            if (upper != product.names[0] && (!product.names[1] || upper != product.names[1]))
                continue;
            line.text = product.text;
            line.address = address;
            if (line.address.back() != '/')
                line.address += '/';
            line.address += product.installer;
            return line;
        }
    }
    return line;
}

TFolderSearch::TFolderSearch(fs::path root, std::string mask, unsigned attributes,
                             std::vector<std::string> names,
                             std::function<bool(const std::string&)> accept)
    : mask_(std::move(mask)), attributes_(attributes), accept_(std::move(accept)) {
    for (const auto& n : names)
        upperNames_.push_back(UpperText(n));
    pending_.push_back(root.empty() ? fs::path("/") : std::move(root));
}

bool TFolderSearch::Holds(const fs::path& folder) const {
    bool holds = false;
    ForEachShown(folder, attributes_, [&](const std::string& name) {
        if (holds || !MaskMatches(name, mask_))
            return;
        holds = upperNames_.empty() || std::find(upperNames_.begin(), upperNames_.end(),
                                                 UpperText(name)) != upperNames_.end();
    });
    return holds;
}

void TFolderSearch::PushSubfolders(const fs::path& folder) {
    std::vector<std::string> subs;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    const bool atRoot = folder == fs::path("/");
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        if (!it->is_directory(kind))
            continue;
        const std::string name = it->path().filename().string();
        if (atRoot && (name == "proc" || name == "sys" || name == "dev"))
            continue;
        subs.push_back(name);
    }
    std::sort(subs.begin(), subs.end(), LessNoCase);
    // The stack takes them last first, so that the first name is examined next.
    for (auto i = subs.rbegin(); i != subs.rend(); ++i)
        pending_.push_back(folder / *i);
}

TFolderSearch::TStep TFolderSearch::Step(std::size_t budget) {
    found_.clear();
    for (std::size_t done = 0; done < budget; ++done) {
        if (pending_.empty())
            return TStep::Done;
        const fs::path folder = std::move(pending_.back());
        pending_.pop_back();
        std::error_code ec;
        const fs::path canonical = fs::canonical(folder, ec);
        if (ec || !visited_.insert(canonical.string()).second)
            continue;
        ++examined_;
        PushSubfolders(folder);
        std::string text = folder.string();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        if (Holds(folder) && (!accept_ || accept_(text))) {
            found_ = std::move(text);
            return TStep::Found;
        }
    }
    return pending_.empty() ? TStep::Done : TStep::Running;
}

} // namespace movra::platform
