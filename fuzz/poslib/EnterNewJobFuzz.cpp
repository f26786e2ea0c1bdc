// The Enter New Job finder driven by typed text, keys and clicks over positions of any titles:
// whatever the input, the current row stays on the list (or is -1 on an empty list), the first
// visible row is never negative, OK is enabled exactly when there are rows, and the chosen
// position is a position of the block.
//
// Input: a count N (0..63), N titles (a length byte 0..15, then its bytes; each title's first
// byte also picks its Pelt code, a multiple of 7 making a hybrid job), then actions of two
// bytes each (what, and its argument).
#include "poslib/TEnterNewJob.h"
#include "poslib/TPosDatabase.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace movra::poslib;

struct TFixture {
    fs::path folder;
    movra::platform::TScriptedMessages messages;
    TPosDatabase* db = nullptr;

    TFixture() {
        std::string dir = (fs::temp_directory_path() / "newjob-fuzz-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr)
            std::abort();
        folder = dir;
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        db = new TPosDatabase(messages, "_MovraGMemNewJobFuzz" + std::to_string(::getpid()));
    }
    ~TFixture() {
        delete db;
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void Check(bool holds) {
    if (!holds)
        std::abort();
}

void CheckState(const TEnterNewJob& job, std::uint16_t count) {
    Check(job.CurrentRow() >= -1 && job.CurrentRow() < job.RowCount());
    Check(job.RowCount() == 0 || job.CurrentRow() >= 0);
    Check(job.TopRow() >= 0);
    Check(job.ChosenPosition() <= count);
    Check(job.OkEnabled() == (job.RowCount() > 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TFixture fixture;
    TPosDatabase& db = *fixture.db;
    std::size_t at = 0;
    const auto next = [&]() -> int { return at < size ? data[at++] : -1; };

    const int n = std::max(next(), 0) % 64;
    std::vector<std::pair<std::string, int>> titles;
    for (int i = 0; i < n && at < size; ++i) {
        const int len = next() % 16;
        std::string title;
        for (int k = 0; k < len && at < size; ++k)
            title += static_cast<char>(next());
        titles.emplace_back(title, title.empty() ? 0 : static_cast<unsigned char>(title[0]));
    }
    std::sort(titles.begin(), titles.end(), [](const auto& a, const auto& b) {
        return UpperCase1252(a.first) < UpperCase1252(b.first);
    });
    TPosSharedData& shared = db.Shared();
    shared.count = static_cast<std::uint16_t>(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        TPosDataRec rec{};
        rec.name.Set(titles[i].first);
        rec.id = static_cast<std::uint16_t>(i + 1);
        rec.dot = titles[i].second % 7 == 0 ? -1 : 100000000 + titles[i].second % 5;
        rec.tolvane = titles[i].second;
        rec.SBLScreenVer = static_cast<std::uint8_t>(titles[i].second % 2);
        shared.recs[i] = rec;
    }
    shared.industryFilter = 0;

    TPosFilterSettings filter;
    TNewJobMemory memory;
    TNewJobEnv env;
    env.db = &db;
    env.filter = &filter;
    env.semantic = {{"1", 0.5}, {"65", 0.25}};
    TNewJobArgs args;
    args.firstKey = static_cast<char16_t>(std::max(next(), 0));
    args.execOnly = (args.firstKey & 1) != 0;
    args.levelsOnly = (args.firstKey & 2) != 0;
    TEnterNewJob job(env, memory, args);
    const auto count = shared.count;
    CheckState(job, count);

    for (int what = next(), arg = next(); what >= 0 && arg >= 0; what = next(), arg = next()) {
        switch (what % 9) {
        case 0: {
            const std::string text(1, static_cast<char>(arg));
            job.SetSearchText(job.SearchText() + text);
            break;
        }
        case 1:
            job.Key(static_cast<TNewJobFocus>(arg % 5), static_cast<TNewJobKey>((arg / 5) % 9),
                    static_cast<char>(arg));
            break;
        case 2:
            job.SelectRow(arg - 3);
            break;
        case 3:
            filter.UseTitleText = (arg & 1) != 0;
            filter.TitleText = std::string(1, static_cast<char>(arg | 0x40));
            job.FilterEdited();
            break;
        case 4:
            job.SetUseFilter((arg & 1) != 0);
            break;
        case 5:
            job.SetSemantic((arg & 1) != 0);
            break;
        case 6:
            job.FillAltTitles();
            job.SetAltTitleChoice(arg % 4);
            break;
        case 7:
            job.SetTopRow(arg);
            job.SetVisibleRows(arg % 7);
            break;
        default:
            for (int r = -1; r <= job.RowCount(); ++r)
                for (auto c : job.Columns()) {
                    (void)job.Cell(r, c);
                    (void)job.Bold(r);
                    (void)job.Maroon(r);
                }
            (void)job.Preview();
            break;
        }
        CheckState(job, count);
    }
    job.Close((next() & 1) != 0);
    (void)job.ClipboardText(std::chrono::year{2027} / 1 / 4);
    return 0;
}
