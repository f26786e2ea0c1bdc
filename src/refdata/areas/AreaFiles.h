#pragma once
// Codecs of the area database files, shared by the area database and the data kit:
//   MovraWin.cry          countries: an 11-byte date header, then 121-byte records
//   MovraWin.sts          states and provinces: 43-byte records
//   MOVRA.CTY             counties: 46-byte records (LOMBA.CTY in the sibling's folder)
//   Movra.loc             areas: scrambled variable-length records in name order (LOMBA.DAT)
//   AreaNameUpdates.txt   former and current names of areas and counties
// Layouts: docs/formats/area-files.md. Decoders raise posformat::EFormatError naming the file
// and what is wrong (the area file raises ELoadLombaError); none reads past its bytes.

#include "codec/FormatError.h"
#include "refdata/areas/AreaRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::areas {

inline constexpr const char* kCountryFileName = "MovraWin.cry";
inline constexpr const char* kStateFileName = "MovraWin.sts";
inline constexpr const char* kCountyFileName = "MOVRA.CTY";
inline constexpr const char* kAreaFileName = "Movra.loc";
inline constexpr const char* kAreaNameUpdatesFileName = "AreaNameUpdates.txt";

inline constexpr std::size_t kCountryFileHeaderSize = 11;
inline constexpr std::size_t kCountryFileRecordSize = 121;
inline constexpr std::size_t kStateFileRecordSize = 43;
inline constexpr std::size_t kCountyFileRecordSize = 46;
// Bytes of an area record after its name: indexes 5, pay points 72, coordinates and code 6.
inline constexpr std::size_t kAreaRecordTailSize = 5 + 72 + 6;

// The area file's damage message, shown to the user as it stands; the detail (what and where)
// is kept apart for logs and the data kit.
class ELoadLombaError : public codec::EFormatError {
public:
    explicit ELoadLombaError(
        std::string detail,
        std::string message = "Geographic Brevmark database is incompatible or damaged.")
        : EFormatError(std::move(message)), detail_(std::move(detail)) {}
    const std::string& Detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

// ---- MovraWin.cry ----------------------------------------------------------------------

// A rate as stored: the date as month/day/year text (at most 10 characters) and the rate.
struct TRateText {
    std::string date;
    double rate = 0;
    friend bool operator==(const TRateText&, const TRateText&) = default;
};

struct TCountryFileRecord {
    std::string name;    // at most 24 characters; an empty name marks a skipped record
    std::string curncy;  // at most 23
    std::string curncys; // at most 23
    char curSymbol = 0;
    TRateText exchg;
    TRateText inflat;
    double baseExchg = 0;
    std::uint8_t id = 0;
    friend bool operator==(const TCountryFileRecord&, const TCountryFileRecord&) = default;
};

struct TCountryFile {
    std::string dataFileDate;                // at most 10 characters
    std::vector<TCountryFileRecord> records; // every stored record, empty names included
    friend bool operator==(const TCountryFile&, const TCountryFile&) = default;
};

std::vector<std::uint8_t> EncodeCountryFile(const TCountryFile& file);
// A trailing part record is an error naming the file.
TCountryFile DecodeCountryFile(std::span<const std::uint8_t> bytes);

// A month/day/year text as a day number (days since 1899-12-30). The separator is the third
// character, or the second when the third is a digit, so "1/5/2019" and "01-05-2019" both
// read. Empty text is no date (0). Anything else that is not a real date: nullopt.
std::optional<double> ParseMdyDate(std::string_view text);

// The in-memory record; a rate date that does not read is an error naming the country.
TCountriesDataRec MakeCountryRec(const TCountryFileRecord& r);
// The countries as loaded: records with an empty name are skipped.
std::vector<TCountriesDataRec> LoadCountries(const TCountryFile& file);

// ---- MovraWin.sts and MOVRA.CTY ------------------------------------------------------------

// Records back to back; a trailing part record is an error naming `fileName`. String length
// bytes above their capacity are errors too.
std::vector<TStateDataRec> DecodeStateFile(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName = kStateFileName);
std::vector<std::uint8_t> EncodeStateFile(const std::vector<TStateDataRec>& records);
std::vector<TCountyDataRec> DecodeCountyFile(std::span<const std::uint8_t> bytes,
                                             std::string_view fileName = kCountyFileName);
std::vector<std::uint8_t> EncodeCountyFile(const std::vector<TCountyDataRec>& records);

// Where the national records are: the first record with code 69 (Canada), the first with
// code 70 (United States) and the last with abbreviation "UK"; -1 when there is none.
struct TStateIndexes {
    int can = -1;
    int us = -1;
    int uk = -1;
};
// A file without the Canadian or the U.S. national record raises ELoadLombaError with
// "There are errors in the MovraWin.sts file. Program must abort."
TStateIndexes FindStateIndexes(const std::vector<TStateDataRec>& states);

// ---- Movra.loc ---------------------------------------------------------------------------

// Pay points: the area's pay minus the national pay at each of kSalLevelBreakPoints.
using TPayPoints = std::array<std::int32_t, kSalaryLevels + 1>;

struct TAreaFileRecord {
    std::string name; // 2 to 255 characters stored; the database keeps the first 60
    std::uint8_t cntryIdx = 0;
    std::int16_t StateIdx = -1;
    std::int16_t CountyIdx = kCountyNone;
    TPayPoints salPoints{};
    TPayPoints colPoints{};
    std::uint16_t latitude = 0;
    std::uint16_t longitude = 0;
    std::uint16_t cityCode = 0;
    friend bool operator==(const TAreaFileRecord&, const TAreaFileRecord&) = default;
};

// Scrambles (or unscrambles) a whole area file: the key stream of codec::TScrambler, started
// once at the beginning of the file.
void ScrambleAreaFile(std::span<std::uint8_t> bytes);

// Writes the records in the given order (the data kit sorts them by name first) and
// scrambles. A name shorter than 2 or longer than 255 characters is std::length_error.
std::vector<std::uint8_t> EncodeAreaFile(const std::vector<TAreaFileRecord>& records);
// Unscrambles and reads every record. An empty file, a name shorter than 2 characters or a
// record cut off by the end of the file raises ELoadLombaError naming `fileName`.
std::vector<TAreaFileRecord> DecodeAreaFile(std::span<const std::uint8_t> bytes,
                                            std::string_view fileName = kAreaFileName);

// The same walk and the same errors, straight into the in-memory records (MakeCityRec of
// each record, without the records in between).
std::vector<TCityDataRec> DecodeCityFile(std::span<const std::uint8_t> bytes,
                                         std::string_view fileName = kAreaFileName);

// The index of the record named `name` (exactly, letters compared without case) by binary
// search over records in name order; -1 when there is none.
int FindAreaRecord(const std::vector<TAreaFileRecord>& records, std::string_view name);
// The same over in-memory records (names kept to 60 characters).
int FindCityRecord(std::span<const TCityDataRec> records, std::string_view name);
// The three national averages every area file holds; a missing one raises ELoadLombaError
// (the file must also be in name order for them to be found).
inline constexpr const char* kCanadaAverage = "Canada Average";
inline constexpr const char* kUSAverage = "United States Average";
inline constexpr const char* kUKAverage = "United Kingdom Average";
void CheckNationalAverages(const std::vector<TAreaFileRecord>& records,
                           std::string_view fileName = kAreaFileName);
void CheckNationalAverages(std::span<const TCityDataRec> records,
                           std::string_view fileName = kAreaFileName);

// Area coordinates are hundredths of a degree in 16-bit Words holding a two's complement
// value, so west longitudes and south latitudes are negative (-73.94 is stored as 58142).
// Degrees outside -180..180 are std::out_of_range.
std::uint16_t CoordinateWord(double degrees);
double CoordinateDegrees(std::uint16_t word);

// The line through the area's pay at the two ends of each level.
TCityDataEqs EquationsFromPayPoints(const TPayPoints& points);
// The in-memory record: name cut to 60, equations from both rows of points, userDef False.
TCityDataRec MakeCityRec(const TAreaFileRecord& r);

// ---- AreaNameUpdates.txt -----------------------------------------------------------------

struct TNameUpdate {
    std::string former;
    std::string current;
    std::string abbrev; // state or province abbreviation
    friend bool operator==(const TNameUpdate&, const TNameUpdate&) = default;
};

struct TAreaNameUpdates {
    std::vector<TNameUpdate> areas;    // the first section
    std::vector<TNameUpdate> counties; // the "(counties)" section
    friend bool operator==(const TAreaNameUpdates&, const TAreaNameUpdates&) = default;
};

// Lines end in CR LF, LF or CR. A field wrapped in double quotes loses them. Blank lines and
// lines without a former name are skipped; missing fields are empty.
TAreaNameUpdates ParseAreaNameUpdates(std::string_view text);
// Area lines, "(counties)", county lines, "(end)"; CR LF line ends. Fields holding a tab,
// a double quote or a line break, and former names that are empty or begin with "(", are
// std::invalid_argument.
std::string FormatAreaNameUpdates(const TAreaNameUpdates& updates);

} // namespace movra::refdata::areas
