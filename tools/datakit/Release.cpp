/*
 * Keeps the registry of file kinds and drives both directions through it. WriteRelease passes the
 * whole release to each kind's writer, stores the bytes atomically and finishes with a manifest.
 * DumpFile goes the other way, choosing a kind by file name and giving it the bytes to print as
 * CSV. The registries are built once, on first use, and are constant afterwards. The release must
 * be complete before writing starts, since the writers read it but cannot change it.
 */
#include "Release.h"

#include "AreaKinds.h"
#include "Csv.h"
#include "EngineKinds.h"
#include "IndustryKinds.h"
#include "PeltKinds.h"
#include "RemapKind.h"
#include "SearchKinds.h"
#include "SurveyKinds.h"
#include "base/TextEncoding.h"
#include "codec/FormatError.h"
#include "codec/ReleaseFiles.h"
#include "codec/ReleaseManifest.h"
#include "posformat/DescriptionFile.h"

#include <cstdio>
#include <fmt/format.h>
#include <ostream>
#include <stdexcept>
#include <unistd.h>

namespace movra::datakit {
namespace {

namespace pf = movra::posformat;

std::string Text(const std::string& cp1252) {
    return CsvField(base::Cp1252ToUtf8(cp1252));
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (auto b : bytes)
        out += fmt::format("{:02X}", b);
    return out;
}

std::string Countries(const pf::TAvailCntrys& set) {
    // Runs of country numbers, "1-240" or "30;193", so the row stays readable.
    std::string out;
    for (unsigned c = 1; c <= 240; ++c) {
        if (!pf::CountryInSet(set, c))
            continue;
        unsigned last = c;
        // Extends the run while the next number is also in the set: 1, 2, 3 and 30 print as
        // "1-3;30".
        while (last < 240 && pf::CountryInSet(set, last + 1))
            ++last;
        if (!out.empty())
            out += ';';
        out += last > c ? fmt::format("{}-{}", c, last) : fmt::format("{}", c);
        // The loop's own increment then continues just after the run, so no country is printed
        // twice.
        c = last;
    }
    return out;
}

// Going through Text turns a byte beyond ASCII into valid UTF-8 instead of copying it raw into the
// CSV.
std::string Char(char c) {
    return Text(std::string(1, c));
}

void DumpPositions(std::span<const std::uint8_t> bytes, std::ostream& out) {
    const auto file = pf::DecodePositionFile(bytes);
    out << "id,date,title,tolvane,sic,dot,oes,funcNum,soc,AvailCntrys,C3,SVP,Active\n";
    // Ids count from 1 in file order, as in DumpSalaries. Both files hold the positions in the
    // same order, so equal ids in the two dumps mean the same position.
    std::size_t id = 0;
    for (const auto& r : file.records)
        out << fmt::format("{},{},{},{},{},{:09},{:05},{},{},{},{},{},{}\n", ++id, file.date,
                           Text(r.title), r.tolvane, r.sic, r.dot, r.oes, r.funcNum, r.soc,
                           Countries(r.availCntrys), Text(r.c3), Char(r.svp), r.active);
}

void DumpSalaries(std::span<const std::uint8_t> bytes, std::ostream& out) {
    const auto file = pf::DecodeSalaryFile(bytes);
    // The five Salaries and six BonusPcts columns are spelled out here, while the rows loop over
    // the arrays; a change of either array's length needs a change here.
    out << "id,date,dot,desSeek,desLen,xAxis,tolvaneRef,noc,SicMethod,vStdDev,Salaries0,"
           "Salaries1,Salaries2,Salaries3,Salaries4,CanSal,LoLine.x,LoLine.y,LoLine.m,HiLine.x,"
           "HiLine.y,HiLine.m,reportTo,dotExists,popPct,BonusPcts0,BonusPcts1,BonusPcts2,"
           "BonusPcts3,BonusPcts4,BonusPcts5,SBLScreenVer,SicRanges\n";
    std::size_t id = 0;
    for (const auto& r : file.records) {
        // The dot code is padded to nine digits, so 1061010 prints as 001061010 and keeps its
        // leading zeros.
        out << fmt::format("{},{},{:09},{},{},{},{},{},{},{}", ++id, file.date, r.dot, r.desSeek,
                           r.desLen, r.xAxis, r.tolvaneRef, r.noc, Char(r.sicMethod), r.vStdDev);
        for (auto s : r.salaries)
            out << ',' << s;
        out << fmt::format(",{},{},{},{},{},{},{},{},{},{}", r.canSal, r.loLine.x, r.loLine.y,
                           r.loLine.m, r.hiLine.x, r.hiLine.y, r.hiLine.m, r.reportTo, r.dotExists,
                           r.popPct);
        for (auto b : r.bonusPcts)
            out << ',' << b;
        out << fmt::format(",{},{}\n", r.sblScreenVer, Hex(r.sicRanges));
    }
}

void DumpCounter(std::span<const std::uint8_t> bytes, std::ostream& out) {
    const auto rec = pf::DecodeCounterFile(bytes);
    // This decoder reports a bad file with an empty result, which is turned into a format error
    // here.
    if (!rec)
        throw codec::EFormatError("counter file: wrong tag or size (not a counter file)");
    out << "offset,word\n";
    // Words are two bytes wide, so word 3 is shown at offset 6.
    for (std::size_t i = 0; i < rec->words.size(); ++i)
        out << fmt::format("{},{}\n", 2 * i, rec->words[i]);
}

void DumpIntlWords(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "american,british\n";
    for (const auto& w : pf::DecodeInternationalWords(bytes))
        out << Text(w.american) << ',' << Text(w.british) << '\n';
}

void DumpIndustries(std::span<const std::uint8_t> bytes, std::ostream& out) {
    const auto file = pf::DecodeIndustriesFile(bytes);
    out << "section,field1,field2,field3,field4,field5\n";
    for (std::size_t s = 0; s < file.sections.size(); ++s)
        for (const auto& row : file.sections[s]) {
            out << s;
            for (const auto& f : row)
                out << ',' << Text(f);
            out << '\n';
        }
}

// One row per paragraph: where it starts, its separator (254 overview, 255 other, 0 none).
void DumpDescriptions(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "offset,separator,text\n";
    std::size_t start = 0;
    // The index runs one past the last byte so that text without a closing separator still gets
    // its row. With the bytes A, B, 254, C the rows are 0,254,AB and 3,0,C.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        if (!end && bytes[i] != pf::kDesParagraphEnd && bytes[i] != pf::kDesOverviewEnd)
            continue;
        // Nothing follows the last separator, so no empty row is added; an empty file prints just
        // the header. An empty paragraph between two separators does get a row.
        if (end && start == i)
            break;
        const std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                               bytes.begin() + static_cast<std::ptrdiff_t>(i));
        // The conditional has type int because of the 0, so the separator prints as a number and
        // not as a raw character.
        out << start << ',' << (end ? 0 : bytes[i]) << ',' << Text(text) << '\n';
        start = i + 1;
    }
}

} // namespace

// The returned vector is static and never altered after it is built, so pointers into it, such as
// those from FindFileKind, stay valid while the program runs.
const std::vector<TFileKind>& FileKinds() {
    static const std::vector<TFileKind> kinds = {
        {"MOVRA.CNT",
         [](const TReleaseData& r) {
             return pf::EncodeCounterFile(pf::TCounterRecord::ForRelease(r.date));
         },
         DumpCounter},
        {pf::kPositionFileName,
         [](const TReleaseData& r) { return pf::EncodePositionFile(r.positions); }, DumpPositions},
        {pf::kSalaryFileName,
         [](const TReleaseData& r) { return pf::EncodeSalaryFile(r.salaries); }, DumpSalaries},
        {pf::kIntlWordsFileName,
         [](const TReleaseData& r) { return pf::EncodeInternationalWords(r.intlWords); },
         DumpIntlWords},
        {pf::kDescriptionFileName, [](const TReleaseData& r) { return r.descriptions; },
         DumpDescriptions},
        {pf::kIndustriesFileName,
         [](const TReleaseData& r) { return pf::EncodeIndustriesFile(r.industries); },
         DumpIndustries},
    };
    // Appends the kinds of the other modules to a copy of the local list. The resulting order is
    // the order of writing, of the manifest's entries and of the name search.
    static const std::vector<TFileKind> all = [] {
        auto v = kinds;
        for (auto& k : IndustryFileKinds())
            v.push_back(std::move(k));
        for (auto& k : RemapFileKinds())
            v.push_back(std::move(k));
        for (auto& k : SearchFileKinds())
            v.push_back(std::move(k));
        for (auto& k : AreaFileKinds())
            v.push_back(std::move(k));
        for (auto& k : EngineFileKinds())
            v.push_back(std::move(k));
        for (auto& k : PeltFileKinds())
            v.push_back(std::move(k));
        for (auto& k : SurveyFileKinds())
            v.push_back(std::move(k));
        return v;
    }();
    return all;
}

const std::vector<TFileKind>& SuiteLibraryKinds() {
    static const std::vector<TFileKind> kinds = LibraryFileKinds();
    return kinds;
}

// Release kinds are searched before library kinds, so the release's kind wins if both have the
// same name. Only the last part of a registered path is compared, because a kind may lie in a
// subfolder.
const TFileKind* FindFileKind(const std::string& fileName) {
    for (const auto* kinds : {&FileKinds(), &SuiteLibraryKinds()})
        for (const auto& k : *kinds)
            if (pf::CompareNoCase(std::filesystem::path(k.fileName).filename().string(),
                                  fileName) == 0)
                return &k;
    return nullptr;
}

// The temporary file lies in the target's own folder because a rename is atomic only within one
// file system. The process id in its name keeps two processes from writing to the same temporary
// file.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const auto tmp =
        path.parent_path() / ("." + path.filename().string() + fmt::format(".{}.tmp", ::getpid()));
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot create " + tmp.string());
    // An empty file skips fwrite, as an empty span may have a null pointer.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands left of && in this and the next two steps, so it runs even after an earlier
    // failure; with ok first, a failed write would leave the file open.
    ok = (std::fflush(f) == 0) && ok;
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        // Reusing ec here loses the rename's error code, but the failure has already been decided
        // and the exception follows. The target file has not been touched at this point.
        std::filesystem::remove(tmp, ec);
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteRelease(const TReleaseData& release, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("cannot create folder " + folder.string() + ": " + ec.message());
    // Checked before the first file is written, so a mismatch leaves any earlier release in the
    // folder as it was.
    if (release.positions.records.size() != release.salaries.records.size())
        throw std::runtime_error("position and salary records differ in number");
    std::vector<codec::TManifestEntry> manifest;
    for (const auto& kind : FileKinds()) {
        const auto path = folder / kind.fileName;
        // Only a kind whose name contains a subfolder needs this; the release folder itself
        // already exists.
        if (path.parent_path() != folder) {
            std::filesystem::create_directories(path.parent_path(), ec);
            if (ec)
                throw std::runtime_error("cannot create folder " + path.parent_path().string() +
                                         ": " + ec.message());
        }
        // The size and checksum come from these bytes in memory, not from reading the file back. A
        // writer that throws leaves its own file alone, but the files before it have already been
        // replaced.
        const std::vector<std::uint8_t> bytes = kind.write(release);
        WriteFileAtomic(path, bytes);
        manifest.push_back({kind.fileName, bytes.size(), codec::Sha256(bytes)});
    }
    // Last, so that a release whose writing stopped half-way has the old manifest or none,
    // and its new files are not taken for sound.
    const std::string text = codec::FormatReleaseManifest(manifest);
    WriteFileAtomic(folder / codec::kReleaseManifestName,
                    {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Unlike WriteRelease, this compares no record counts and writes no manifest. Files already
// written stay in place when a later one fails.
void WriteSuiteLibrary(const TReleaseData& release, const std::filesystem::path& folder) {
    for (const auto& kind : SuiteLibraryKinds()) {
        const auto path = folder / kind.fileName;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            throw std::runtime_error("cannot create folder " + path.parent_path().string() + ": " +
                                     ec.message());
        WriteFileAtomic(path, kind.write(release));
    }
    std::error_code ec;
    // WriteFileAtomic puts a newly created file in place each time, so the execute bits must be
    // added after every write. The add option keeps the permissions the file already has. If no
    // library kind wrote "tolvane" and none was there before, this step fails and raises.
    std::filesystem::permissions(folder / "tolvane",
                                 std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add, ec);
    if (ec)
        throw std::runtime_error("cannot make " + (folder / "tolvane").string() + " executable");
}

// The kind is chosen by file name alone, before anything is read, so a renamed release file is
// refused as unknown whatever it contains.
void DumpFile(const std::filesystem::path& path, std::ostream& out) {
    const auto* kind = FindFileKind(path.filename().string());
    if (!kind)
        throw std::runtime_error("unknown release file kind: " + path.filename().string());
    // A bare file name has no parent path, so the current folder is searched.
    const auto found = codec::FindReleaseFile(path.has_parent_path() ? path.parent_path() : ".",
                                              path.filename().string());
    const auto bytes = found ? codec::ReadWholeFile(*found) : std::nullopt;
    // A file that was not found and one that could not be read both end here with the same
    // message.
    if (!bytes)
        throw std::runtime_error("cannot read " + path.string());
    kind->dump(*bytes, out);
}

} // namespace movra::datakit
