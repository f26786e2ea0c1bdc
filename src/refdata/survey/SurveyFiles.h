#pragma once
// The occupational-survey files: the survey area list (ZuOesAreas.dat, in the data folder),
// the survey records (ZuOesData.dat), the reliability and population figures (Reliab.dat,
// SurvPop.dat) and the survey observations with their name table (zugraphpts.dat), all in
// the suite library's data folder; and the blocks of the program's survey list (.sva), which
// the state records address. Little-endian packed records (docs/formats/survey-files.md).
//
// Every decoder takes the whole file's bytes and its name and raises codec::EFormatError
// naming the file for bytes it cannot accept; none reads outside the buffer.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::survey {

inline constexpr const char* kOesAreasFileName = "ZuOesAreas.dat";
inline constexpr const char* kOesDataFileName = "ZuOesData.dat";
inline constexpr const char* kReliabFileName = "Reliab.dat";
inline constexpr const char* kSurvPopFileName = "SurvPop.dat";
inline constexpr const char* kGraphPtsFileName = "zugraphpts.dat";
inline constexpr const char* kSurvPopTemplateName = "ZuSurvPop.rtf";
// The survey list: named like the program file, with the extension ".sva".
inline constexpr const char* kSurveyListFileName = "movrawin.sva";

inline constexpr std::size_t kOesAreaRecSize = 67;
inline constexpr std::size_t kOesDataRecSize = 26;
inline constexpr std::size_t kReliabRecSize = 21;
inline constexpr std::size_t kSurvPopRecSize = 19;
inline constexpr std::size_t kGraphPtRecSize = 35;

// One survey area (67 bytes).
struct TOesAreaRec {
    std::int64_t code = 0;
    std::uint16_t spare = 0;
    std::string name;        // Windows-1252, at most 45 characters
    std::int32_t key = 0;    // state code x 10,000 + county code
    std::int32_t offset = 0; // of the area's first record in ZuOesData.dat
    std::uint16_t count = 0; // of the area's records
    std::uint8_t country = 0;
};

// One survey record (26 bytes): the area code and 18 bytes this system does not interpret.
struct TOesDataRec {
    std::int64_t code = 0;
    std::array<std::uint8_t, 18> rest{};
};

// One reliability record (21 bytes).
struct TReliabRec {
    std::int64_t code = 0;
    std::uint8_t country = 0;
    std::int32_t soc = 0;
    std::int32_t observations = 0;
    std::uint16_t compError = 0; // hundredths of a percent
    std::uint16_t popError = 0;
};

// One population record (19 bytes).
struct TSurvPopRec {
    std::int64_t code = 0;
    std::uint8_t country = 0;
    std::int32_t soc = 0;
    std::int32_t population = 0;
    std::uint16_t spare = 0;
};

// One survey observation (35 bytes) with its participant's name from the name table.
struct TGraphPtRec {
    std::int32_t dotCode = 0;
    std::uint16_t sic = 0; // four digits
    std::int64_t areaCode = 0;
    std::uint8_t country = 0;
    std::uint8_t level = 0;
    std::uint16_t experience100 = 0; // years x 100
    std::int32_t salary = 0;         // annual
    double date = 0;                 // days since 1899-12-30
    std::int32_t nameOffset = 0;     // into the name table
    std::uint8_t source = 0;         // 1..6
    std::string name;                // Windows-1252
};

std::vector<std::uint8_t> EncodeOesAreas(const std::vector<TOesAreaRec>& recs);
std::vector<TOesAreaRec> DecodeOesAreas(std::span<const std::uint8_t> bytes,
                                        const std::string& fileName = kOesAreasFileName);

std::vector<std::uint8_t> EncodeOesData(const std::vector<TOesDataRec>& recs);
// One record from exactly 26 bytes.
TOesDataRec DecodeOesDataRec(std::span<const std::uint8_t> bytes, const std::string& fileName,
                             std::size_t fileOffset);
std::vector<TOesDataRec> DecodeOesData(std::span<const std::uint8_t> bytes,
                                       const std::string& fileName = kOesDataFileName);

std::vector<std::uint8_t> EncodeReliab(const std::vector<TReliabRec>& recs);
std::vector<TReliabRec> DecodeReliab(std::span<const std::uint8_t> bytes,
                                     const std::string& fileName = kReliabFileName);

std::vector<std::uint8_t> EncodeSurvPop(const std::vector<TSurvPopRec>& recs);
std::vector<TSurvPopRec> DecodeSurvPop(std::span<const std::uint8_t> bytes,
                                       const std::string& fileName = kSurvPopFileName);

// The record count, the records and the name table. Writing lays the names out in record
// order and sets each record's name offset.
std::vector<std::uint8_t> EncodeGraphPts(std::vector<TGraphPtRec> recs);
// A count that does not fit the file, or a name offset past the name table (or a name running
// past its end), is an error naming the record.
std::vector<TGraphPtRec> DecodeGraphPts(std::span<const std::uint8_t> bytes,
                                        const std::string& fileName = kGraphPtsFileName);

// ---- the survey list (.sva) --------------------------------------------------------------

// Most entries read from one block, and most bytes of a block read.
inline constexpr std::size_t kSvaMostEntries = 2000;
inline constexpr std::size_t kSvaMostBytes = 200000;

// One entry's three parts: split at the first ";" and then at the next, each trimmed.
struct TSvaEntry {
    std::string title, source, address; // Windows-1252
};
TSvaEntry SplitSvaEntry(std::string_view text);

// The entries of the block at `seek` of `len` bytes of the survey list file: 4 bytes not read,
// then entries (length byte, text, 4 bytes not read). A block that starts or ends past the end
// of the file, a negative address or an entry running past its block is an error naming the
// file. Reading stops after kSvaMostEntries entries or kSvaMostBytes bytes of the block.
std::vector<std::string> DecodeSvaBlock(std::span<const std::uint8_t> file, std::int64_t seek,
                                        std::int64_t len, const std::string& fileName);
// A block of entries (for the data kit); its head holds the block's length.
std::vector<std::uint8_t> EncodeSvaBlock(const std::vector<std::string>& entries);

} // namespace movra::refdata::survey
