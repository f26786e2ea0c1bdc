/*
 * Ties each area file's path to a function that encodes it from the release data and one that
 * prints its bytes as text. The dump functions decode the bytes they are given and never look at
 * the release data, so a dump shows what the file itself holds. Binary records become CSV with a
 * heading line, and their Windows-1252 texts pass through one helper on the way out. The sibling
 * folder's area files go through the same encoders and dumpers as the main ones.
 */
#include "AreaKinds.h"

#include "Csv.h"
#include "base/TextEncoding.h"

#include <fmt/format.h>
#include <ostream>
#include <string_view>

namespace movra::datakit {
namespace {

namespace rd = movra::refdata;
namespace pf = movra::posformat;

// Converts to UTF-8 first and quotes afterwards, so a name with a comma still fills a single CSV
// field.
std::string Text(std::string_view cp1252) {
    return CsvField(base::Cp1252ToUtf8(cp1252));
}

void DumpCountries(std::span<const std::uint8_t> bytes, std::ostream& out) {
    const auto file = rd::areas::DecodeCountryFile(bytes);
    out << "dataFileDate,record,name,curncy,curncys,curSymbol,exchgDate,exchgRate,inflatDate,"
           "inflatRate,baseExchg,id\n";
    std::size_t i = 0;
    // The file has one date for all its records, so it is repeated on every row. A zero curSymbol
    // becomes an empty field instead of a NUL character in the output.
    for (const auto& r : file.records)
        out << fmt::format("{},{},{},{},{},{},{},{},{},{},{},{}\n", Text(file.dataFileDate), i++,
                           Text(r.name), Text(r.curncy), Text(r.curncys),
                           Text(r.curSymbol ? std::string(1, r.curSymbol) : std::string()),
                           Text(r.exchg.date), r.exchg.rate, Text(r.inflat.date), r.inflat.rate,
                           r.baseExchg, r.id);
}

void DumpStates(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "index,name,abrev,canada,surveySeek,surveyLen,code,hpw,minWage,CountryIdx,mpy\n";
    std::size_t i = 0;
    // The unary plus hands fmt a promoted copy of the number, so no reference is bound to a member
    // of the record, which a packed record would not allow.
    for (const auto& r : rd::areas::DecodeStateFile(bytes))
        out << fmt::format("{},{},{},{},{},{},{},{},{},{},{}\n", i++, Text(r.name.Get()),
                           Text(r.abrev.Get()), +r.canada, +r.surveySeek, +r.surveyLen, +r.code,
                           +r.hpw, +r.minWage, +r.CountryIdx, +r.mpy);
}

void DumpCounties(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "index,name,code,StateIdx,CountryIdx\n";
    std::size_t i = 0;
    for (const auto& r : rd::areas::DecodeCountyFile(bytes))
        out << fmt::format("{},{},{},{},{}\n", i++, Text(r.name.Get()), +r.code, +r.StateIdx,
                           +r.CountryIdx);
}

// Coordinates appear twice: the stored Words and the degrees they stand for.
void DumpAreas(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "index,name,cntryIdx,StateIdx,CountyIdx";
    // The bound is inclusive: each group has kSalaryLevels + 1 columns, sal0 onwards and then col0
    // onwards. This must match the number and order of the points written per record below, or the
    // headings shift against the values.
    for (const char* row : {"sal", "col"})
        for (std::size_t k = 0; k <= rd::areas::kSalaryLevels; ++k)
            out << ',' << row << k;
    out << ",latitude,longitude,cityCode,latDegrees,lonDegrees\n";
    std::size_t i = 0;
    for (const auto& r : rd::areas::DecodeAreaFile(bytes)) {
        out << fmt::format("{},{},{},{},{}", i++, Text(r.name), r.cntryIdx, r.StateIdx,
                           r.CountyIdx);
        for (auto p : r.salPoints)
            out << ',' << p;
        for (auto p : r.colPoints)
            out << ',' << p;
        out << fmt::format(",{},{},{},{:.2f},{:.2f}\n", r.latitude, r.longitude, r.cityCode,
                           rd::areas::CoordinateDegrees(r.latitude),
                           rd::areas::CoordinateDegrees(r.longitude));
    }
}

void DumpNameUpdates(std::span<const std::uint8_t> bytes, std::ostream& out) {
    // The name updates are a text file, so the bytes are viewed as characters without a copy; the
    // length is passed because a span has no terminating NUL.
    const auto u = rd::areas::ParseAreaNameUpdates(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    out << "section,former,current,abbrev\n";
    // Both lists share one table and the section column tells them apart. Spelling out std::pair
    // for the first entry fixes the element type, which the second, bare braces then take on. The
    // lists are held by pointer and not copied.
    for (const auto& [section, list] : {std::pair{"areas", &u.areas}, {"counties", &u.counties}})
        for (const auto& e : *list)
            out << fmt::format("{},{},{},{}\n", section, Text(e.former), Text(e.current),
                               Text(e.abbrev));
}

void DumpZips(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "zip,poCity,poState,tolvaneCityCode,long,lat\n";
    // The code is kept as text, so a leading zero as in 02134 survives. Longitude comes before
    // latitude here, the reverse of the area dump.
    for (const auto& r : rd::areas::DecodeZipFile(bytes))
        out << fmt::format("{},{},{},{},{},{}\n", Text(r.zip.Get()), Text(r.poCity.Get()),
                           Text(r.poState.Get()), +r.tolvaneCityCode, +r.long_, +r.lat);
}

// Copies the characters only, with no terminator or length added, so the file holds exactly the
// text.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The sibling's program file is looked for beside its data; the sample has no program, only
// this note in its place, which nothing runs.
constexpr const char* kSiblingProgramStandIn =
    "#!/bin/sh\n"
    "# The sample release's folder of the Geographic Brevmark holds its area files only.\n"
    "echo \"The Geographic Brevmark is not part of the sample release.\" >&2\n"
    "exit 1\n";

// Copies the bytes through unchanged, without CSV quoting, since the content is a script and not a
// table.
void DumpText(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Gives a path relative to the release folder, such as LombaWin/LOMBA.DAT.
std::string InSibling(const char* name) {
    return std::string(kReleaseSiblingFolder) + "/" + name;
}

// Leaves out the differentials, which the file format has no place for, and keeps the order, so
// record i of the file is d.areas[i].
std::vector<rd::areas::TAreaFileRecord> AreaRecords(const TAreaData& d) {
    std::vector<rd::areas::TAreaFileRecord> out;
    out.reserve(d.areas.size());
    for (const auto& a : d.areas)
        out.push_back(a.rec);
    return out;
}

} // namespace

// The encoders capture nothing and take everything from the release passed to them, so the list
// can be built before any release exists. Movra.loc and LOMBA.DAT are encoded from the same
// records, and so are the two county files; a change to the areas or counties reaches both
// folders.
std::vector<TFileKind> AreaFileKinds() {
    return {
        {rd::areas::kCountryFileName,
         [](const TReleaseData& r) { return rd::areas::EncodeCountryFile(r.areas.countries); },
         DumpCountries},
        {rd::areas::kStateFileName,
         [](const TReleaseData& r) { return rd::areas::EncodeStateFile(r.areas.states); },
         DumpStates},
        {rd::areas::kCountyFileName,
         [](const TReleaseData& r) { return rd::areas::EncodeCountyFile(r.areas.counties); },
         DumpCounties},
        {rd::areas::kAreaFileName,
         [](const TReleaseData& r) { return rd::areas::EncodeAreaFile(AreaRecords(r.areas)); },
         DumpAreas},
        {rd::areas::kAreaNameUpdatesFileName,
         [](const TReleaseData& r) {
             return Bytes(rd::areas::FormatAreaNameUpdates(r.areas.nameUpdates));
         },
         DumpNameUpdates},
        {kReleaseZipPath,
         [](const TReleaseData& r) { return rd::areas::EncodeZipFile(r.areas.zips); }, DumpZips},
        {InSibling("LOMBA.DAT"),
         [](const TReleaseData& r) { return rd::areas::EncodeAreaFile(AreaRecords(r.areas)); },
         DumpAreas},
        {InSibling("LOMBA.CTY"),
         [](const TReleaseData& r) { return rd::areas::EncodeCountyFile(r.areas.counties); },
         DumpCounties},
        {InSibling("lombawin"), [](const TReleaseData&) { return Bytes(kSiblingProgramStandIn); },
         DumpText},
    };
}

} // namespace movra::datakit
