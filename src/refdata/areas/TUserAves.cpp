/*
 * Keeps the user's own averages in a file of fixed-size records and in two lists in memory: this
 * object's and the database's cities. An average is stored with the names of its members, so it
 * can be computed again when the reference data changes. CreateAverage does the arithmetic,
 * FindOnDisk and SaveToDisk locate and write a record, and AddNewAverage, Update and Delete keep
 * the file and both lists in step. Deleting blanks the record's name only, which leaves its
 * members for a later restore through Update. LoadData converts, checks and, where needed,
 * recomputes the whole file.
 */
#include "refdata/areas/TUserAves.h"

#include "base/FileUtils.h"
#include "base/TMyFileStream.h"
#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "platform/TMessages.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>

namespace movra::refdata::areas {

namespace {

namespace fs = std::filesystem;

// Has to agree with the parent text TCities gives a user-defined record, because both lists are
// searched by full name.
constexpr const char* kUserDefinedSuffix = ", User-Defined";
constexpr const char* kLoadErrorText = "Error loading User-Defined Averages.";
constexpr const char* kRepairQuestion =
    "User-Defined Average file (\"MOVRA.USR\") is damaged. Attempt repair?";
constexpr const char* kConvertError = "Unable to process out-of-date user file.";
constexpr const char* kOldBackupName = "MovraWinUsr01-11.bak";

// Names compared without case: capitals of the UTF-8 text.
std::string Folded(std::string_view utf8) {
    return base::UpperCaseText(utf8);
}

std::string FoldedRaw(std::string_view raw1252) {
    return base::UpperCaseText(base::Cp1252ToUtf8(raw1252));
}

std::string ToRaw(std::string_view utf8) {
    std::string raw = base::Utf8ToCp1252(utf8);
    // The limit counts Windows-1252 bytes, so it is applied after the conversion; an accented
    // letter counts as one.
    if (raw.size() > 60)
        raw.resize(60);
    return raw;
}

std::string CityName(const TCityDataRec& rec) {
    // The length is capped at 60 so that a damaged length byte cannot carry the read beyond the
    // text.
    return std::string(rec.city.text, std::min<std::size_t>(rec.city.len, 60));
}

// A name as the file is searched for it: in capitals, and cut at its first comma when it
// carries ", User-Defined".
std::string SearchName(std::string_view utf8) {
    // "Mine, User-Defined" becomes "MINE", while "Foo, Bar" keeps its comma because it lacks the
    // suffix.
    std::string name = Folded(utf8);
    if (name.find(", USER-DEFINED") != std::string::npos)
        name.resize(name.find(','));
    return name;
}

std::size_t TotalEntries(const TAreaLists& areas) {
    std::size_t n = 0;
    for (const auto& list : areas)
        if (list)
            n += list->size();
    return n;
}

// The inverse of the division in AddNewAverage: ordinal 0 is the record right after the header.
std::int64_t RecordOffset(int ordinal) {
    return static_cast<std::int64_t>(kUserAveHeaderSize) +
           static_cast<std::int64_t>(ordinal) * static_cast<std::int64_t>(kUserAveRecordSize);
}

// The areas an average's lists stand for, among the database's areas.
template <class Visit>
void ForEachMember(const TCities& cities, const TAreaLists& areas, Visit visit) {
    // Sets drop duplicates, and the single pass over the cities visits an area once even if
    // several lists cover it.
    std::array<std::set<int>, 4> listed;
    for (std::size_t g = 0; g < 4; ++g)
        if (areas[g])
            for (const auto& e : *areas[g])
                if (e.index != kMissingArea)
                    listed[g].insert(e.index);
    for (int i = 0; i < cities.Count(); ++i) {
        const TCityDataRec& rec = *cities.Rec(i);
        // A country stands for all its areas, a state only for its state-average record, a county
        // for the areas in it, and an entry of the last group for itself.
        if (listed[0].contains(cities.GetCountryIdx(i)) ||
            (listed[1].contains(rec.StateIdx) && rec.CountyIdx == kCountyStateAverage) ||
            listed[2].contains(rec.CountyIdx) || listed[3].contains(i))
            visit(i, rec);
    }
}

} // namespace

TUserAves::TUserAves(TAreaDBase& database, TUserAvesOptions options, platform::TMessages& messages)
    : TCities(database, "", "User-Defined Averages"), options_(std::move(options)),
      messages_(messages) {}

// The group numbers are also the order of the lists in TAreaLists and in the stored member list.
// Values other than 0, 1 and 2 give the cities, so callers reading a file skip groups above 3
// first.
const TArea& TUserAves::Kind(int group) const {
    switch (group) {
    case 0:
        return owner.countries;
    case 1:
        return owner.states;
    case 2:
        return owner.counties;
    default:
        return owner.cities;
    }
}

std::string TUserAves::MemberText(int group, const TAreaEntry& entry) const {
    // An area that was not found keeps the name it came with, so that saving does not lose it; a
    // found one is written under its current full name.
    if (entry.index == kMissingArea)
        return ToRaw(entry.name);
    return ToRaw(Kind(group).FullAreaName(entry.index, false));
}

std::optional<std::vector<std::uint8_t>> TUserAves::ReadFile() const {
    // What a read-only session has written lives in memory_ and takes the place of the file from
    // then on.
    if (memory_)
        return memory_;
    std::error_code ec;
    if (!fs::is_regular_file(options_.file, ec))
        return std::nullopt;
    base::TMyFileStream in(options_.file.string(), base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Size()));
    in.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// In read-only mode nothing reaches the disk. Otherwise the existing file is copied aside before
// it is replaced, and a failure to make that copy does not stop the save.
void TUserAves::WriteFile(const std::vector<std::uint8_t>& bytes) {
    if (options_.readOnly) {
        memory_ = bytes;
        return;
    }
    std::error_code ec;
    if (fs::exists(options_.file, ec)) {
        const fs::path bak = options_.file.parent_path() / kUserAveBackupName;
        (void)base::CopyFileStream(options_.file.string(), bak.string());
    }
    base::SaveFileAtomic(options_.file.string(),
                         std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
    (void)base::BackupCopy(options_.file.string());
}

// ---- the file ----------------------------------------------------------------------------

TUserAveFind TUserAves::FindOnDisk(std::string_view name) const {
    // If the name is absent, fileSeek stays -1. delSeek is then the last blank record of the file,
    // or -1 when there is none.
    TUserAveFind found;
    const std::string wanted = SearchName(name);
    const auto bytes = ReadFile();
    if (!bytes || bytes->size() <= kUserAveHeaderSize)
        return found;
    const std::span<const std::uint8_t> all(*bytes);
    int ordinal = 0;
    for (std::size_t at = kUserAveHeaderSize; at < all.size();
         at += kUserAveRecordSize, ++ordinal) {
        // The name must be complete before it is decoded; a shorter remainder means the file was
        // cut off.
        if (all.size() - at < kUserAveNameSize)
            throw EUserAveError(kUserAveDamaged);
        const std::string recName = DecodeAreaString(all.subspan(at));
        if (recName.empty()) {
            found.delSeek = static_cast<std::int64_t>(at);
        } else if (FoldedRaw(recName) == wanted) {
            if (all.size() - at < kUserAveAverageAt)
                throw EUserAveError(kUserAveDamaged);
            found.fileSeek = static_cast<std::int64_t>(at);
            // The count is stored low byte first: 0x2C, 0x01 is 300.
            found.count = static_cast<std::uint16_t>(all[at + kUserAveCountAt] |
                                                     all[at + kUserAveCountAt + 1] << 8);
            found.strs = DecodeMemberList(all.subspan(at + kUserAveMembersAt));
            found.delFileIdx = ordinal;
            break;
        }
    }
    return found;
}

void TUserAves::SaveToDisk(std::string_view defName, const TAreaLists* areas,
                           const TCityDataRec& rec, std::uint16_t cityCount, std::int64_t fileSeek,
                           std::int64_t delSeek) {
    auto bytes = ReadFile().value_or(std::vector<std::uint8_t>{});
    // A file that ends inside a record is damaged: it is left as it is rather than written
    // at places its records do not agree on.
    if (bytes.size() > kUserAveHeaderSize &&
        (bytes.size() - kUserAveHeaderSize) % kUserAveRecordSize != 0)
        throw EUserAveError(kUserAveDamaged);
    // With no records to point to, the offsets passed in are void, and the new record goes right
    // after a fresh header.
    if (bytes.size() <= kUserAveHeaderSize) {
        bytes.assign(kUserAveHeaderSize, 0);
        EncodeHeaderDate(options_.dataDate, bytes);
        fileSeek = delSeek = -1;
    }
    // The average's own record comes first, then a deleted one to reuse, then the end of the file.
    const std::size_t at =
        static_cast<std::size_t>(fileSeek != -1  ? fileSeek
                                 : delSeek != -1 ? delSeek
                                                 : static_cast<std::int64_t>(bytes.size()));

    TUserAveRecord record;
    record.name = ToRaw(defName);
    // An empty name marks a deletion: only the name field is written, and the members, count and
    // average behind it stay readable.
    if (!record.name.empty()) {
        // An empty string closes each group. No countries, two states, no counties and one area
        // are stored as "", S1, S2, "", "", C1, "", which MakeList reads back by counting the
        // empty strings.
        std::size_t s = 1;
        for (int g = 0; g < 4; ++g) {
            if (areas != nullptr && (*areas)[g]) {
                for (const auto& entry : *(*areas)[g]) {
                    record.members[s - 1] = MemberText(g, entry);
                    if (s < 100)
                        ++s;
                }
            }
            record.members[s - 1].clear();
            ++s;
        }
        record.count = cityCount;
        record.average = rec;
        const auto encoded = EncodeUserAveRecord(record);
        // A record added at the end first needs the buffer to grow.
        if (bytes.size() < at + encoded.size())
            bytes.resize(at + encoded.size(), 0);
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        if (bytes.size() < at + kUserAveNameSize)
            bytes.resize(at + kUserAveNameSize, 0);
        EncodeAreaString("", std::span(bytes).subspan(at, kUserAveNameSize));
    }
    WriteFile(bytes);
}

// ---- member lists ------------------------------------------------------------------------

void TUserAves::MakeList(TAreaLists& areas, const TUserAveMembers& strs, bool create,
                         bool& allFound, bool loadAll) const {
    // Without `create`, only the lists the caller has already set are filled; a member of an unset
    // list makes allFound false.
    if (create)
        for (auto& list : areas)
            list.emplace();
    allFound = true;
    int group = 0;
    for (const std::string& raw : strs) {
        if (raw.empty()) {
            ++group;
            continue;
        }
        // After the fourth empty string the remaining slots are unused.
        if (group > 3)
            continue;
        const std::string name = base::Cp1252ToUtf8(raw);
        int idx = -1;
        bool take = Kind(group).Find(name, true, false, idx);
        // With loadAll an unknown name is kept under kMissingArea, so it can be shown and saved
        // again. ForEachMember leaves such entries out of the average.
        if (!take && loadAll) {
            idx = kMissingArea;
            take = true;
            allFound = false;
        }
        if (take && areas[static_cast<std::size_t>(group)])
            areas[static_cast<std::size_t>(group)]->push_back({name, idx});
        else
            allFound = false;
    }
}

// Returns the number of entries loaded, 0 when the average is not on disk; in that case allFound
// is left untouched, so callers set it beforehand.
int TUserAves::LoadFromDisk(std::string_view defName, TAreaLists& areas, bool& allFound,
                            bool loadAll) {
    for (auto& list : areas)
        if (list)
            list->clear();
    const TUserAveFind found = FindOnDisk(defName);
    if (found.fileSeek == -1)
        return 0;
    MakeList(areas, found.strs, false, allFound, loadAll);
    return static_cast<int>(TotalEntries(areas));
}

void TUserAves::AddToDeletedList(const TUserAveMembers& strs, int count, int fileIdx) {
    // A record without areas has nothing to restore and is not offered.
    if (count == 0)
        return;
    ++DelUDANameIdx;
    // The record's ordinal is kept so that Update can find its place in the file again. The first
    // entry is named "(DELETED AVERAGE #001)".
    deleted_.push_back(
        {fmt::format("(DELETED AVERAGE #{:03})", DelUDANameIdx), strs, count, fileIdx});
}

// An ordinary area passes at once. For a user-defined average, the state, county and city members
// must all be found by exact name; country members are not looked up, and an average without areas
// counts as incomplete.
bool TUserAves::AllAreasExist(const TCityDataRec& city) const {
    if (!city.userDef)
        return true;
    const TUserAveFind found = FindOnDisk(base::Cp1252ToUtf8(CityName(city)));
    if (found.fileSeek == -1 || found.count == 0)
        return false;
    int group = 0;
    for (const std::string& raw : found.strs) {
        if (raw.empty()) {
            ++group;
            continue;
        }
        if (group < 1 || group > 3)
            continue;
        int idx = -1;
        if (!Kind(group).Find(base::Cp1252ToUtf8(raw), true, false, idx))
            return false;
    }
    return true;
}

bool TUserAves::ApplyNameUpdates(TUserAveMembers& strs) const {
    bool changed = false;
    int group = 0;
    for (std::string& raw : strs) {
        if (raw.empty()) {
            ++group;
            continue;
        }
        // Only county and city names are subject to renaming.
        if (group != 2 && group != 3)
            continue;
        const std::string name = base::Cp1252ToUtf8(raw);
        const TAreaNameUpdate* update = Kind(group).FindAreaNameUpdate(name);
        if (update == nullptr)
            continue;
        const std::string folded = Folded(name);
        // Compares a leading part only, because the stored name may have been cut to 60 bytes
        // while update->former is complete.
        if (Folded(update->former).compare(0, folded.size(), folded) != 0)
            continue;
        const std::string current = ToRaw(update->current);
        // Compared after cutting to the stored form; otherwise a long name would count as changed
        // on every load.
        if (current != raw) {
            raw = current;
            changed = true;
        }
    }
    return changed;
}

// ---- averages ----------------------------------------------------------------------------

bool TUserAves::CreateAverage(std::string_view name, const TAreaLists& areas, TCityDataRec& ave,
                              std::uint16_t& cityCount) {
    try {
        if (TotalEntries(areas) > kMaxUserAveAreas)
            throw EUserAveError(
                fmt::format("A maximum of {} areas has been exceeded.", kMaxUserAveAreas));
        cityCount = 0;
        ave = TCityDataRec{};
        bool userDefMet = false;
        // Four running sums per salary level: level 2 uses slots 8 to 11. The 32 slots allow for
        // at most eight levels.
        std::array<float, 32> sums{};
        ForEachMember(owner.cities, areas, [&](int, const TCityDataRec& rec) {
            // User-defined averages also sit in the cities list, so a listed country brings them
            // in; they are passed over to keep averages from being averaged again.
            if (rec.userDef) {
                userDefMet = true;
                return;
            }
            if (cityCount == 0) {
                ave.StateIdx = rec.StateIdx;
                ave.CountyIdx = rec.CountyIdx;
                ave.cntryIdx = rec.cntryIdx;
            } else {
                // A state or county stays in the result only if all the areas share it. Once set
                // to -1 it stays -1, because a later real index differs from it as well.
                if (rec.StateIdx != ave.StateIdx)
                    ave.StateIdx = -1;
                if (rec.CountyIdx != ave.CountyIdx)
                    ave.CountyIdx = -1;
                // Thrown inside the visitor, this ends the walk and lands in the handler below.
                if (rec.cntryIdx != ave.cntryIdx)
                    throw EUserAveError("Averaging areas in more than one country is not allowed.");
            }
            ++cityCount;
            for (std::size_t l = 0; l < kSalaryLevels; ++l) {
                sums[4 * l] += rec.salEq[l].coef;
                sums[4 * l + 1] += rec.salEq[l].intr;
                sums[4 * l + 2] += rec.colEq[l].coef;
                sums[4 * l + 3] += rec.colEq[l].intr;
            }
        });
        // An error only when nothing else was chosen; beside ordinary areas, user-defined ones are
        // passed over without a message.
        if (userDefMet && cityCount == 0)
            throw EUserAveError("User-Defined Averages cannot be included when creating another "
                                "User-Defined Average.");
        if (cityCount > 0) {
            // A plain mean in which each area weighs the same: coefficients 1.0 and 3.0 give 2.0.
            const float n = static_cast<float>(cityCount);
            for (std::size_t l = 0; l < kSalaryLevels; ++l) {
                ave.salEq[l].coef = sums[4 * l] / n;
                ave.salEq[l].intr = sums[4 * l + 1] / n;
                ave.colEq[l].coef = sums[4 * l + 2] / n;
                ave.colEq[l].intr = sums[4 * l + 3] / n;
            }
        } else {
            // With no areas the average still needs a valid country: the United States, or index 0
            // when it is not in the list.
            ave.cntryIdx = static_cast<std::uint8_t>(std::max(owner.countries.USCountryIdx, 0));
        }
        ave.userDef = 1;
        ave.city.Set(ToRaw(name));
        return true;
    } catch (const std::exception& e) {
        messages_.Error(std::string(e.what()) + "\r\r" + "Unable to create average.");
        if (dynamic_cast<const EUserAveError*>(&e) != nullptr)
            return false;
        throw;
    }
}

// Both lists take a copy, and the positions in them differ; the base method is named in full
// because this class has its own AddNewAverage.
void TUserAves::AddToLists(const TCityDataRec& ave) {
    owner.cities.AddNewAverage(ave);
    TCities::AddNewAverage(ave);
}

bool TUserAves::AddNewAverage(std::string_view defName, const TAreaLists& areas, int& idx) {
    TCityDataRec ave{};
    std::uint16_t cityCount = 0;
    if (!CreateAverage(defName, areas, ave, cityCount))
        return false;
    try {
        const TUserAveFind found = FindOnDisk(defName);
        // The file is written before the lists change, so a failed save leaves them without the
        // new average.
        SaveToDisk(defName, &areas, ave, cityCount, found.fileSeek, found.delSeek);
        if (found.fileSeek == -1 && found.delSeek != -1) {
            // The record of a deleted average was taken: it can no longer be restored.
            const int ordinal =
                static_cast<int>((found.delSeek - static_cast<std::int64_t>(kUserAveHeaderSize)) /
                                 static_cast<std::int64_t>(kUserAveRecordSize));
            // Undoes RecordOffset: a slot two records past the header gives ordinal 2, and the
            // deleted entry holding that ordinal is dropped.
            std::erase_if(deleted_, [&](const TDeletedUserDef& d) { return d.fileIdx == ordinal; });
        }
        owner.cities.AddNewAverage(ave);
        idx = TCities::AddNewAverage(ave);
    } catch (const std::exception& e) {
        messages_.Error(std::string(e.what()) + "\r\r" + "Error saving Average to disk.");
        if (dynamic_cast<const EUserAveError*>(&e) == nullptr)
            throw;
    }
    return true;
}

// A delIdx of -1 changes an existing average. A valid index into deleted_ restores that one into
// its old record, under defName. An index out of range, or a name not on disk, gives false with
// nothing written.
bool TUserAves::Update(std::string_view defName, const TAreaLists& areas, int delIdx) {
    TCityDataRec ave{};
    std::uint16_t cityCount = 0;
    if (!CreateAverage(defName, areas, ave, cityCount))
        return false;
    std::int64_t at = -1;
    if (delIdx == -1)
        at = FindOnDisk(defName).fileSeek;
    else if (delIdx >= 0 && static_cast<std::size_t>(delIdx) < deleted_.size())
        at = RecordOffset(deleted_[static_cast<std::size_t>(delIdx)].fileIdx);
    if (at == -1)
        return false;
    SaveToDisk(defName, &areas, ave, cityCount, at, -1);
    if (delIdx == -1) {
        // Accepts the name with or without the suffix: both "Mine" and "Mine, User-Defined" give
        // "Mine, User-Defined".
        const std::string fullName =
            std::string(defName.substr(0, defName.find(','))) + kUserDefinedSuffix;
        owner.cities.Update(fullName, ave);
        TCities::Update(fullName, ave);
    } else {
        // The record is in use again and must no longer be offered for restoring.
        deleted_.erase(deleted_.begin() + delIdx);
        AddToLists(ave);
    }
    return true;
}

// The average leaves both lists even when the file has no record of it; the result tells whether
// one was found on disk.
bool TUserAves::Delete(std::string_view defName) {
    const std::string fullName =
        std::string(defName.substr(0, defName.find(','))) + kUserDefinedSuffix;
    TCities::Delete(fullName);
    owner.cities.Delete(fullName);
    const TUserAveFind found = FindOnDisk(defName);
    if (found.fileSeek == -1)
        return false;
    // The blank name frees the record, while `found` still holds the members and count for the
    // deleted list.
    SaveToDisk("", nullptr, TCityDataRec{}, 0, found.fileSeek, -1);
    AddToDeletedList(found.strs, found.count, found.delFileIdx);
    return true;
}

// Gives indexes into the database's cities, not into this object's list. Members no longer in the
// database are left out, and an ordinary area has no members.
std::vector<int> TUserAves::MemberAreas(const TCityDataRec& city) {
    std::vector<int> members;
    if (!city.userDef)
        return members;
    TAreaLists lists;
    for (auto& list : lists)
        list.emplace();
    bool allFound = false;
    if (LoadFromDisk(base::Cp1252ToUtf8(CityName(city)), lists, allFound, false) == 0)
        return members;
    ForEachMember(owner.cities, lists, [&](int i, const TCityDataRec& rec) {
        // A listed country also covers the user's averages, which are not members.
        if (!rec.userDef)
            members.push_back(i);
    });
    return members;
}

// ---- loading -----------------------------------------------------------------------------

bool TUserAves::RecomputeAverage(const TUserAveMembers& strs, TCityDataRec& ave,
                                 std::uint16_t& count) {
    TAreaLists lists;
    bool allFound = false;
    MakeList(lists, strs, true, allFound, false);
    // Taken before CreateAverage, which clears `ave` and the name in it.
    const std::string name = base::Cp1252ToUtf8(CityName(ave));
    if (!CreateAverage(name, lists, ave, count))
        return false;
    AddToLists(ave);
    return true;
}

// Rewrites a file with old-size records in the current layout; the date in the header tells which
// size is in use. Deleted records and averages that cannot be computed are not carried over.
// Nothing is added to the lists, as LoadData reads the converted file next.
void TUserAves::ConvertUserFile() {
    const auto bytes = ReadFile();
    if (!bytes || bytes->size() < kUserAveHeaderSize)
        return;
    const double headerDate = DecodeHeaderDate(*bytes);
    if (UserAveRecordSize(headerDate) != kOldUserAveRecordSize)
        return;
    try {
        // The header is carried over with its old date; LoadData puts in the current one.
        std::vector<std::uint8_t> converted(bytes->begin(), bytes->begin() + kUserAveHeaderSize);
        const std::span<const std::uint8_t> all(*bytes);
        // An incomplete record at the end is not read.
        for (std::size_t at = kUserAveHeaderSize; at + kOldUserAveRecordSize <= all.size();
             at += kOldUserAveRecordSize) {
            TUserAveRecord rec =
                DecodeUserAveRecord(all.subspan(at, kOldUserAveRecordSize), kOldUserAveRecordSize);
            ApplyNameUpdates(rec.members);
            if (rec.name.empty())
                continue;
            TAreaLists lists;
            bool allFound = false;
            MakeList(lists, rec.members, true, allFound, false);
            std::uint16_t count = 0;
            if (!CreateAverage(base::Cp1252ToUtf8(rec.name), lists, rec.average, count))
                continue;
            const auto encoded = EncodeUserAveRecord(rec);
            converted.insert(converted.end(), encoded.begin(), encoded.end());
        }
        if (!options_.readOnly) {
            const fs::path old = options_.file.parent_path() / kOldBackupName;
            // Without a copy of the old file the conversion stops before anything is overwritten.
            if (!base::CopyFileStream(options_.file.string(), old.string()))
                throw EUserAveError("The older file could not be kept.");
        }
        WriteFile(converted);
    } catch (const std::exception&) {
        throw EUserAveError("Error updating user average file from 01/11 to 04/11");
    }
}

// The value -1 is allowed for state and county because CreateAverage stores it for mixed areas,
// and the no-county codes are allowed as well. The country must be a real entry.
bool TUserAves::Plausible(const TCityDataRec& ave) const {
    const auto in = [](int v, int count) { return v >= 0 && v < count; };
    return in(ave.cntryIdx, owner.countries.Count()) &&
           (ave.StateIdx == -1 || in(ave.StateIdx, owner.states.Count())) &&
           (ave.CountyIdx == -1 || ave.CountyIdx >= kCountyNone ||
            in(ave.CountyIdx, owner.counties.Count()));
}

void TUserAves::LoadData() {
    try {
        try {
            // Must come first: the loop below steps by the current record size and would misread
            // older records.
            ConvertUserFile();
        } catch (const std::exception&) {
            throw EUserAveError(kConvertError);
        }
        std::optional<std::vector<std::uint8_t>> read = ReadFile();
        if (!read || read->empty())
            return;
        std::vector<std::uint8_t>& bytes = *read;
        if (bytes.size() < kUserAveHeaderSize)
            throw EUserAveError(kUserAveDamaged);
        // Only whole days count: 100.75 and 100.25 are the same date.
        const double headerDate = std::trunc(DecodeHeaderDate(bytes));
        const bool dateChanged = headerDate != std::trunc(options_.dataDate);
        bool changed = dateChanged;
        bool repairing = false;
        int ordinal = 0;
        for (std::size_t at = kUserAveHeaderSize; at < bytes.size();
             at += kUserAveRecordSize, ++ordinal) {
            if (bytes.size() - at < kUserAveRecordSize)
                throw EUserAveError(kUserAveDamaged);
            // A window onto `bytes`, so what is patched here is what WriteFile saves at the end.
            const std::span<std::uint8_t> record = std::span(bytes).subspan(at, kUserAveRecordSize);
            TUserAveRecord rec = DecodeUserAveRecord(record, kUserAveRecordSize);
            if (ApplyNameUpdates(rec.members)) {
                const auto list = EncodeMemberList(rec.members);
                std::copy(list.begin(), list.end(), record.begin() + kUserAveMembersAt);
                changed = true;
            }
            if (rec.name.empty()) {
                AddToDeletedList(rec.members, rec.count, ordinal);
                continue;
            }
            // The name is stored twice, in the record and inside its average, and the two must
            // agree. The question is asked once; after a yes this and the later records are
            // recomputed.
            if (FoldedRaw(CityName(rec.average)) != FoldedRaw(rec.name) && !repairing) {
                if (messages_.Show({.text = kRepairQuestion,
                                    .kind = platform::TMsgDlgType::mtError,
                                    .buttons = platform::mbYes | platform::mbNo}) !=
                    platform::mrYes) {
                    // The damaged file is kept aside rather than deleted.
                    if (!options_.readOnly) {
                        std::string aside = options_.file.filename().string() + ".damaged";
                        base::UniqueFileName(aside, options_.file.parent_path().string() + "/");
                        std::error_code ec;
                        fs::rename(options_.file, options_.file.parent_path() / aside, ec);
                    }
                    throw EUserAveError("Damaged file.");
                }
                repairing = true;
            }
            // A stored average whose country, state or county is none of the database's is
            // damaged: it is computed again from its members.
            if (repairing || dateChanged || !Plausible(rec.average)) {
                // RecomputeAverage takes the name from the average, which may be the damaged copy,
                // so the record's own name is put in first.
                rec.average.city.Set(rec.name);
                std::uint16_t count = 0;
                // On success this has already added the average to both lists. On failure the name
                // is blanked in the buffer and the record joins the deleted ones.
                if (RecomputeAverage(rec.members, rec.average, count)) {
                    rec.count = count;
                } else {
                    EncodeAreaString("", record.subspan(0, kUserAveNameSize));
                    AddToDeletedList(rec.members, rec.count, ordinal);
                }
                const auto average = EncodeCityRec(rec.average);
                std::copy(average.begin(), average.end(), record.begin() + kUserAveAverageAt);
                // Low byte first, as FindOnDisk reads it: 300 is stored as 0x2C, 0x01.
                record[kUserAveCountAt] = static_cast<std::uint8_t>(rec.count & 0xFF);
                record[kUserAveCountAt + 1] = static_cast<std::uint8_t>(rec.count >> 8);
                changed = true;
            } else {
                AddToLists(rec.average);
            }
        }
        EncodeHeaderDate(options_.dataDate, bytes);
        // An unchanged file is not rewritten. An exception earlier in the loop skips this line
        // too, so partly patched records do not reach the disk.
        if (changed)
            WriteFile(bytes);
    } catch (const base::EFOpenError&) {
        // A missing file is no error.
    } catch (const std::exception& e) {
        // Loading ends with a message instead of an exception; averages added before the failure
        // remain in the lists.
        messages_.Error(std::string(kLoadErrorText) + "\r\r" + e.what());
    }
}

TUserAves& InstallUserAverages(TAreaDBase& db, TUserAvesOptions options,
                               platform::TMessages& messages) {
    auto owned = std::make_unique<TUserAves>(db, std::move(options), messages);
    // Stays valid after the move below, which hands over the pointer and leaves the object where
    // it is.
    TUserAves& aves = *owned;
    db.userAves = std::move(owned);
    db.SetVData();
    aves.LoadData();
    db.SetVData();
    return aves;
}

} // namespace movra::refdata::areas
