/*
 * Two tables of file kinds tie each survey file name to a function that makes the file's bytes
 * from a TReleaseData and to a dump function that prints such bytes as CSV. The binary formats are
 * encoded and decoded by the survey and counter-file libraries, so the code here mostly picks the
 * release member to write and lays out the columns. Each dump writes a header line first and then
 * its rows, and text columns pass through one shared conversion. A malformed survey list or
 * counter file ends the dump with EFormatError.
 */
#include "SurveyKinds.h"

#include "Csv.h"
#include "base/TextEncoding.h"
#include "codec/FormatError.h"
#include "posformat/CounterFile.h"

#include <fmt/format.h>
#include <ostream>

namespace movra::datakit {
namespace {

namespace rs = movra::refdata::survey;

// The code page conversion comes first, so CsvField works on UTF-8 rather than on raw Windows-1252
// bytes.
std::string Text(const std::string& cp1252) {
    return CsvField(base::Cp1252ToUtf8(cp1252));
}

// A placeholder passed as a C string ends at its terminating NUL, which is not copied into the
// file.
std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

void DumpAreas(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "code,spare,name,key,offset,count,country\n";
    for (const auto& r : rs::DecodeOesAreas(bytes))
        out << fmt::format("{},{},{},{},{},{},{}\n", r.code, r.spare, Text(r.name), r.key, r.offset,
                           r.count, r.country);
}

// The rest of a record is printed undecoded, as two upper-case hex digits per byte without
// separators: bytes 10 and 255 give 0AFF.
void DumpData(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "code,rest\n";
    for (const auto& r : rs::DecodeOesData(bytes)) {
        out << r.code << ',';
        for (auto b : r.rest)
            out << fmt::format("{:02X}", b);
        out << '\n';
    }
}

void DumpReliab(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "code,country,soc,observations,compError,popError\n";
    for (const auto& r : rs::DecodeReliab(bytes))
        out << fmt::format("{},{},{},{},{},{}\n", r.code, r.country, r.soc, r.observations,
                           r.compError, r.popError);
}

void DumpSurvPop(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "code,country,soc,population,spare\n";
    for (const auto& r : rs::DecodeSurvPop(bytes))
        out << fmt::format("{},{},{},{},{}\n", r.code, r.country, r.soc, r.population, r.spare);
}

void DumpGraphPts(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "dotCode,sic,areaCode,country,level,experience100,salary,date,nameOffset,source,name\n";
    for (const auto& r : rs::DecodeGraphPts(bytes))
        out << fmt::format("{},{:04},{},{},{},{},{},{},{},{},{}\n", r.dotCode, r.sic, r.areaCode,
                           r.country, r.level, r.experience100, r.salary, r.date, r.nameOffset,
                           r.source, Text(r.name));
}

// The state records address the survey list's blocks; the data kit writes each block's length
// into its head, so the dump walks them from the start.
void DumpSva(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "block,offset,title,source,address\n";
    std::size_t at = 0;
    for (int block = 0; at < bytes.size(); ++block) {
        // The loop condition keeps at below the size, so this unsigned subtraction cannot wrap.
        if (bytes.size() - at < 4)
            throw codec::EFormatError(fmt::format("survey list: short block head at byte {}", at));
        // The length is little-endian: bytes 10 01 00 00 (hex) give 272. The top byte is widened
        // before its shift because, as an int, a value of 128 or more would reach the sign bit and
        // could turn into a huge size.
        const std::size_t len = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                (std::size_t(bytes[at + 3]) << 24);
        // The length counts the four head bytes too. A smaller value would put the next block
        // inside this head, and zero would keep the loop at the same offset forever.
        if (len < 4)
            throw codec::EFormatError(
                fmt::format("survey list: block at byte {} has length {}", at, len));
        for (const auto& e : rs::DecodeSvaBlock(bytes, static_cast<std::int64_t>(at),
                                                static_cast<std::int64_t>(len), "survey list")) {
            const auto s = rs::SplitSvaEntry(e);
            // Entries of one block repeat its number and offset. A block without entries prints no
            // row but still uses up a number.
            out << fmt::format("{},{},{},{},{}\n", block, at, Text(s.title), Text(s.source),
                               Text(s.address));
        }
        at += len;
    }
}

// Lines end at LF, and one CR before it is dropped, so CRLF and LF files dump alike. Empty lines
// inside the text still give a row.
void DumpText(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "line\n";
    std::string line;
    for (auto b : bytes) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out << Text(line) << '\n';
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    // A last line without LF is still printed, while a text that ends in LF gets no extra empty
    // row.
    if (!line.empty())
        out << Text(line) << '\n';
}

// Decoding comes before the header, so a rejected file prints nothing. The offset column is twice
// the word's index: the fourth word shows 6.
void DumpCounter(std::span<const std::uint8_t> bytes, std::ostream& out) {
    const auto rec = posformat::DecodeCounterFile(bytes);
    if (!rec)
        throw codec::EFormatError("counter file: wrong tag or size (not a counter file)");
    out << "offset,word\n";
    for (std::size_t i = 0; i < rec->words.size(); ++i)
        out << fmt::format("{},{}\n", 2 * i, rec->words[i]);
}

// The suite's program: a stand-in that says what it is (the suite is a separate product).
constexpr const char* kProgramPlaceholder =
    "#!/bin/sh\n"
    "# Tolvane's Trelliq Library, sample release: this stand-in of the suite's program only\n"
    "# marks the library's folder; the survey data beside it is what Quintrel reads.\n"
    "echo \"Tolvane's Trelliq Library (sample release)\"\n";

// The suite's occupation description index and file: the library's own, not read by
// Quintrel; the sample release carries a one-line stand-in of each.
constexpr const char* kSocDesPlaceholder = "Tolvane's Trelliq Library sample release\r\n";

} // namespace

// The survey list's bytes are passed on unchanged, since state records address its blocks by
// position and length.
std::vector<TFileKind> SurveyFileKinds() {
    return {
        {rs::kOesAreasFileName,
         [](const TReleaseData& r) { return rs::EncodeOesAreas(r.survey.areas); }, DumpAreas},
        {"movrawin.sva", [](const TReleaseData& r) { return r.survey.svaFile; }, DumpSva},
        {rs::kSurvPopTemplateName,
         [](const TReleaseData& r) { return Bytes(r.survey.populationTemplate); }, DumpText},
    };
}

std::vector<TFileKind> LibraryFileKinds() {
    return {
        {"tolvane", [](const TReleaseData&) { return Bytes(kProgramPlaceholder); }, DumpText},
        {"tq/Tolvanetq.CNT",
         [](const TReleaseData& r) {
             // The counter record is computed from the release date at writing time, not taken
             // from the survey data.
             return posformat::EncodeCounterFile(posformat::TCounterRecord::ForRelease(r.date));
         },
         DumpCounter},
        {"tq/ZuOesData.dat",
         [](const TReleaseData& r) { return rs::EncodeOesData(r.survey.records); }, DumpData},
        {"tq/zuoesareas.dat",
         [](const TReleaseData& r) { return rs::EncodeOesAreas(r.survey.areas); }, DumpAreas},
        {"tq/Reliab.dat", [](const TReleaseData& r) { return rs::EncodeReliab(r.survey.reliab); },
         DumpReliab},
        {"tq/SurvPop.dat",
         [](const TReleaseData& r) { return rs::EncodeSurvPop(r.survey.survPop); }, DumpSurvPop},
        {"tq/zugraphpts.dat",
         [](const TReleaseData& r) { return rs::EncodeGraphPts(r.survey.graphPts); }, DumpGraphPts},
        {"tq/zusocdes.idx", [](const TReleaseData&) { return Bytes(kSocDesPlaceholder); },
         DumpText},
        {"tq/zusocdes.dat", [](const TReleaseData&) { return Bytes(kSocDesPlaceholder); },
         DumpText},
    };
}

} // namespace movra::datakit
