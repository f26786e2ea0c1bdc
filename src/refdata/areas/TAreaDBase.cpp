/*
 * Loads the area database from its data files, from a cache of an earlier load, or with areas and
 * counties taken from a sibling program's folder, and answers country questions about single
 * areas. The constructor runs in a fixed order: settings, the list of sibling folders, a try at
 * the cache, then the files, and last the visible lists. CheckLombaDir does the sibling load both
 * there and later on a running database, and complete_ tells it which case it is in. The free
 * helpers locate the sibling's files and read a file in blocks with progress. The lists refer back
 * to the database for the filter.
 */
#include "refdata/areas/TAreaDBase.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TSettingsLists.h"
#include "platform/Folders.h"
#include "platform/SiblingFolders.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <algorithm>
#include <memory>

namespace movra::refdata::areas {
namespace {

namespace fs = std::filesystem;

// Only an absolute folder is taken for the sibling: a relative one would depend on the
// process's current folder.
bool UsableSiblingDir(const std::string& dir) {
    // The empty test comes first because front() needs at least one character. A NUL inside the
    // text is refused since system calls would end the path there.
    return !dir.empty() && dir.find('\0') == std::string::npos && dir.front() == '/';
}

// The sibling's area file in `dir` (made to end in '/') once its folder, data file and
// program are found; nullopt with the user's text in `why` otherwise.
std::optional<fs::path> SiblingAreaFile(std::string& dir, std::string& why) {
    // back() needs a non-empty text, so callers test the folder with UsableSiblingDir first. The
    // slash stays in the caller's string, even on failure: FirstSiblingFolder and CheckLombaDir
    // thus both arrive at "/opt/Lb/" for "/opt/Lb", and the constructor can compare the two texts
    // before it saves a cache.
    if (dir.back() != '/')
        dir += '/';
    // With an error code is_directory does not throw, so a folder that cannot be examined is
    // reported like one that does not exist.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        why = "Directory " + dir + " does not exist.";
        return std::nullopt;
    }
    const auto dat = platform::FindFileNoCase(dir, "Lomba.dat");
    bool program = false;
    // Any one of the four names is enough as the program, while the data file is needed in every
    // case.
    for (const char* exe : {"LOMBA.EXE", "LOMBAWIN.EXE", "lomba", "lombawin"})
        program = program || platform::FindFileNoCase(dir, exe).has_value();
    if (!dat || !program) {
        why = "Program file \"Lomba.exe\" and/or data file \"Lomba.dat\" not found in the "
              "directory: " +
              dir + ".";
        return std::nullopt;
    }
    return dat;
}

// A file's bytes, read into storage that is not cleared first.
struct TFileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    // The span only borrows the bytes. In a call such as DecodeStateFile(ReadFileBytes(...)) the
    // temporary lives until the whole expression has ended, which covers the decoding.
    operator std::span<const std::uint8_t>() const { return {data.get(), size}; }
};

// A whole file through the file primitives (a missing file is their open error), read in
// blocks so that a long load can report progress and be cancelled.
TFileBytes ReadFileBytes(const fs::path& path, const TLoadProgress& progress) {
    base::TMyFileStream in(path.string(), base::TFileMode::fmOpenRead);
    TFileBytes bytes;
    // A negative size counts as an empty file. The loop below then does not run, so the percentage
    // never divides by zero.
    bytes.size = static_cast<std::size_t>(std::max<std::int64_t>(in.Size(), 0));
    bytes.data = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size);
    // Without progress to report, the file is read at once.
    const std::size_t block = progress ? std::size_t{65536} : std::max<std::size_t>(bytes.size, 1);
    // With progress, a file of 150000 bytes is read as 65536, 65536 and 18928 bytes and reports
    // 43, 87 and 100 percent. A false answer throws even after the last block.
    for (std::size_t done = 0; done < bytes.size;) {
        const std::size_t n = std::min(block, bytes.size - done);
        in.ReadBuffer(bytes.data.get() + done, n);
        done += n;
        if (progress && !progress(static_cast<int>(done * 100 / bytes.size)))
            throw base::EMyException("User abort.");
    }
    return bytes;
}

fs::path FileIn(const fs::path& folder, std::string_view name) {
    return platform::ResolveNoCase(folder, name);
}

} // namespace

// The lists receive a reference to a database that is still being built, so they can rely on its
// other members only after their own construction.
TAreaDBase::TAreaDBase(TAreaDBaseOptions options)
    : countries(*this), states(*this), counties(*this), cities(*this),
      userAves(std::make_unique<TCities>(*this, "", "User-Defined Averages")),
      options_(std::move(options)) {
    dataFolder_ =
        options_.dataFolder.empty() ? fs::path(platform::ProgramFolder()) : options_.dataFolder;
    // This has to come before the candidates are collected, because SiblingCandidates works from
    // useLomba and lombaDir.
    if (options_.readSettings)
        ReadSettings(options_.settings);

    // A cache of an earlier load of the same files stands in for them.
    const bool cached = !options_.cacheFolder.empty();
    const std::vector<std::string> candidates = SiblingCandidates();
    std::string siblingDir;
    std::vector<TCacheSource> sources;
    if (cached) {
        // Only the presence of the files is tested here, nothing is read. The folder found is the
        // one a load is expected to use, and the cache is checked against the sources planned for
        // it.
        siblingDir = FirstSiblingFolder(candidates);
        sources = PlannedSources(siblingDir);
        loadedFromCache_ = LoadCache(sources, siblingDir);
    }
    if (!loadedFromCache_) {
        countries.Load(DecodeCountryFile(
            ReadFileBytes(FileIn(dataFolder_, kCountryFileName), options_.progress)));
        states.Load(
            DecodeStateFile(ReadFileBytes(FileIn(dataFolder_, kStateFileName), options_.progress)));
        // Candidates are tried silently until one loads. Since complete_ is still false,
        // CheckLombaDir leaves the name updates alone, and they are loaded once below for
        // whichever areas were taken.
        for (const std::string& dir : candidates)
            if (CheckLombaDir(dir, false, false))
                break;
        if (!lombaData)
            LoadOwnAreas();
        LoadNameUpdates();
    }
    SetVData();
    // From here on a successful CheckLombaDir also reloads the name updates and calls
    // OnAreasReloaded.
    complete_ = true;
    // Kept when the files read are the ones planned (a sibling whose files failed to load
    // leaves the cache for the next start to make).
    if (cached && !loadedFromCache_ && (lombaData ? lombaDir : std::string()) == siblingDir)
        SaveCache(sources);
}

TAreaDBase::~TAreaDBase() = default;

platform::TMessages& TAreaDBase::Boxes() const {
    return options_.messages ? *options_.messages : platform::Messages();
}

void TAreaDBase::ReadSettings(platform::TRegistry* reg) {
    try {
        std::unique_ptr<platform::TRegistry> own;
        if (reg == nullptr) {
            // The pointer `own` keeps the store opened here alive until the reads below are done;
            // a store passed in stays the caller's.
            own = std::make_unique<platform::TRegistry>();
            reg = own.get();
            if (!reg->OpenKeyReadOnly(base::kSettingsKey)) {
                // No settings yet: the defaults, and the sibling's own location below.
            }
        }
        // A missing value leaves the member's default in place.
        if (const auto use = reg->ReadBool("Use Lomba Data"))
            useLomba = *use;
        if (useLomba) {
            if (const auto dir = reg->ReadString("Lomba Dir"))
                lombaDir = *dir;
        } else {
            platform::TRegistry sibling;
            if (sibling.OpenKeyReadOnly("software\\Tolvane\\LOMBA"))
                if (const auto dir = sibling.ReadString("Location")) {
                    lombaDir = *dir;
                    useLomba = true;
                }
        }
    } catch (const std::exception&) {
        // Clearing both members makes SiblingCandidates return an empty list, so the load goes on
        // with the own areas.
        Boxes().Error("Error initializing Lomba data from system registry.");
        useLomba = false;
        lombaDir.clear();
    }
}

std::vector<fs::path> TAreaDBase::StandardSiblingFolders() {
    // The program's folder, by its name or its product code, below a place or in the maker's
    // folder there.
    platform::TSiblingSearch search;
    search.belowInstallRoots = {"LombaWin", "Lb", "Tolvane/LombaWin", "Tolvane/Lb"};
    search.belowHome = search.belowInstallRoots;
    search.belowAppData = {"Tolvane/LombaWin", "Tolvane/Lb"};
    const std::vector<std::string> folders = platform::SiblingFolders(search);
    return {folders.begin(), folders.end()};
}

std::vector<std::string> TAreaDBase::SiblingCandidates() const {
    std::vector<std::string> candidates;
    // An empty list means that no sibling folder is tried and the own areas are loaded.
    if (!useLomba)
        return candidates;
    if (!lombaDir.empty())
        candidates.push_back(lombaDir);
    // Without the search the remembered folder is still a candidate.
    if (!options_.searchSibling)
        return candidates;
    // The suite's record of where the sibling is installed comes before the usual places.
    try {
        // A failure in reading this record costs only this one candidate; the standard places are
        // still added.
        platform::TRegistry suite;
        if (suite.OpenKeyReadOnly(base::kSuiteKey))
            if (const auto dir = suite.ReadString("LombaWinDir"); dir && !dir->empty())
                candidates.push_back(*dir);
    } catch (const std::exception&) {
    }
    const auto standard =
        options_.siblingFolders ? *options_.siblingFolders : StandardSiblingFolders();
    for (const auto& c : standard)
        candidates.push_back(c.string());
    return candidates;
}

std::string TAreaDBase::FirstSiblingFolder(const std::vector<std::string>& candidates) {
    std::string why;
    // Each candidate is copied because SiblingAreaFile appends the slash to it; the returned
    // folder therefore ends in '/'.
    for (std::string dir : candidates)
        if (UsableSiblingDir(dir) && SiblingAreaFile(dir, why))
            return dir;
    return {};
}

// Both files are read and decoded into locals before the lists are replaced, so a missing or
// damaged file leaves the loaded areas untouched. All failures inside the try, a cancelled read
// included, end in the handler below, which restores the flag and the folder and returns false.
bool TAreaDBase::CheckLombaDir(const std::optional<std::string>& newDir, bool errorMes,
                               bool waitMes) {
    std::string dir = newDir ? *newDir : lombaDir;
    // Without a usable folder there is nothing to try and nothing to say.
    if (!UsableSiblingDir(dir))
        return false;
    const bool oldData = lombaData;
    const std::string oldDir = lombaDir;
    lombaData = false;
    try {
        std::string why;
        const auto found = SiblingAreaFile(dir, why);
        if (!found)
            throw base::EMyException(why);
        const fs::path& dat = *found;
        // The wait box shows while the files load and closes whatever the outcome.
        struct TWaitBox {
            const std::function<void(const std::string&)>* show;
            explicit TWaitBox(const std::function<void(const std::string&)>* s) : show(s) {
                if (show)
                    (*show)(kLoadingSiblingText);
            }
            // Unwinding destroys the box before the handler runs, so it is already closed when the
            // error message appears.
            ~TWaitBox() {
                if (show)
                    (*show)(std::string());
            }
            // A copy would send the closing empty text a second time.
            TWaitBox(const TWaitBox&) = delete;
            TWaitBox& operator=(const TWaitBox&) = delete;
        } waitBox(waitMes && options_.waitBox ? &options_.waitBox : nullptr);
        auto areas = DecodeCityFile(ReadFileBytes(dat, options_.progress), "LOMBA.DAT");
        CheckNationalAverages(areas, "LOMBA.DAT");
        auto countyRecs = DecodeCountyFile(
            ReadFileBytes(FileIn(dir, "LOMBA.CTY"), options_.progress), "LOMBA.CTY");
        // Everything read: only now does the database change.
        counties.Load(std::move(countyRecs));
        cities.Load(std::move(areas));
        // During construction this is skipped: the constructor loads the name updates itself after
        // the last candidate.
        if (complete_) {
            LoadNameUpdates();
            if (OnAreasReloaded)
                OnAreasReloaded();
        }
        lombaDir = dir;
        lombaData = true;
        return true;
    } catch (const std::exception& e) {
        lombaData = oldData;
        lombaDir = oldDir;
        if (errorMes)
            Boxes().Error(std::string(e.what()) +
                          "\r\rUnable to load Geographic Brevmark area database.");
        return false;
    }
}

// Both files are decoded and the averages checked before either list is loaded. Errors are not
// caught here and pass through the constructor to its caller.
void TAreaDBase::LoadOwnAreas() {
    auto countyRecs =
        DecodeCountyFile(ReadFileBytes(FileIn(dataFolder_, kCountyFileName), options_.progress));
    auto areas =
        DecodeCityFile(ReadFileBytes(FileIn(dataFolder_, kAreaFileName), options_.progress));
    CheckNationalAverages(areas);
    counties.Load(std::move(countyRecs));
    cities.Load(std::move(areas));
}

void TAreaDBase::LoadNameUpdates() {
    const fs::path path = FileIn(dataFolder_, kAreaNameUpdatesFileName);
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // The empty progress means one single read that neither reports nor can be cancelled.
        const auto bytes = ReadFileBytes(path, {});
        nameUpdates_ = ParseAreaNameUpdates(
            std::string_view(reinterpret_cast<const char*>(bytes.data.get()), bytes.size));
    }
    // The lists are given their updates even when the file is missing; they then get what
    // nameUpdates_ already holds, which is empty on a first load.
    cities.SetAreaNameUpdates(nameUpdates_.areas);
    counties.SetAreaNameUpdates(nameUpdates_.counties);
}

void TAreaDBase::SetVData() {
    countries.SetVData();
    states.SetVData();
    counties.SetVData();
    cities.SetVData();
    // The container is replaceable from outside and may be null.
    if (userAves)
        userAves->SetVData();
}

void TAreaDBase::SetVDataFilter(TVDataFilter value) {
    // The filter is stored first because the lists read it from their owner while rebuilding.
    FVDataFilter = value;
    SetVData();
}

std::uint8_t TAreaDBase::CountryIdOf(const TCityDataRec& city) const {
    return countries.HasArea(city.cntryIdx) ? countries.data[city.cntryIdx].id : 0;
}

bool TAreaDBase::IsCanadianCity(const TCityDataRec& city) const {
    // A state index out of range is treated like no state. With a valid state its flag decides
    // alone and the country is not looked at.
    if (city.StateIdx < 0 || !states.HasArea(city.StateIdx))
        return CountryIdOf(city) == codec::kCountryCanada;
    return states.data[city.StateIdx].canada != 0;
}

bool TAreaDBase::IsInternationalCity(const TCityDataRec& city, bool CanInt) const {
    const std::uint8_t id = CountryIdOf(city);
    return id != codec::kCountryUS && (CanInt || id != codec::kCountryCanada);
}

bool TAreaDBase::IsInternationalCity2(const TCityDataRec& city,
                                      const std::set<std::uint8_t>& ExcludedCountries) const {
    const std::uint8_t id = CountryIdOf(city);
    // The United States is never international here, whether or not the set contains it.
    return id != codec::kCountryUS && !ExcludedCountries.contains(id);
}

void TAreaDBase::SaveSettings(platform::TRegistry& reg) const {
    // The stored flag says whether the sibling's files are in use, not whether they were wanted: a
    // session that fell back to the own areas writes false but keeps the folder text.
    reg.WriteBool("Use Lomba Data", lombaData);
    reg.WriteString("Lomba Dir", lombaDir);
}

void TAreaDBase::AddToSettingsLists(base::TSettingsLists& lists, std::unique_ptr<TAreaDBase>& slot,
                                    TAreaDBaseOptions options,
                                    std::function<void(TAreaDBase&)> loadUserAverages) {
    // The slot is captured by reference and must outlive both entries, while the options and the
    // callback are copied into the loader. Settings given in the options take precedence over the
    // loaders' key.
    lists.AddLoader(base::TLoaderSlot::AreaDatabase,
                    [&slot, options, loadUserAverages](platform::TRegistry& reg) {
                        TAreaDBaseOptions o = options;
                        if (o.settings == nullptr)
                            o.settings = &reg;
                        slot = std::make_unique<TAreaDBase>(std::move(o));
                        slot->options_.settings = nullptr; // the key is the loaders' only
                        slot->SetVData();
                        if (loadUserAverages) {
                            loadUserAverages(*slot);
                            // The averages just added enter the visible lists only through this
                            // second rebuild.
                            slot->SetVData();
                        }
                    });
    lists.AddSaver(base::TSaverSlot::AreaDatabase, [&slot](platform::TRegistry& reg) {
        // With no database in the slot nothing is written, and the saver still reports success.
        if (slot)
            slot->SaveSettings(reg);
        return true;
    });
}

void TAreaDBase::Install(base::TSettingsLists& lists) {
    // The saver keeps a bare pointer to this database, which must therefore still exist when the
    // savers run.
    lists.AddSaver(base::TSaverSlot::AreaDatabase, [this](platform::TRegistry& reg) {
        SaveSettings(reg);
        return true;
    });
}

} // namespace movra::refdata::areas
