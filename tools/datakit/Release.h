#pragma once
// A whole data release in memory, the registry of release file kinds, and the two commands of
// the data kit. A file kind is one writer (release -> bytes) and one dumper (bytes -> CSV);
// a new file kind is added by adding its entry to FileKinds() and its data to TReleaseData.

#include "AreaData.h"
#include "IndustryData.h"
#include "SurveyData.h"
#include "codec/ReleaseDate.h"
#include "engine/JobRemapFile.h"
#include "posformat/CounterFile.h"
#include "posformat/IndustryMaps.h"
#include "posformat/PeltOutline.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"
#include "posformat/TextFiles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace movra::datakit {

struct TReleaseData {
    codec::TReleaseDate date;
    // Position file and salary file hold the same positions in the same (title) order.
    posformat::TPositionFile positions;
    posformat::TSalaryFile salaries;
    std::vector<posformat::TIntlWord> intlWords;
    // MovraWin.DES as written; the salary records' desSeek/desLen point into it.
    std::vector<std::uint8_t> descriptions;
    posformat::TIndustriesFile industries;
    TIndustryData industryData;
    std::vector<engine::TRemapEntry> jobRemap;
    std::vector<posformat::TJobIndustryEntry> jobIndustryMap;
    std::vector<posformat::TStateMatrixEntry> stateMatrix;
    // The Pelt code browser's occupational groups (MOVRADOT.OUT and MOVRADOT.IDX).
    std::vector<posformat::TDotNode> peltOutline;
    // The area database and the suite library's ZIP codes, with each area's differentials.
    TAreaData areas;
    // The occupational-survey files of the data folder and of the suite library.
    TSurveyRelease survey;
};

struct TFileKind {
    // As written, relative to the release folder (a file of the suite library lies in a
    // subfolder); found by its last part, without regard to case, when dumping.
    std::string fileName;
    std::function<std::vector<std::uint8_t>(const TReleaseData&)> write;
    // One CSV header line, then one row per record with every field.
    std::function<void(std::span<const std::uint8_t>, std::ostream&)> dump;
};

const std::vector<TFileKind>& FileKinds();
// The kinds of the suite library's folder ("Tolvane's Trelliq Library", a product of its own
// that the sample release installs beside the program), relative to that folder.
const std::vector<TFileKind>& SuiteLibraryKinds();
// The kind (of the release or of the suite library) whose file name equals `fileName` without
// regard to case; nullptr when none.
const TFileKind* FindFileKind(const std::string& fileName);

// Writes every file kind of the release into `folder` (created when missing), each file
// atomically (temporary file in the same folder, then rename), and last the release's
// manifest of their sizes and SHA-256 sums (codec/ReleaseManifest.h). Raises
// std::runtime_error naming the file on any write failure; the previous file stays in place.
void WriteRelease(const TReleaseData& release, const std::filesystem::path& folder);
// Writes the suite library's files into `folder` (the library's program executable); not part
// of the release's manifest. Raises as WriteRelease.
void WriteSuiteLibrary(const TReleaseData& release, const std::filesystem::path& folder);
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// `movra-datakit dump FILE`: raises std::runtime_error for an unknown kind or unreadable
// file, posformat::EFormatError for a malformed one.
void DumpFile(const std::filesystem::path& path, std::ostream& out);

} // namespace movra::datakit
