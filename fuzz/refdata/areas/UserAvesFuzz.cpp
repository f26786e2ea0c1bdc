// The user's file of user-defined averages, loaded over the release of the area database
// tests. The first byte picks the survey data date (bit 0: the date of the seeds, else a later
// one, so that the averages are recomputed) and the answer to the repair question (bit 1:
// Yes). The load runs read-only, so the file on disk must stay as it was; every live average
// must then be an area of the database, and adding, deleting and restoring one must hold up.
#include "AreaReleaseFixture.h"
#include "platform/TMessages.h"
#include "refdata/areas/TAreaDBase.h"
#include "refdata/areas/TUserAves.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace movra;
using namespace movra::refdata::areas;

const fs::path& Folder() {
    static const fs::path dir = [] {
        std::string templ = (fs::temp_directory_path() / "useraves-fuzz-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr)
            std::abort();
        movra::refdata::test::WriteAreaRelease(templ);
        return fs::path(templ);
    }();
    return dir;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const fs::path file = Folder() / kUserAveFileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const auto owner = movra::refdata::test::OpenAreaDatabase(Folder());
    TAreaDBase& db = *owner;
    platform::TScriptedMessages boxes;
    for (int i = 0; i < 8; ++i)
        boxes.Answer(data[0] & 2 ? platform::mrYes : platform::mrNo);
    TUserAves& aves = InstallUserAverages(
        db, {.file = file, .dataDate = data[0] & 1 ? 43466.0 : 43556.0, .readOnly = true}, boxes);

    for (int i = 0; i < aves.Count(); ++i) {
        const TCityDataRec rec = aves.GetDataRec(i);
        int found = -1;
        if (!db.cities.Find(aves.FullAreaName(i, false), true, false, found) ||
            !db.cities.Rec(found)->userDef)
            std::abort();
        (void)aves.AllAreasExist(rec);
        (void)aves.MemberAreas(rec);
    }
    try {
        TAreaLists lists;
        lists[3] = TAreaList{{"St Louis", 12}, {"Saint Paul", 11}};
        int idx = -1;
        // A damaged file takes no new average (the add reports it): only a saved one is
        // deleted and restored.
        if (aves.AddNewAverage("Fuzzed Average", lists, idx) &&
            aves.FindOnDisk("Fuzzed Average").fileSeek != -1) {
            if (!aves.Delete("Fuzzed Average") || aves.Deleted().empty())
                std::abort();
            (void)aves.Update("Restored", lists, static_cast<int>(aves.Deleted().size()) - 1);
        }
    } catch (const EUserAveError&) {
        // A damaged file is reported; nothing more to hold.
    }
    if (ReadBytes(file) != std::vector<std::uint8_t>(data + 1, data + size))
        std::abort();
    return 0;
}
