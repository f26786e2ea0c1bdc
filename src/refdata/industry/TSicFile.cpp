/*
 * Turns a four-digit industry code into a data record. The index table is read once and kept;
 * FindSicEntry picks an entry from it, and that entry's byte offset tells ReadRecord where to read
 * in the record file, which is opened anew for each lookup. For Canada, ApplyOverlay then replaces
 * the executive data with that of a second file, found by binary search. The constructor runs the
 * same lookup to fill nationalSIC, so creating the object already touches the disk.
 */
#include "refdata/industry/TSicFile.h"

#include "base/TMyFileStream.h"
#include "codec/FormatError.h"
#include "codec/ReleaseFiles.h"
#include "platform/TMessages.h"
#include "platform/TScreenCursor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>

namespace movra::refdata::industry {
namespace {

constexpr std::uint16_t kNoDuplicateCode = 9990;

// The overlay file, read with the run time's file routines: their failures are EInOutError.
class TOverlayFile {
public:
    // errno is copied at once, because building the message may change it. When this constructor
    // throws, the destructor does not run, so fclose is not reached with a null file.
    explicit TOverlayFile(const std::filesystem::path& path) : name_(path.string()) {
        f_ = std::fopen(name_.c_str(), "rb");
        if (!f_) {
            const int err = errno;
            if (err == ENOENT || err == ENOTDIR)
                throw EInOutError(2, "File not found: " + name_);
            if (err == EACCES || err == EPERM)
                throw EInOutError(5, "Access denied: " + name_);
            throw EInOutError(err, fmt::format("I/O error {}: {}", err, name_));
        }
    }
    ~TOverlayFile() { std::fclose(f_); }
    TOverlayFile(const TOverlayFile&) = delete;
    TOverlayFile& operator=(const TOverlayFile&) = delete;

    long Size() {
        if (std::fseek(f_, 0, SEEK_END) != 0)
            Fail();
        const long n = std::ftell(f_);
        if (n < 0)
            Fail();
        return n;
    }
    // Seeks from the start of the file, so it does not matter that Size() leaves the position at
    // the end. A read that delivers fewer than `count` bytes counts as a failure.
    void ReadAt(long offset, void* buffer, std::size_t count) {
        if (std::fseek(f_, offset, SEEK_SET) != 0 || std::fread(buffer, 1, count, f_) != count)
            Fail();
    }

private:
    [[noreturn]] void Fail() { throw EInOutError(100, "Read beyond end of file: " + name_); }

    std::string name_;
    std::FILE* f_ = nullptr;
};

} // namespace

// Four is a minimum width: 80 gives "0080", while 12345 keeps its five digits.
std::string IndexCodeText(std::uint16_t code) {
    return fmt::format("{:04}", code);
}

int FindSicEntry(const TSicIndexTable& index, std::string_view code) {
    // An entry's code written with four digits equals `code` exactly when `code` is four
    // digits of the same value (a code above 9999 takes five), so compare numbers.
    if (code.size() != 4)
        return -1;
    unsigned want = 0;
    for (char c : code) {
        if (c < '0' || c > '9')
            return -1;
        // "3080" builds up as 3, 30, 308, 3080; with four digits the value cannot pass 9999.
        want = want * 10 + static_cast<unsigned>(c - '0');
    }
    int found = -1;
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (index[i].offset == -1)
            break;
        if (index[i].code == want) {
            found = static_cast<int>(i);
            break;
        }
    }
    // Also lets -1 through. In a table of 10 entries, 7 is the last position compared with its
    // successor; 8 and 9 are returned as found. The size is cast first so that the subtraction is
    // signed.
    if (found < 1 || found > static_cast<int>(index.size()) - 3)
        return found;
    const auto& here = index[static_cast<std::size_t>(found)];
    const auto& next = index[static_cast<std::size_t>(found) + 1];
    // A later entry with the same code replaces an earlier one; an unused entry is no entry.
    if (next.offset != -1 && next.code == here.code && here.code != kNoDuplicateCode)
        ++found;
    return found;
}

TSicFile::TSicFile(std::filesystem::path dataFolder, platform::TMessages& messages)
    : nationalSIC(ZeroSicRecord()), folder_(std::move(dataFolder)), messages_(messages) {
    // The result can be ignored: a failed lookup leaves nationalSIC as zero-filled above.
    ReadSicData("0000", indSIC, nationalSIC, kCountryUS);
}

TSicFile::~TSicFile() = default;

std::filesystem::path TSicFile::PathOf(const char* name) const {
    if (auto found = codec::FindReleaseFile(folder_, name))
        return *found;
    return folder_ / name; // opening it raises the error that names the missing file
}

const TSicIndexTable& TSicFile::PrimaryIndex() {
    if (!index_) {
        base::TMyFileStream stream(PathOf(kSicIndexFileName).string(), base::TFileMode::fmOpenRead);
        std::vector<std::uint8_t> bytes(kSicIndexTableSize);
        stream.ReadBuffer(bytes.data(), bytes.size());
        stream.Close();
        // index_ is set only after reading and decoding have succeeded, so after an exception the
        // next call tries again.
        index_ = std::make_unique<TSicIndexTable>(DecodeSicIndexTable(bytes, kSicIndexFileName));
    }
    return *index_;
}

TSicDataRecord TSicFile::ReadRecord(std::int32_t offset) const {
    if (offset < 0)
        throw codec::EFormatError(fmt::format("{}: an index entry names the record offset {} in {}",
                                              kSicIndexFileName, offset, kSicRecordFileName));
    base::TMyFileStream stream(PathOf(kSicRecordFileName).string(), base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(kSicRecordSize);
    stream.Seek(offset);
    stream.ReadBuffer(bytes.data(), bytes.size());
    stream.Close();
    return DecodeSicRecord(bytes, kSicRecordFileName);
}

// The search relies on the overlay records being in ascending PBA order as ComparePba sees it.
// With 5 records the first probe is record 2; if its key is too small, record 3 follows.
void TSicFile::ApplyOverlay(TSicDataRecord& record) const {
    TOverlayFile file(PathOf(kSicIntlFileName));
    // Whole records only: a partial one at the end is dropped by the division. An empty file gives
    // 0, so the loop is skipped and the message appears.
    const long count = file.Size() / static_cast<long>(kSicIntlRecordSize);
    long low = 0;
    long high = count - 1;
    char key[4];
    while (low <= high) {
        const long middle = (low + high) / 2;
        const long at = middle * static_cast<long>(kSicIntlRecordSize);
        // Each probe reads just the key; the full record is read once, after a match.
        file.ReadAt(at, key, sizeof key);
        const int c = ComparePba(key, record.pba);
        if (c < 0)
            low = middle + 1;
        else if (c > 0)
            high = middle - 1;
        else {
            std::vector<std::uint8_t> bytes(kSicIntlRecordSize);
            file.ReadAt(at, bytes.data(), bytes.size());
            record.execCompData = DecodeSicIntlRecord(bytes).execCompData;
            return;
        }
    }
    messages_.Information("International data for the current country and PBA code not found");
}

bool TSicFile::ReadSicData(std::string_view code, TIndCode codeType, TSicDataRecord& data,
                           std::uint8_t countryCode) {
    platform::THourglassScope hourglass;
    // Loaded before the code type is looked at, so an unreadable index raises an error for other
    // code types too.
    const auto& index = PrimaryIndex();
    if (codeType != indSIC)
        return false;
    const int entry = FindSicEntry(index, code);
    if (entry < 0)
        return false;
    // Work goes on in a local copy, so `data` stays as it was if the overlay raises an error.
    auto record = ReadRecord(index[static_cast<std::size_t>(entry)].offset);
    if (record.des.len > kSicDesCapacity)
        record.des.len = kSicDesCapacity;
    for (auto& c : record.ntee)
        if (c == ' ')
            c = '0';
    if (countryCode == kCountryCanada)
        ApplyOverlay(record);
    data = record;
    return true;
}

bool ValidIndustryCode(std::string_view code, TIndCode codeType, platform::TMessages& messages) {
    std::size_t digits = 0;
    switch (codeType) {
    case indNAIC:
    case indNACE:
        digits = 6;
        break;
    case indSIC:
    case indSEC:
        digits = 4;
        break;
    default:
        return true;
    }
    // An empty code fails here as well, since its size is not 4 or 6.
    bool ok = code.size() == digits;
    for (char c : code)
        ok = ok && c >= '0' && c <= '9';
    if (!ok)
        messages.Error(fmt::format(
            "Invalid industry code.  Code must be {} numerical digits between 0 and 9.", digits));
    return ok;
}

} // namespace movra::refdata::industry
