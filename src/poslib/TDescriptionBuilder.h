#pragma once
// Position descriptions as RTF documents: the full description of the description window and
// the editor, the compact one of the position finder's preview, the definition of levels and
// the British spelling pass. The builders write Windows-1252 text through our RTF writer, so
// every document they return is complete (all groups closed).

#include "posformat/DescriptionFile.h"
#include "poslib/TPosDatabase.h"
#include "rtf/RtfWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::poslib {

// ReadLongDescription writes at most this many bytes of RTF, then a zero byte.
inline constexpr std::size_t kLongDescriptionMax = 10000;
inline constexpr std::size_t kLongDescriptionBuffer = kLongDescriptionMax + 1;
// The organization country whose descriptions take British spelling.
inline constexpr int kUnitedKingdom = 192;

// Indices into TDesOptions.
enum TDesOption : int {
    doCodeLine = 0,
    doIndustry = 1,
    doAltTitles = 2,
    doPreparation = 3,
    doMentalDemands = 4,
    doStrength = 5,
    doDateUpdated = 6,
    doCompressed = 7,
};
// All true except the industry and the compressed form.
TDesOptions DefaultDesOptions();
inline bool Has(const TDesOptions& o, TDesOption which) {
    return o.flags[which] != 0;
}

extern const char* const kHybridDescription;
extern const char* const kScoNote;
// The three level descriptions of the "Salaries By Level" view.
extern const std::array<const char*, 3> kLevelTexts;
// The job-class text of a two-character class code; the last entry (Z1) for an unknown code.
std::string_view JobClassText(std::string_view c3);

// The raw text of a stretch: its paragraphs (as the description file codec splits them), each
// with a full stop added.
posformat::TDesStretch RawParagraphs(std::span<const std::uint8_t> stretch);

// True when the first four characters of `paragraph`, blanks removed at both ends, are "May".
bool IsMayParagraph(std::string_view paragraph);

// A day number (days since 1899-12-30) as "mmmm d, yyyy", e.g. "January 1, 2018".
std::string FormatLongDate(double dayNumber);

// The British spelling pass over the international word list (lines "WORD,replacement",
// words in capitals, sorted ignoring case). Each word (a run of letters) is looked up in
// capitals; a found word becomes the line's second field, its first letter made a capital
// when the original word begins with a character at or below 'Z'. The list is borrowed.
class TBritishSpelling {
public:
    explicit TBritishSpelling(const std::vector<std::string>& lines) : lines_(&lines) {}
    std::string Apply(std::string_view text) const;
    bool Empty() const { return lines_->empty(); }

private:
    const std::string* Find(std::string_view upperWord) const;
    const std::vector<std::string>* lines_;
};

// What a description document is built from.
struct TDescriptionContent {
    TPosDataRec rec{};                 // title, codes and class code; a hybrid job when dot is -1
    posformat::TDesStretch paragraphs; // the raw text, full stops added
    std::string altTitles;             // the alternate-titles text
    double dataDate = 0;               // the release date of the data
    bool quiet = false;                // the library was loaded in quiet mode: no SCO note
    std::optional<TBritishSpelling> british; // set: the text takes British spelling
};

// The full description document (see TDescriptionBuilder.cpp for its parts and their order).
// `shortDoc` stops after the overview; with `levels` the definition of levels follows it.
rtf::TRtfWriter WriteFullDescription(const TDescriptionContent& content, const TDesOptions& options,
                                     bool shortDoc, bool levels);
// The compact description: 8-point Arial, "Alternate Titles: " line, the first paragraph
// plain and the others as bullets. `shortDoc` stops after the overview.
rtf::TRtfWriter WriteCompactDescription(const TDescriptionContent& content, bool shortDoc);

// The definition-of-levels text for a class code, lines broken by carriage return + line feed.
std::string DefinitionOfLevelsText(std::string_view c3);

// The content of the position with id `id` (the first record with it, else index 1): its raw
// text read from the description file of the data folder (or the hybrid text), its
// alternate-titles text, the data date, and British spelling when the organization's country
// in the shared block is the United Kingdom. File errors pass on (base::EFOpenError,
// EReadError).
TDescriptionContent DescriptionContent(const TPosDatabase& db, std::uint16_t id);

// The description document of `id` as ReadLongDescription returns it: the compact form when
// option 7 is set, else the full one, cut as a whole document to at most 10,000 bytes.
std::string ReadLongDescription(const TPosDatabase& db, std::uint16_t id,
                                const TDesOptions& options, bool shortDoc, bool levels);

} // namespace movra::poslib
