/*
 * Builds the RTF description of a position from its record, its raw text and a few facts about the
 * database. DescriptionContent does the reading and gathers what it finds in one
 * TDescriptionContent; WriteFullDescription or WriteCompactDescription then lays that content out
 * without touching a file or the database. Both writers put their text through TDesWriter, which
 * owns the RTF writer and decides from which point on British spelling applies.
 * ReadLongDescription joins these steps and cuts the result to the size limit. The content borrows
 * the database's word list, so it must be used while that list still exists.
 */
#include "poslib/TDescriptionBuilder.h"

#include "base/TMyFileStream.h"
#include "base/TShortDate.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "posformat/TextFiles.h"
#include "poslib/TAltTitles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace movra::poslib {

using rtf::TRtfWriter;

// No full stop at the end: the text passes through RawParagraphs like text from the file, and that
// adds one.
const char* const kHybridDescription =
    "This is a hybrid position.  To view salary information and descriptions of each component "
    "position of this hybrid, please select the View | Hybrid Job Detail menu item";
const char* const kScoNote =
    "(For Selected Characteristics of Occupations or Skills & Competencies, see the SCO tab.)";

// Entry n fills the marker <Lev n+1> in DefinitionOfLevelsText, which puts a blank and the
// job-class text behind it.
const std::array<const char*, 3> kLevelTexts = {
    "Employees in this first (1st) level satisfy the basic job requirements.  As the employee "
    "gains knowledge and experience, the work reviews, checks, and supervision may be reduced.  "
    "Complexity or variety of work is typical, and there are no additional technical, "
    "mathematical, or scientific requirements beyond the basic requirements at this first (1st) "
    "level.  Some organizations refer to level 1 as the entry level of the job.",
    "Employees in this second (2nd) level require greater knowledge, training, and/or experience "
    "than level 1.  The amount of work review, checks, and supervision are less for an employee "
    "at level 2 than at level 1.  Complexity or variety of work is moderately higher than level 1 "
    "and may involve greater technical, mathematical, or scientific skills than level 1.  Some "
    "organizations refer to level 2 as the intermediate level.",
    "Employees in this third (3rd) level require greater knowledge, training, and/or experience "
    "than level 2.  The amount of work review, checks, and supervision are less for an employee "
    "at level 3 than at level 2.  Complexity or variety of work is higher than level 2 and may "
    "involve greater technical, mathematical, or scientific skills than level 2.  The scope of "
    "assignments may vary when compared to level 2.  Some organizations refer to level 3 as the "
    "senior level.",
};

namespace {

// The code is compared whole and with regard to case, so "e1" finds no entry and takes the
// fallback.
struct TJobClass {
    const char* code;
    const char* text;
};

// Looked up in this order; the last entry stands for any code not listed.
constexpr TJobClass kJobClasses[] = {
    {"E1", "Typically requires extensive experience/formal education; performs complex variety of "
           "multidisciplinary applications, directing staff, creating policy and coordinating "
           "projects with results periodically evaluated."},
    {"E2", "Typically found only in larger organizations where 3rd level executive governance is "
           "needed."},
    {"E3", "Executive positions that report directly top executives, often within a "
           "sub-function."},
    {"E4", "Typically one of top two to ten executives, in charge of an overall functional area; "
           "reports directly to CEO."},
    {"E5", "Highest Executive"},
    {"P1", "Typically requires basic specialized training and/or modest experience; completes a "
           "series of related specialized tasks according to established methods with "
           "results/procedures closely reviewed."},
    {"P2", "Typically requires advanced specialized training and/or experience; performs one "
           "major or a variety of minor duties, by choosing among specified alternative methods "
           "under general supervision."},
    {"P3", "Typically requires extensive advanced specialized training and/or experience; handles "
           "one complex duty or a wide variety of complicated detailed tasks under minimal "
           "supervision. Upper levels may include supervisory responsibilities."},
    {"Q1", "Typically requires less than 3 months of job training; completes specific tasks. May "
           "operate under close constant supervision or work is checked frequently."},
    {"Q2", "Typically requires less than 2 years of job training in methods applied in field; "
           "performs variety of duties according to clear guidelines with regular review of "
           "results."},
    {"Q3", "Directs work of Moderately Skilled/Trained and the Basic Ability positions."},
    {"Q4", "Typically requires more than two years of job training in mastering complex "
           "techniques and procedures, applies techniques under general guidance in compliance "
           "with standards, under general supervision."},
    {"Q5", "Directs work of skilled positions; requires technical knowledge of positions "
           "supervised. Used for supervising a staff consisting of Professional & Sales "
           "positions."},
    {"R1", "Typically requires formal education or equivalent experience; performs variety of "
           "basic or routine assignments requiring application of standard procedures under close "
           "supervision."},
    {"R2", "Typically requires substantial formal education or equivalent experience; selects "
           "from established alternatives and chooses among accepted procedures for optional "
           "methods to solve wide range of complex and difficult tasks under general "
           "supervision."},
    {"R3", "Typically requires advanced formal education and/or equivalent extensive experience; "
           "applies general principles and modifies standard techniques to solve complex and "
           "difficult tasks, reviewed for compliance with criteria; may serve as Lead "
           "Professional."},
    {"S1", "Typically requires basic specialized training and/or modest experience; completes a "
           "series of related sales tasks according to established methods with "
           "results/procedures closely reviewed."},
    {"S2", "Typically requires experience and advanced specialized training; sells on own under "
           "general supervision."},
    {"S3", "Typically requires extensive experience and advanced specialized training; sells on "
           "own with results being the metric of performance."},
    {"S4", "Directs work of other professionals and or sales positions in specific fields "
           "pursuing clear objectives, recommending and implementing practices under general "
           "supervision. Requires experience & specialized training in the field supervised."},
    {"X3", "In charge of overall organization or major functional areas such as finance, law, "
           "operations, human resources, or sales & marketing."},
    {"Z1", "Directs work of other professionals and or sales positions in specific fields "
           "pursuing clear objectives, recommending and implementing practices under general "
           "supervision. Requires experience & specialized training in the areas supervised."},
};

constexpr int kBodyPoints = 10;
constexpr int kHeaderPoints = 12;
constexpr int kHeadingPoints = 12;
constexpr int kCodePoints = 10;
constexpr int kCompactPoints = 8;
constexpr int kBulletLeft = 200;
// In RTF a first-line indent counts from the left indent, so 200 and -110 start the bullet line at
// 90 and leave the following lines at 200.
constexpr int kBulletFirstLine = -110;

// Letters of Windows-1252. The parameter is unsigned because a signed char would make the accented
// letters negative and fail the test against 0xC0. Digits, hyphens and apostrophes are not
// letters, so "don't" counts as the two words "don" and "t".
bool IsLetter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    // From 0xC0 up the code page holds letters except for the multiplication sign (0xD7) and the
    // division sign (0xF7).
    if (c >= 0xC0)
        return c != 0xD7 && c != 0xF7;
    // The accented letters and ligatures that Windows-1252 keeps below 0xA0, among punctuation
    // marks.
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// A line without a comma comes back whole, because substr takes npos as "to the end".
std::string_view BeforeComma(std::string_view line) {
    return line.substr(0, line.find(','));
}

// `text` with every "<LevN>" marker (found without regard to case) replaced.
std::string ReplaceNoCase(std::string text, std::string_view marker, std::string_view by) {
    const auto upper = [](std::string s) { return UpperCase1252(s); };
    const std::string key = upper(std::string(marker));
    std::size_t at = 0;
    // The capitals are made anew in each round, since the text has changed. A place found in them
    // is used in `text` itself, which relies on UpperCase1252 keeping the number of bytes.
    while ((at = upper(text).find(key, at)) != std::string::npos) {
        text.replace(at, marker.size(), by);
        // Goes on behind the inserted text, so a marker inside `by` would not be replaced again.
        at += by.size();
    }
    return text;
}

// Writes text runs, applying the British pass from the first "Overview" on (or from the start
// when told to), and never to RTF control words: only the text itself passes through it.
class TDesWriter {
public:
    // Keeps a pointer into `content`, which therefore has to outlive this writer.
    TDesWriter(const TDescriptionContent& content, bool britishFromStart)
        : british_(content.british ? &*content.british : nullptr), active_(britishFromStart) {}

    // Open to the callers for groups, sizes and bullets. Text written straight to it skips the
    // British pass.
    TRtfWriter w{std::vector<rtf::TRtfFont>{{"Arial", "fswiss"}}};

    void Text(std::string_view text) {
        if (british_ == nullptr) {
            w.Text(text);
            return;
        }
        if (!active_) {
            // The search is case-sensitive and sees one run at a time, so the word must arrive
            // whole in a single call. In the full description the "Overview" heading switches the
            // pass on, if no earlier run held the word.
            const auto at = text.find("Overview");
            if (at == std::string_view::npos) {
                w.Text(text);
                return;
            }
            // What stands before the word in the same run keeps its spelling; the word and all
            // that follows go through the pass.
            w.Text(text.substr(0, at));
            text.remove_prefix(at);
            active_ = true;
        }
        w.Text(british_->Apply(text));
    }
    // Resets the character format first, so that bold or a size from the paragraph before does not
    // carry over.
    void Start(int points, bool bold = false) {
        w.Plain();
        w.FontSize(points);
        if (bold)
            w.Bold();
    }
    void Paragraph(std::string_view text, int points = kBodyPoints) {
        Start(points);
        Text(text);
        w.EndParagraph();
    }
    // Sets the body size even though no text follows, so the height of the gap does not depend on
    // the paragraph before it.
    void Empty() {
        Start(kBodyPoints);
        w.EndParagraph();
    }
    // Headings are bold and preceded by an empty paragraph.
    void Heading(std::string_view text, int points = kHeadingPoints) {
        Empty();
        Start(points, true);
        Text(text);
        w.EndParagraph();
    }

private:
    const TBritishSpelling* british_;
    // Once true it stays true for the rest of the document.
    bool active_;
};

void WriteLevels(TDesWriter& out, std::string_view c3) {
    out.Heading("Definition of Levels");
    out.Empty();
    out.Paragraph(DefinitionOfLevelsText(c3));
}

// Nine digits with leading zeros, split 3.3-3: 12345678 becomes "012345678" and then
// "012.345-678". A number that needs ten places is returned undivided.
std::string FormattedPelt(std::int32_t dot) {
    const std::string d = fmt::format("{:09d}", dot);
    return d.size() == 9 ? d.substr(0, 3) + "." + d.substr(3, 3) + "-" + d.substr(6, 3) : d;
}

} // namespace

TDesOptions DefaultDesOptions() {
    TDesOptions o{};
    // Sets the whole array before clearing the two exceptions, so an option added later starts
    // switched on unless it is cleared here as well.
    std::fill(std::begin(o.flags), std::end(o.flags), 1);
    o.flags[doIndustry] = 0;
    o.flags[doCompressed] = 0;
    return o;
}

std::string_view JobClassText(std::string_view c3) {
    for (const auto& c : kJobClasses)
        if (c3 == c.code)
            return c.text;
    // The fallback is whatever entry stands last, so appending to the table or reordering it
    // changes the text for unknown codes. The returned view points to a string literal and stays
    // valid.
    return std::end(kJobClasses)[-1].text;
}

// Changes the text alone; the other marks of a paragraph, such as endsOverview, stay as the
// decoder set them.
posformat::TDesStretch RawParagraphs(std::span<const std::uint8_t> stretch) {
    auto paragraphs = posformat::DecodeDesStretch(stretch);
    for (auto& p : paragraphs)
        p.text += '.';
    return paragraphs;
}

// "May lift" gives "May " and passes, " May" passes too, while "Maybe" gives "Mayb" and fails. A
// paragraph that is just "May" has become "May." through RawParagraphs and fails as well. A
// shorter text is taken as far as it goes.
bool IsMayParagraph(std::string_view paragraph) {
    return platform::TrimSpacesAndControls(paragraph.substr(0, 4)) == "May";
}

std::string FormatLongDate(double dayNumber) {
    // A date outside years 1900..9999 (a block never loaded, a damaged counter) reads as day 0.
    const bool usable = dayNumber >= 0 && dayNumber < 2958466; // 9999-12-31 is day 2958465
    // The fraction is the time of day and is dropped: 43101.75 reads as day 43101, January 1,
    // 2018. A NaN fails both comparisons above and so becomes day 0 too.
    return base::LongDateText(usable ? std::floor(dayNumber) : 0.0);
}

// Needs the list sorted by the part before the comma, in the order of CompareNoCase; otherwise the
// binary search misses words. The result points into the borrowed list.
const std::string* TBritishSpelling::Find(std::string_view upperWord) const {
    const auto& lines = *lines_;
    const auto it = std::lower_bound(lines.begin(), lines.end(), upperWord,
                                     [](const std::string& line, std::string_view w) {
                                         return posformat::CompareNoCase(BeforeComma(line), w) < 0;
                                     });
    // Several lines can be equal when case is ignored. They stand next to each other, so this
    // walks through them until one matches byte for byte and has a second field.
    for (auto i = it; i != lines.end() && posformat::CompareNoCase(BeforeComma(*i), upperWord) == 0;
         ++i)
        if (i->find(',') != std::string::npos && BeforeComma(*i) == upperWord)
            return &*i;
    return nullptr;
}

// Copies everything that is not a letter and looks up each run of letters. With a line
// "COLOR,colour", the text "Color's" yields the words "Color" and "s"; the first becomes "Colour",
// the apostrophe is copied, and "s" stays unless it has a line of its own.
std::string TBritishSpelling::Apply(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsLetter(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && IsLetter(static_cast<unsigned char>(text[i])))
            ++i;
        const std::string_view word = text.substr(start, i - start);
        // An empty list skips both the capitals and the search, and the text comes back unchanged.
        const std::string* line = Empty() ? nullptr : Find(UpperCase1252(word));
        std::string replacement;
        if (line != nullptr) {
            // Takes the second field only; anything behind a further comma is ignored.
            const std::string_view rest = std::string_view(*line).substr(line->find(',') + 1);
            replacement = std::string(BeforeComma(rest));
        }
        // Covers a word without a line and a line whose second field is empty. Without this test
        // the latter would delete the word, and replacement[0] below would have no letter to look
        // at.
        if (replacement.empty()) {
            out += word;
            continue;
        }
        // The cast matters: as a signed char an accented letter would be negative and pass for a
        // capital. Words that begin with an accented letter lie above 'Z' and take the replacement
        // as listed.
        if (static_cast<unsigned char>(word[0]) <= 'Z' && replacement[0] >= 'a' &&
            replacement[0] <= 'z')
            replacement[0] = platform::AsciiUpper(replacement[0]);
        out += replacement;
    }
    return out;
}

std::string DefinitionOfLevelsText(std::string_view c3) {
    const std::string brk = "\r\n\r\n";
    // \x96 is the en dash of Windows-1252. The blank behind it also ends the escape, which would
    // otherwise swallow a following hexadecimal digit.
    std::string text =
        "The Salaries by Level tab reports salaries/wages for the selected position based on "
        "\"level\" rather than years of experience (as on the Salaries by Experience/Size tab)." +
        brk + "An explanation of the levels reported are as follows:" + brk +
        "Level 1 \x96 Beginning Level.  <Lev1>" + brk + "Level 2 \x96 Intermediate Level.  <Lev2>" +
        brk + "Level 3 \x96 Senior Level.  <Lev3>" + brk +
        "The Level 1, 2, 3... rows are a composite of all three of the levels described above.";
    const std::string cls(JobClassText(c3));
    // Round n = 0 replaces <Lev1> by kLevelTexts[0], a blank and the class text. The same class
    // text follows in all three places.
    for (int n = 0; n < 3; ++n)
        text = ReplaceNoCase(std::move(text), fmt::format("<Lev{}>", n + 1),
                             std::string(kLevelTexts[static_cast<std::size_t>(n)]) + " " + cls);
    return text;
}

// Writes the parts in a fixed order: header line, alternate titles, text, SCO note, date. A short
// document ends after the text, so it has neither note nor date; `levels` is looked at for short
// documents only.
TRtfWriter WriteFullDescription(const TDescriptionContent& content, const TDesOptions& given,
                                bool shortDoc, bool levels) {
    const TPosDataRec& rec = content.rec;
    const bool hybrid = rec.dot == -1;
    // A hybrid gets a value-initialized set, so the caller's choices for code line, alternate
    // titles and date have no effect on it.
    const TDesOptions options = hybrid ? TDesOptions{} : given;
    // Starts with the British pass off, since the title and the alternate titles stand before the
    // "Overview" heading.
    TDesWriter out(content, false);
    TRtfWriter& w = out.w;

    // 1. Header line: code label, title, hybrid mark.
    out.Start(kHeaderPoints);
    if (Has(options, doCodeLine)) {
        // The smaller size ends with the group, so the title behind it is back at the header size.
        w.BeginGroup();
        w.FontSize(kCodePoints);
        out.Text(shortDoc ? "Tolvane Survey Code: " + std::to_string(rec.tolvane) + "  "
                          : "Pelt Code: " + FormattedPelt(rec.dot) + "  ");
        w.EndGroup();
    }
    out.Text(platform::TrimRightSpaces(rec.name.Get()));
    if (hybrid) {
        w.BeginGroup();
        w.FontSize(kCodePoints);
        out.Text(" (hybrid position)");
        w.EndGroup();
    }
    w.EndParagraph();

    // 2. Alternate titles.
    if (Has(options, doAltTitles)) {
        out.Heading("Alternate Titles", kBodyPoints);
        out.Paragraph(content.altTitles);
    }

    // 3, 4. The raw text under its headings.
    out.Heading("Overview");
    // Makes sure that the gap before the "May" paragraphs is written once, ahead of the first of
    // them.
    bool mayHeading = false;
    const auto& paragraphs = content.paragraphs;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const auto& p = paragraphs[i];
        // The first paragraph stands under "Overview" and the second opens the functions. A short
        // document gets no such heading even if its overview runs over several paragraphs.
        if (i == 1 && !shortDoc && !hybrid)
            out.Heading("Typical Functions");
        if (i >= 2 && !mayHeading && IsMayParagraph(p.text)) {
            // A heading without text amounts to two empty paragraphs, which set the "May"
            // paragraphs apart.
            out.Heading("");
            mayHeading = true;
        }
        out.Paragraph(p.text);
        out.Empty();
        // Tested after writing, so the paragraph that carries the mark is still part of the short
        // document.
        if (shortDoc && p.endsOverview)
            break;
    }
    if (shortDoc) {
        // A text without a marked overview shows whole; the levels still follow it.
        if (levels)
            WriteLevels(out, rec.C3.Get());
        // The writer is a member of a local object, which a plain return would not move from by
        // itself.
        return std::move(out.w);
    }

    // 5. The note on the SCO tab.
    if (!content.quiet && !hybrid) {
        out.Empty();
        out.Paragraph(kScoNote);
        out.Empty();
    }
    // 6. Date line.
    if (Has(options, doDateUpdated)) {
        out.Empty();
        out.Start(kHeadingPoints, true);
        out.Text("Date Last Updated: ");
        // Ends the bold after the label, so the date follows in normal weight within the same
        // paragraph.
        w.Bold(false);
        out.Text(FormatLongDate(content.dataDate));
        w.EndParagraph();
    }
    return std::move(out.w);
}

TRtfWriter WriteCompactDescription(const TDescriptionContent& content, bool shortDoc) {
    // The alternate titles are titles, not description text: the British pass starts below them.
    TDesWriter out(content, true);
    TRtfWriter& w = out.w;
    out.Start(kCompactPoints);
    // Goes to the RTF writer directly, past the British pass that is already active here.
    w.Text("Alternate Titles: " + content.altTitles);
    w.EndParagraph();
    const auto& paragraphs = content.paragraphs;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const auto& p = paragraphs[i];
        if (i == 0) {
            out.Paragraph(p.text, kCompactPoints);
        } else {
            out.Start(kCompactPoints);
            // Bullet belongs to the RTF writer and bypasses TDesWriter::Text, so the spelling has
            // to be applied by hand.
            w.Bullet(content.british ? content.british->Apply(p.text) : p.text, kBulletLeft,
                     kBulletFirstLine);
        }
        if (shortDoc && p.endsOverview)
            break;
    }
    return std::move(out.w);
}

TDescriptionContent DescriptionContent(const TPosDatabase& db, std::uint16_t id) {
    TDescriptionContent content;
    std::uint16_t index = db.IndexOfId(id);
    // Indices count from 1 and 0 means that the id was not found; the first position then stands
    // in.
    if (index == 0)
        index = 1;
    content.rec = db.Record(index);
    const TPosDataRec& rec = content.rec;
    if (rec.dot == -1) {
        const std::string_view text = kHybridDescription;
        // The fixed text takes the same way as text from the file, so the writers get paragraphs
        // in either case.
        content.paragraphs = RawParagraphs(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } else if (rec.desLen > 0) {
        const auto path =
            platform::ResolveNoCase(db.DataFolder(), posformat::kDescriptionFileName).string();
        base::TMyFileStream file(path, base::TFileMode::fmOpenRead);
        // Checked after the file is opened, so a missing file is reported as such even when the
        // offset is bad. A negative offset becomes a read error before any seek.
        if (rec.desSeek < 0)
            throw base::EReadError("Error reading from the file: " + path);
        // Caps the buffer and the read alike: a record that states a greater length gets the first
        // kDesMaxStretch bytes.
        std::vector<std::uint8_t> bytes(
            std::min<std::size_t>(rec.desLen, posformat::kDesMaxStretch));
        file.Seek(rec.desSeek);
        file.ReadBuffer(bytes.data(), bytes.size());
        content.paragraphs = RawParagraphs(bytes);
    }
    content.altTitles = AltTitlesText(db, index);
    content.dataDate = db.Shared().dataDate;
    content.quiet = db.LoadedQuietly();
    // Left unset for other countries, which the writers take as "no British pass". The speller
    // holds a pointer to the word list and no copy.
    if (db.Shared().country == kUnitedKingdom)
        content.british.emplace(db.InternationalWords());
    return content;
}

std::string ReadLongDescription(const TPosDatabase& db, std::uint16_t id,
                                const TDesOptions& options, bool shortDoc, bool levels) {
    const TDescriptionContent content = DescriptionContent(db, id);
    // A hybrid takes the full form even when the compact one is asked for. In the compact form
    // `levels` and the remaining options play no part.
    const bool compact = content.rec.dot != -1 && Has(options, doCompressed);
    const TRtfWriter w = compact ? WriteCompactDescription(content, shortDoc)
                                 : WriteFullDescription(content, options, shortDoc, levels);
    return w.FinishWithin(kLongDescriptionMax);
}

} // namespace movra::poslib
