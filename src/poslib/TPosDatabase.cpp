#include "poslib/TPosDatabase.h"

#include "base/TMyFileStream.h"
#include "codec/FormatError.h"
#include "codec/ReleaseDate.h"
#include "codec/ReleaseFiles.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/TTestConfig.h"
#include "posformat/CounterFile.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"
#include "posformat/TextFiles.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace movra::poslib {

using posformat::CompareNoCase;

namespace {

constexpr const char* kDateMismatch =
    "Data date mismatch between program and data files.  Reinstall all files.";
constexpr const char* kCrosswalkMissing = "The industry crosswalk file is missing.";
constexpr const char* kTooManyPositions = "Total positions in file exceeds CMaxPositions.";
constexpr const char* kPeltMismatch = "Data mismatch between MovraWin.POS and MovraWin.PDT.";
constexpr const char* kAlreadyLoaded = "Salary data already loaded by another Brevmark";
constexpr int kAlreadyLoadedFontSize = 10;

std::string HostProgramName() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.filename().string();
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    base::TMyFileStream stream(path.string(), base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

[[noreturn]] void ReadFailure(const std::filesystem::path& path) {
    throw base::EReadError("Error reading from the file: " + path.string());
}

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
        struct stat st {};
        const auto path = platform::FindFileNoCase(folder, name);
        if (!path || ::stat(path->c_str(), &st) != 0) {
            text += fmt::format("{} -\n", name);
            continue;
        }
        text += fmt::format("{} {}:{} {} {}.{:09}\n", name, st.st_dev, st.st_ino, st.st_size,
                            st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    }
    return text;
}

std::string GroupThousands(unsigned n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

void FillRecord(TPosDataRec& rec, const posformat::TPosFileRecord& p,
                const posformat::TSalaryRecord& s, std::uint16_t id) {
    std::memset(&rec, 0, sizeof rec);
    rec.name.Set(p.title);
    rec.baseName.Set(p.title);
    rec.tolvane = p.tolvane;
    rec.sic = p.sic;
    rec.dot = p.dot;
    rec.oes = p.oes;
    rec.desSeek = s.desSeek;
    rec.desLen = s.desLen;
    rec.id = id;
    rec.noc = s.noc;
    rec.funcNum = p.funcNum;
    rec.soc = p.soc;
    rec.AvailCntrys = p.availCntrys;
    rec.SBLScreenVer = s.sblScreenVer;
    rec.xaxis = s.xAxis;
    rec.C3.Set(p.c3);
    rec.SVP = p.svp;
    rec.SicRanges = s.sicRanges;
    rec.Active = p.active;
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
    const auto posBytes = ReadAll(posPath);
    if (quiet) {
        screens_->ShowProgress("Please Wait...", "Loading Data.");
    } else {
        screens_->SetBusyCursor(true);
        screens_->StartSplashTimer(SplashMinimum());
    }
    const auto salBytes = ReadAll(salPath);

    if (salBytes.size() < posformat::kSalaryHeaderSize)
        ReadFailure(salPath);
    try {
        if (!SameDate(posformat::DecodeSalaryHeader(salBytes), dataDate))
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
    int lastPercent = -1;
    posformat::TPosFileRecord rec;
    while (stored < n) {
        try {
            if (!reader.Next(rec))
                break;
        } catch (const codec::EPosFileCorrupt& e) {
            throw base::EReadError(e.what());
        }
        const std::size_t at = posformat::kSalaryHeaderSize + stored * posformat::kSalaryRecordSize;
        if (salBytes.size() < at + posformat::kSalaryRecordSize)
            ReadFailure(salPath);
        // A whole record always decodes; no record number is needed for messages.
        const auto sal = posformat::DecodeSalaryRecord(
            std::span(salBytes).subspan(at, posformat::kSalaryRecordSize));
        if (sal.dot != rec.dot)
            throw base::EReadError(kPeltMismatch);
        FillRecord(shared_->recs[stored], rec, sal, static_cast<std::uint16_t>(stored + 1));
        ++stored;
        if (quiet) {
            const int percent = static_cast<int>(reader.Offset() * 100 / posBytes.size());
            if (percent != lastPercent)
                screens_->SetProgress(lastPercent = percent);
        }
    }
    intlWords_ = posformat::ParseInternationalWords(
        ReadAll(platform::ResolveNoCase(folder, posformat::kIntlWordsFileName)));

    shared_->count = static_cast<std::uint16_t>(stored);
    shared_->loaded = 1;
    if (!quiet)
        screens_->WaitForSplashTimer();
    quietLoad_ = quiet;
}

TPosDataRec TPosDatabase::Record(std::uint16_t index) const {
    TPosDataRec rec;
    if (index >= 1 && index <= shared_->count && index <= kMaxPositions)
        std::memcpy(&rec, &shared_->recs[index - 1], sizeof rec);
    else
        std::memset(&rec, 0, sizeof rec);
    return rec;
}

std::uint16_t TPosDatabase::IndexOfId(std::uint16_t id) const {
    const unsigned count = std::min<unsigned>(shared_->count, kMaxPositions);
    for (unsigned i = 0; i < count; ++i)
        if (shared_->recs[i].id == id)
            return static_cast<std::uint16_t>(i + 1);
    return 0;
}

std::uint16_t TPosDatabase::Resolve(std::uint16_t pos, bool byId) const {
    return byId ? IndexOfId(pos) : pos;
}

TPosDataRec TPosDatabase::PosRecFromPosId(std::uint16_t id) const {
    const std::uint16_t index = IndexOfId(id);
    return Record(index != 0 ? index : 1);
}

void TPosDatabase::SetCurrentPos(std::uint16_t id) {
    const std::uint16_t index = IndexOfId(id);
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
    if (index < 1 || index > shared_->count)
        return {};
    const TPosDataRec rec = Record(index);
    if (rec.dot == -1)
        return "N/A";
    switch (codeType) {
    case 0: {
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
    std::memmove(&shared_->recs[at + 1], &shared_->recs[at], (count - at) * sizeof(TPosDataRec));
    std::memcpy(&shared_->recs[at], &rec, sizeof rec);
    shared_->count = static_cast<std::uint16_t>(count + 1);
}

void TPosDatabase::DeleteFromPositionsData(std::string_view title) {
    const unsigned count = std::min<unsigned>(shared_->count, kMaxPositions);
    for (unsigned i = 0; i < count; ++i) {
        if (CompareNoCase(shared_->recs[i].name.Get(), title) != 0)
            continue;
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

    std::vector<TPosDataRec> recs(shared_->recs, shared_->recs + count);
    std::vector<std::string> titles(count);
    for (unsigned i = 0; i < count; ++i) {
        TPosDataRec& rec = recs[i];
        std::string title = rec.baseName.Get();
        if (PosInAreaAndSic(rec, true)) {
            if (rec.Active == 2 && !suffix.empty())
                title = title + " - " + std::string(suffix);
            else if (rec.Active == 4 && !prefix.empty())
                title = std::string(prefix) + " " + title;
        }
        rec.name.Set(title);
        titles[i] = rec.name.Get();
    }
    std::vector<unsigned> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
        return CompareNoCase(titles[a], titles[b]) < 0;
    });
    for (unsigned i = 0; i < count; ++i)
        std::memcpy(&shared_->recs[i], &recs[order[i]], sizeof(TPosDataRec));
}

bool TPosDatabase::PosInCountry(std::uint16_t pos, std::uint8_t country, bool byId) const {
    const TPosDataRec rec = Record(Resolve(pos, byId));
    if (rec.dot == -1 || country == 0)
        return true;
    return posformat::CountryInSet(rec.AvailCntrys, country);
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
