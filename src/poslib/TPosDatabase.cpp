#include "poslib/TPosDatabase.h"

#include "base/TMyFileStream.h"
#include "codec/FormatError.h"
#include "codec/ReleaseDate.h"
#include "codec/ReleaseFiles.h"
#include "platform/AsciiText.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/TTestConfig.h"
#include "posformat/CounterFile.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"
#include "posformat/TextFiles.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <numeric>
#include <unistd.h>

namespace movra::poslib {

using posformat::CompareNoCase;

namespace {

constexpr const char* kDateMismatch =
    "Data date mismatch between program and data files.  Reinstall all files.";
constexpr const char* kCrosswalkMissing = "The industry crosswalk file is missing.";
constexpr const char* kTooManyPositions = "Total positions in file exceeds CMaxPositions.";
// Thrown as a read error, unlike the date and count messages, which are thrown as EPosLoadError.
constexpr const char* kPeltMismatch = "Data mismatch between MovraWin.POS and MovraWin.PDT.";
constexpr const char* kAlreadyLoaded = "Salary data already loaded by another Brevmark";
constexpr int kAlreadyLoadedFontSize = 10;

// Takes the file name from the link target of the running program. A failed read of the link gives
// an empty string rather than an exception, and DefaultBlockName then falls to its general name.
std::string HostProgramName() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.filename().string();
}

// A whole file's bytes, read into a buffer of its size that is not filled first.
struct TFileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::span<const std::uint8_t> Span() const { return {data.get(), size}; }
};

TFileBytes ReadAll(const std::filesystem::path& path) {
    base::TMyFileStream stream(path.string(), base::TFileMode::fmOpenRead);
    TFileBytes bytes;
    bytes.size = static_cast<std::size_t>(stream.Size());
    bytes.data.reset(new std::uint8_t[bytes.size]);
    stream.ReadBuffer(bytes.data.get(), bytes.size);
    return bytes;
}

[[noreturn]] void ReadFailure(const std::filesystem::path& path) {
    throw base::EReadError("Error reading from the file: " + path.string());
}

// The salary file read a run of whole records at a time into one small buffer that stays in
// the cache, so that the load neither holds nor faults in a copy of the whole file. Records
// are asked for in order; one the file does not hold in full is a read failure.
class TSalaryRecords {
public:
    explicit TSalaryRecords(const std::filesystem::path& path)
        : path_(path), stream_(path.string(), base::TFileMode::fmOpenRead) {}

    std::span<const std::uint8_t> Header() {
        if (stream_.Read(buffer_.get(), posformat::kSalaryHeaderSize) !=
            posformat::kSalaryHeaderSize)
            ReadFailure(path_);
        return {buffer_.get(), posformat::kSalaryHeaderSize};
    }

    // Record `index` (0-based), the next after the one asked for before.
    std::span<const std::uint8_t> Record(std::size_t index) {
        if (index - first_ >= held_) {
            first_ = index;
            held_ = stream_.Read(buffer_.get(), kBufferBytes) / posformat::kSalaryRecordSize;
            if (held_ == 0)
                ReadFailure(path_);
        }
        return {buffer_.get() + (index - first_) * posformat::kSalaryRecordSize,
                posformat::kSalaryRecordSize};
    }

private:
    static constexpr std::size_t kRecordsPerRead = 1024;
    std::filesystem::path path_;
    base::TMyFileStream stream_;
    static constexpr std::size_t kBufferBytes = kRecordsPerRead * posformat::kSalaryRecordSize;
    std::unique_ptr<std::uint8_t[]> buffer_{new std::uint8_t[kBufferBytes]};
    std::size_t first_ = 0;
    std::size_t held_ = 0;
};

// The counter file read strictly; an impossible release date is as invalid as a wrong tag.
double ReadDataDate(const std::filesystem::path& folder) {
    const auto rec = posformat::ReadCounterFile(folder, "MOVRA", true);
    if (!codec::IsValidDate(rec->ReleaseDate()))
        throw codec::EFormatError("Invalid MOVRA.CNT file.");
    return codec::DayNumber(rec->ReleaseDate());
}

bool SameDate(const std::string& headerText, double dataDate) {
    const auto date = codec::ParseReleaseDate(headerText);
    return date && codec::DayNumber(*date) == dataDate;
}

// The release a block was filled from, as text: its folder and the identity (device, inode,
// size, modification time) of every file the fill reads. Kept in the block behind the
// records, so that a process of another release never takes the block as its own.
std::string ReleaseIdentity(const std::filesystem::path& folder) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(folder, ec);
    std::string text = "release " + (ec ? folder.string() : canonical.string()) + "\n";
    for (const char* name : {"MOVRA.CNT", posformat::kPositionFileName, posformat::kSalaryFileName,
                             posformat::kIntlWordsFileName}) {
        // The name as given first (what the case-blind search tries first too), so that the
        // usual release costs one look at each file.
        platform::TFileStamp s = platform::StampOf(folder / name);
        if (!s.exists)
            if (const auto path = platform::FindFileNoCase(folder, name))
                s = platform::StampOf(*path);
        if (!s.exists) {
            text += fmt::format("{} -\n", name);
            continue;
        }
        text += fmt::format("{} {}:{} {} {}\n", name, s.device, s.inode, s.size, s.mtimeNs);
    }
    return text;
}

// Commas go in from the right, so an insertion does not shift the places still to come: "1234567"
// becomes "1234,567" at i = 4, then "1,234,567" at i = 1. Up to three digits stay as they are.
std::string GroupThousands(unsigned n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

// The salary file's fields and the id of a record whose position file fields are read.
void FillSalaryFields(TPosDataRec& rec, const posformat::TSalaryRecord& s, std::uint16_t id) {
    rec.desSeek = s.desSeek;
    rec.desLen = s.desLen;
    rec.id = id;
    rec.noc = s.noc;
    rec.SBLScreenVer = s.sblScreenVer;
    rec.xaxis = s.xAxis;
    rec.SicRanges = s.sicRanges;
}

} // namespace

std::string DefaultBlockName() {
    if (const std::string& name = platform::TestConfig().posBlockName; !name.empty())
        return name;
    const std::string host = platform::AsciiUpperCopy(HostProgramName());
    return host == "LOMBAWIN" || host == "LOMBAWIN.EXE" ? "_LombaGMem" : "_MovraGMem";
}

std::chrono::milliseconds SplashMinimum() {
    const auto& shorter = platform::TestConfig().splashMinimum;
    return shorter && *shorter <= kSplashMinimum ? *shorter : kSplashMinimum;
}

TPosDatabase::TPosDatabase(platform::TMessages& messages, const std::string& blockName)
    : messages_(messages), block_(blockName, kPosSharedDataSize + kReleaseIdentitySize),
      shared_(reinterpret_cast<TPosSharedData*>(block_.Data())) {
    if (block_.Fresh())
        shared_->loaded = 0;
    PosInAreaAndSic = [](const TPosDataRec&, bool) { return true; };
}

TPosDatabase::~TPosDatabase() = default;

void TPosDatabase::SetScreens(TPosScreens* screens) {
    // screens_ is kept non-null, which is why the other methods call it without a test.
    screens_ = screens != nullptr ? screens : &noScreens_;
}

std::filesystem::path TPosDatabase::DataFolder() const {
    if (!altFolder_.empty())
        return altFolder_;
    return platform::ProgramFolder();
}

void TPosDatabase::SetAltFullFileDir(const std::string& folder) {
    altFolder_ = folder;
}

std::string TPosDatabase::BlockReleaseIdentity() const {
    const auto* stored = block_.Data() + kPosSharedDataSize;
    const std::size_t length =
        std::find(stored, stored + kReleaseIdentitySize, std::uint8_t{0}) - stored;
    return std::string(reinterpret_cast<const char*>(stored), length);
}

void TPosDatabase::SetBlockReleaseIdentity(const std::string& identity) {
    auto* stored = block_.Data() + kPosSharedDataSize;
    std::memset(stored, 0, kReleaseIdentitySize);
    // A folder path too long for the room is not kept: no later process can match it.
    if (identity.size() < kReleaseIdentitySize)
        std::memcpy(stored, identity.data(), identity.size());
}

void TPosDatabase::LoadMovraData(bool quiet, const std::string& altFolder,
                                 const std::string& editionText) {
    if (quiet)
        SetAltFullFileDir(altFolder);
    const auto folder = DataFolder();

    // One filler at a time; a block filled from another release is left to its holders and
    // this process goes on with a private one, keeping what it had set in the block.
    const auto fillLock = block_.LockForFill();
    const std::string identity = ReleaseIdentity(folder);
    if (shared_->loaded != 0 && BlockReleaseIdentity() != identity) {
        block_.GoPrivate();
        shared_ = reinterpret_cast<TPosSharedData*>(block_.Data());
        shared_->loaded = 0;
        shared_->count = 0;
    }

    // A counter file that cannot be read asks the application to end; the error is the
    // caller's to show (the programs' handler shows it once), not the library's as well.
    double dataDate = 0;
    try {
        dataDate = ReadDataDate(folder);
    } catch (const std::exception&) {
        screens_->RequestTerminate();
        throw;
    }
    shared_->dataDate = dataDate;
    shared_->currentPos = 1;
    shared_->listPanelHeight = 0;

    if (!platform::FindFileNoCase(folder, posformat::kIndustriesFileName))
        throw EPosLoadError(kCrosswalkMissing);

    if (!quiet)
        screens_->ShowSplash(editionText, dataDate);

    if (shared_->loaded == 0) {
        SetBlockReleaseIdentity(identity);
        LoadRecords(quiet);
    } else if (!quiet) {
        screens_->StartSplashTimer(SplashMinimum());
        screens_->SetWaitLabel(kAlreadyLoaded, kAlreadyLoadedFontSize);
        screens_->WaitForSplashTimer();
    }
}

namespace {
// Position records read at a time: a fraction of a percent of a full release, so that the
// progress still moves a percent at a time.
constexpr std::size_t kRecordsPerRun = 32;
} // namespace

void TPosDatabase::LoadRecords(bool quiet) {
    const auto folder = DataFolder();
    const double dataDate = shared_->dataDate;

    // Whatever happens, the progress box goes and the cursor comes back.
    struct TScreenGuard {
        TPosScreens& screens;
        bool quiet;
        ~TScreenGuard() {
            if (quiet) {
                screens.CloseProgress();
            } else {
                screens.SetBusyCursor(false);
                screens.StopSplashTimer();
            }
        }
    } guard{*screens_, quiet};

    const auto posPath = platform::ResolveNoCase(folder, posformat::kPositionFileName);
    const auto salPath = platform::ResolveNoCase(folder, posformat::kSalaryFileName);
    const auto posFile = ReadAll(posPath);
    const auto posBytes = posFile.Span();
    if (quiet) {
        screens_->ShowProgress("Please Wait...", "Loading Data.");
    } else {
        screens_->SetBusyCursor(true);
        screens_->StartSplashTimer(SplashMinimum());
    }
    TSalaryRecords salary(salPath);
    const auto salHeader = salary.Header();
    try {
        if (!SameDate(posformat::DecodeSalaryHeader(salHeader), dataDate))
            throw EPosLoadError(kDateMismatch);
    } catch (const codec::EFormatError&) {
        throw EPosLoadError(kDateMismatch);
    }

    if (posBytes.size() < 2)
        ReadFailure(posPath);
    posformat::TPositionFileReader reader(posBytes);
    const unsigned n = reader.Count();
    if (n > kMaxPositions)
        throw EPosLoadError(kTooManyPositions);
    if (!quiet)
        screens_->SetWaitLabel("Loading " + GroupThousands(n) + " position titles. Please wait.");

    std::string header;
    try {
        header = reader.ReadHeader();
    } catch (const codec::EFormatError&) {
        if (posBytes.size() < 2 + posformat::kSalaryHeaderSize)
            ReadFailure(posPath);
        throw EPosLoadError(kDateMismatch);
    }
    const auto headerDate = codec::ParseReleaseDate(header);
    if (!SameDate(header, dataDate))
        throw EPosLoadError(kDateMismatch);
    shared_->posFileDate = codec::DayNumber(*headerDate);

    shared_->count = 0;
    unsigned stored = 0;
    // The progress in whole percent of the position file read, told when it changes: the
    // offset at which it next changes is worked out once per step.
    std::size_t nextPercentAt = 0;
    while (stored < n) {
        // A run of records read straight into their places (the block's records past the
        // count are not in use), then their salary fields. A corrupt record fails the load
        // after the records before it are checked, as if read one by one.
        const std::size_t want = std::min<std::size_t>(kRecordsPerRun, n - stored);
        const std::size_t before = reader.Read();
        std::string corrupt;
        try {
            reader.ReadRecords(&shared_->recs[stored], want);
        } catch (const codec::EPosFileCorrupt& e) {
            corrupt = e.what();
        }
        const std::size_t got = reader.Read() - before;
        for (std::size_t k = 0; k < got; ++k) {
            TPosDataRec& rec = shared_->recs[stored];
            // A whole record always decodes; no record number is needed for messages.
            const auto sal = posformat::DecodeSalaryRecord(salary.Record(stored));
            if (sal.dot != rec.dot)
                throw base::EReadError(kPeltMismatch);
            FillSalaryFields(rec, sal, static_cast<std::uint16_t>(stored + 1));
            ++stored;
        }
        if (!corrupt.empty())
            throw base::EReadError(corrupt);
        if (quiet && reader.Offset() >= nextPercentAt) {
            const std::size_t percent = reader.Offset() * 100 / posBytes.size();
            screens_->SetProgress(static_cast<int>(percent));
            nextPercentAt = ((percent + 1) * posBytes.size() + 99) / 100;
        }
        if (got < want)
            break;
    }
    // Read now, so that a missing file fails the load; made into the list on first need.
    const auto words = ReadAll(platform::ResolveNoCase(folder, posformat::kIntlWordsFileName));
    intlWordBytes_.assign(words.Span().begin(), words.Span().end());
    intlWords_.reset();

    shared_->count = static_cast<std::uint16_t>(stored);
    shared_->loaded = 1;
    if (!quiet)
        screens_->WaitForSplashTimer();
    quietLoad_ = quiet;
}

const std::vector<std::string>& TPosDatabase::InternationalWords() const {
    if (!intlWords_)
        intlWords_ = posformat::ParseInternationalWords(intlWordBytes_);
    return *intlWords_;
}

TPosDataRec TPosDatabase::Record(std::uint16_t index) const {
    TPosDataRec rec;
    // The test against kMaxPositions keeps the copy inside the array whatever count the shared
    // block holds. The zero record has dot 0, so it does not pass for a hybrid job, which has -1.
    if (index >= 1 && index <= shared_->count && index <= kMaxPositions)
        std::memcpy(&rec, &shared_->recs[index - 1], sizeof rec);
    else
        std::memset(&rec, 0, sizeof rec);
    return rec;
}

std::uint16_t TPosDatabase::IndexOfId(std::uint16_t id) const {
    const unsigned count = std::min<unsigned>(shared_->count, kMaxPositions);
    if (id < indexOfId_.size()) {
        const unsigned at = indexOfId_[id];
        if (at != 0 && at <= count && shared_->recs[at - 1].id == id)
            return static_cast<std::uint16_t>(at);
    }
    // The first index of every id, from one pass over the block.
    std::uint16_t last = id;
    for (unsigned i = 0; i < count; ++i)
        last = std::max<std::uint16_t>(last, shared_->recs[i].id);
    indexOfId_.assign(std::size_t{last} + 1, 0);
    for (unsigned i = 0; i < count; ++i) {
        std::uint16_t& at = indexOfId_[shared_->recs[i].id];
        if (at == 0)
            at = static_cast<std::uint16_t>(i + 1);
    }
    return indexOfId_[id];
}

// An unknown id becomes index 0, which Record answers with zeros. A plain index passes through
// unchecked.
std::uint16_t TPosDatabase::Resolve(std::uint16_t pos, bool byId) const {
    return byId ? IndexOfId(pos) : pos;
}

TPosDataRec TPosDatabase::PosRecFromPosId(std::uint16_t id) const {
    const std::uint16_t index = IndexOfId(id);
    // In an empty list index 1 is out of range too, so the result is then a record of zeros.
    return Record(index != 0 ? index : 1);
}

void TPosDatabase::SetCurrentPos(std::uint16_t id) {
    const std::uint16_t index = IndexOfId(id);
    // One past the end is out of range for Record, so GetCurrentPos gives zeros straight after an
    // unknown id instead of another position's data.
    shared_->currentPos = index != 0 ? index : static_cast<std::uint16_t>(shared_->count + 1);
}

TPosDataRec TPosDatabase::GetCurrentPos() const {
    return Record(shared_->currentPos);
}

std::string TPosDatabase::PositionName(std::uint16_t pos, bool upper, bool escapeAmp,
                                       bool byId) const {
    const std::string title = Record(Resolve(pos, byId)).name.Get();
    const std::string escaped = escapeAmp ? EscapeAmpersands(title) : title;
    return upper ? UpperCase1252(escaped) : escaped;
}

std::string TPosDatabase::JobCodeStr(std::uint8_t codeType, std::uint16_t pos, bool formatted,
                                     bool byId) const {
    const std::uint16_t index = Resolve(pos, byId);
    // Without this test an index out of range would read as the zero record and yield "000000000"
    // instead of an empty text.
    if (index < 1 || index > shared_->count)
        return {};
    const TPosDataRec rec = Record(index);
    // Tested before the code type, so a hybrid job gives "N/A" even for a type the switch does not
    // know.
    if (rec.dot == -1)
        return "N/A";
    switch (codeType) {
    case 0: {
        // Padding restores leading zeros: 12345678 becomes "012345678" and, formatted,
        // "012.345-678". A number longer than nine digits is returned without punctuation.
        const std::string digits = fmt::format("{:09d}", rec.dot);
        if (formatted && digits.size() == 9)
            return digits.substr(0, 3) + "." + digits.substr(3, 3) + "-" + digits.substr(6, 3);
        return digits;
    }
    case 1:
        return std::to_string(rec.soc);
    case 2:
        return fmt::format("{:05d}", rec.oes);
    case 3:
        return std::to_string(rec.noc);
    case 4:
        return std::to_string(rec.tolvane);
    default:
        return {};
    }
}

void TPosDatabase::AddToPositionsData(std::string_view title, std::uint16_t id) {
    const unsigned count = shared_->count;
    if (count >= kMaxPositions) {
        messages_.Information(kPositionMaxExceeded);
        return;
    }
    TPosDataRec rec;
    std::memset(&rec, 0, sizeof rec);
    rec.name.Set(title);
    rec.baseName.Set(title);
    rec.dot = -1;
    rec.id = id;
    const std::string name = rec.name.Get();
    unsigned at = 0;
    while (at < count && CompareNoCase(shared_->recs[at].name.Get(), name) < 0)
        ++at;
    indexOfId_.clear();
    std::memmove(&shared_->recs[at + 1], &shared_->recs[at], (count - at) * sizeof(TPosDataRec));
    std::memcpy(&shared_->recs[at], &rec, sizeof rec);
    shared_->count = static_cast<std::uint16_t>(count + 1);
}

void TPosDatabase::DeleteFromPositionsData(std::string_view title) {
    const unsigned count = std::min<unsigned>(shared_->count, kMaxPositions);
    for (unsigned i = 0; i < count; ++i) {
        if (CompareNoCase(shared_->recs[i].name.Get(), title) != 0)
            continue;
        indexOfId_.clear();
        std::memmove(&shared_->recs[i], &shared_->recs[i + 1],
                     (count - i - 1) * sizeof(TPosDataRec));
        std::memset(&shared_->recs[count - 1], 0, sizeof(TPosDataRec));
        shared_->count = static_cast<std::uint16_t>(count - 1);
        return;
    }
}

void TPosDatabase::SetPositionTitles(std::string_view industryName,
                                     std::string_view industryPrefix) {
    const std::string_view suffix = platform::TrimSpacesAndControls(industryName);
    const std::string_view prefix = platform::TrimSpacesAndControls(industryPrefix);
    const unsigned count = std::min<unsigned>(shared_->count, kMaxPositions);

    // The new title of every record, and the same in capitals: titles are ordered without
    // ASCII case, so the sort compares the capitals byte by byte. The block changes only
    // once every title is known.
    using TTitle = posformat::TShortString<posformat::kMaxTitleLen>;
    std::vector<TTitle> names(count), keys(count);
    std::string title;
    for (unsigned i = 0; i < count; ++i) {
        const TPosDataRec& rec = shared_->recs[i];
        const std::string_view base = rec.baseName.View();
        TTitle& name = names[i];
        const bool typical = PosInAreaAndSic(rec, true); // asked of every record, once
        if (typical && rec.Active == 2 && !suffix.empty())
            name.Set(title.assign(base).append(" - ").append(suffix));
        else if (typical && rec.Active == 4 && !prefix.empty())
            name.Set(title.assign(prefix).append(" ").append(base));
        else
            name.Set(base);
        keys[i] = name;
        for (std::size_t k = 0; k < keys[i].len; ++k)
            keys[i].text[k] = platform::AsciiUpper(keys[i].text[k]);
    }
    std::vector<unsigned> order(count);
    std::iota(order.begin(), order.end(), 0u);
    const auto before = [&](unsigned a, unsigned b) { return keys[a].View() < keys[b].View(); };
    // Titles already in order keep it (as the stable sort would leave them).
    const bool inOrder = std::is_sorted(order.begin(), order.end(), before);
    if (!inOrder)
        std::stable_sort(order.begin(), order.end(), before);
    indexOfId_.clear();
    if (inOrder) {
        for (unsigned i = 0; i < count; ++i)
            shared_->recs[i].name = names[i];
        return;
    }
    const std::vector<TPosDataRec> recs(shared_->recs, shared_->recs + count);
    for (unsigned i = 0; i < count; ++i) {
        std::memcpy(&shared_->recs[i], &recs[order[i]], sizeof(TPosDataRec));
        shared_->recs[i].name = names[order[i]];
    }
}

bool TPosDatabase::PosInCountry(std::uint16_t pos, std::uint8_t country, bool byId) const {
    if (country == 0)
        return true;
    // Read in place; a position that is not there is a record of zeros (no country).
    const std::uint16_t index = Resolve(pos, byId);
    if (index < 1 || index > shared_->count || index > kMaxPositions)
        return false;
    const TPosDataRec& rec = shared_->recs[index - 1];
    return rec.dot == -1 || posformat::CountryInSet(rec.AvailCntrys, country);
}

void TPosDatabase::AboutBox(const std::string& version, const std::string& editionText) {
    screens_->AboutBox(version, editionText, shared_->dataDate);
}

void TPosDatabase::FreeSplashScreen() {
    screens_->FreeSplash();
}

std::string UpperCase1252(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        unsigned char u = c;
        // The capitals lie 0x20 below the small letters in both ranges: 0xE9 becomes 0xC9. 0xF7 is
        // the division sign and has no capital. 0xFF needs its own case below, since subtracting
        // 0x20 would give 0xDF, the sharp s.
        if (c >= 'a' && c <= 'z')
            u = static_cast<unsigned char>(c - 0x20);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            u = static_cast<unsigned char>(c - 0x20);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            u = static_cast<unsigned char>(c - 0x10); // š œ ž
        else if (c == 0xFF)
            u = 0x9F; // ÿ
        ch = static_cast<char>(u);
    }
    return out;
}

// "R&D" becomes "R&&D", while "R&&D" is unchanged. Pairs are taken from the left, so in "A&&&B"
// the first two stay and the third is doubled, giving four.
std::string EscapeAmpersands(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (i == 0 || text[i] != '&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '&')
            out += text[++i]; // an "&&" already present stays
        else
            out += '&';
    }
    return out;
}

} // namespace movra::poslib
