/*
 * Turns survey figures for an area and a job into what the survey windows show: reliability texts,
 * a filled-in population document and a list of published surveys. The lookups first decide
 * whether the area qualifies; a refusal is reported through `messages` and comes back as nullopt,
 * so the caller needs no message of its own. The other functions build text from their arguments
 * alone. Record texts are converted from Windows-1252 to UTF-8 on the way out, except in the RTF
 * document, which stays Windows-1252.
 */
#include "refdata/survey/SurveyStatistics.h"

#include "base/NumberFormat.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "codec/CountryIds.h"
#include "platform/AsciiText.h"
#include "platform/TMessages.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <fmt/format.h>

namespace movra::refdata::survey {
namespace {

using base::Cp1252ToUtf8;

bool Served(std::uint8_t country) {
    return country == codec::kCountryUS || country == codec::kCountryCanada ||
           country == codec::kCountryUK;
}

std::string Groups(std::int64_t n) {
    return base::FormatNumber(static_cast<double>(n), 0, 0, true);
}

// 0 stands for a country index the database does not have, so that GetDataRec is not asked for it.
std::uint8_t CountryOf(const areas::TAreaDBase& db, const areas::TCityDataRec& city) {
    return db.countries.HasArea(city.cntryIdx) ? db.countries.GetDataRec(city.cntryIdx).id : 0;
}

// Index 0 counts as no state, whatever HasArea says of it.
bool HasState(const areas::TAreaDBase& db, const areas::TCityDataRec& city) {
    return city.StateIdx > 0 && db.states.HasArea(city.StateIdx);
}

} // namespace

// Finds the survey area by the city's key, loads its data and only then looks up the job.
// FindReliab gets the survey area's own code and country, not the city's. The errors are passed on
// in hundredths; StandardErrorText turns them into percent.
std::optional<TReliability> ReliabilityOf(TSurveyData& data, const areas::TAreaDBase& db,
                                          const areas::TCityDataRec& city, std::int32_t soc,
                                          TReliabKind kind, platform::TMessages& messages,
                                          const TSurveyProgress& progress) {
    const std::string prefix =
        kind == TReliabKind::Window ? kReliabPrefixWindow : kReliabPrefixScatter;
    const std::string name = Cp1252ToUtf8(city.city.Get());
    if (city.userDef) {
        messages.Information(prefix + " available for User-Defined Averages.");
        return std::nullopt;
    }
    // The country goes before the state, so that every area abroad (with or without a
    // region) is told that only three countries are served.
    const std::uint8_t country = CountryOf(db, city);
    if (!Served(country)) {
        messages.Information(
            prefix +
            " available - only available for United States, Canadian and United Kingdom areas.");
        return std::nullopt;
    }
    // An area needs a valid state to go on; the United Kingdom average is let through by its name
    // without one.
    if (!HasState(db, city) && name != "United Kingdom Average") {
        messages.Information(prefix + " available for the selected area: " + name);
        return std::nullopt;
    }
    const int i = data.SurveyAreaOf(SurveyAreaKeyOf(db, city));
    if (!data.LoadAreaData(i, progress)) {
        messages.Information("Unable to load data.");
        return std::nullopt;
    }
    const auto area = data.AreaRec(i);
    TReliability r;
    r.surveyAreaName = Cp1252ToUtf8(SurveyAreaDisplayName(area.name));
    const auto rec = data.FindReliab(area.code, area.country, soc);
    if (!rec) {
        messages.Information(prefix + " available for this specific job in this geographic area.");
        return std::nullopt;
    }
    r.observations = rec->observations;
    r.compError = rec->compError;
    r.popError = rec->popError;
    return r;
}

// The user-defined test comes after the load, so for such an area a failed load is what gets
// reported. A missing population record is no failure: the result keeps the survey area's name and
// the default population.
std::optional<TSurveyPopulation> SurveyPopulationOf(TSurveyData& data, const areas::TAreaDBase& db,
                                                    const areas::TCityDataRec& city,
                                                    std::int32_t soc, std::int32_t popPct,
                                                    platform::TMessages& messages,
                                                    const TSurveyProgress& progress) {
    if (!Served(CountryOf(db, city))) {
        messages.Information("Survey Populations are available only for United States, Canadian "
                             "and United Kingdom areas.");
        return std::nullopt;
    }
    const int i = data.SurveyAreaOf(SurveyAreaKeyOf(db, city));
    if (!data.LoadAreaData(i, progress)) {
        messages.Information("Unable to calculate Survey Population data.");
        return std::nullopt;
    }
    if (city.userDef) {
        messages.Information("Survey Populations are not available for User-Defined Averages.");
        return std::nullopt;
    }
    TSurveyPopulation p;
    // No survey area for the key: a default result goes back without a message, and AreaRec is not
    // asked for a negative index.
    if (i < 0)
        return p;
    const auto area = data.AreaRec(i);
    std::string name = SurveyAreaDisplayName(area.name);
    // Spaces go first so that a comma before them is exposed: "Denver,  " becomes "Denver". Only
    // one comma is removed.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (!name.empty() && name.back() == ',')
        name.pop_back();
    p.surveyAreaName = Cp1252ToUtf8(name);
    // popPct counts ten-thousandths, so 10000 keeps the whole figure. Halves round to the even
    // number: 2500 with a population of 130 is 32.5 and gives 32.
    if (const auto rec = data.FindSurvPop(area.code, area.country, soc))
        p.population = static_cast<std::int64_t>(
            base::RoundHalfEven(popPct / 10000.0 * static_cast<double>(rec->population)));
    return p;
}

// The input is a whole number of hundredths, so only 0 falls below 0.01, and it is shown as 33.3;
// 250 stands for 2.5.
std::string StandardErrorText(std::uint16_t hundredths) {
    double e = hundredths / 100.0;
    if (e < 0.01)
        e = 33.3;
    return base::FormatNumber(e, 0, 2) + "%    (As reported)";
}

// Countries other than Canada and the United Kingdom keep the survey name set first and get usLink
// instead of a notice. geographicList matters only for the United Kingdom's notice.
TReliabilityWindowText ReliabilityWindowText(const std::string& title, const TReliability& r,
                                             const std::string& totalComp,
                                             const std::string& areaName, std::uint8_t country,
                                             bool geographicList) {
    TReliabilityWindowText w;
    w.title = title;
    std::string survey = "U.S./Canada Wage & Salary Survey";
    if (country == codec::kCountryCanada)
        survey = "Statistics Canada";
    else if (country == codec::kCountryUK)
        survey = "Annual Report Source Documents";
    w.rows = {
        {"Data:", totalComp + "   (Total compensation: base salary + bonus)"},
        {"City:", areaName},
        {"Area:", r.surveyAreaName},
        {"Survey:", survey},
        {"Observations:", r.observations > 0 ? Groups(r.observations) : "n/a"},
        {"Compensation Standard Error:", StandardErrorText(r.compError)},
        {"Population Standard Error:", StandardErrorText(r.popError)},
    };
    if (country == codec::kCountryCanada)
        w.sourceNotice = "Source: Statistics Canada, Labour Force Survey and Survey of Employment, "
                         "Payrolls and Hours.  Reproduced and distributed on an \"as is\" basis "
                         "with the permission of Statistics Canada.";
    else if (country == codec::kCountryUK)
        w.sourceNotice =
            geographicList
                ? "Source: New Earnings Survey, Office for National Statistics.  Crown copyright "
                  "material is reproduced with the permission of the Controller of HMSO."
                : "Source: Office for National Statistics, Annual Survey of Hours and Earnings, "
                  "licensed under the Open Government Licence v3.0.";
    else
        w.usLink = true;
    return w;
}

// Above 20 the bands start 15 wide and grow by 10: 20-34, 35-59, 60-94 and so on, the last one cut
// to 9695-9999. For 50, the first band ends at 34, so the next, 35 to 59, is returned. Negative
// input counts as 0, and nullopt means above 9999.
std::optional<TPopulationRange> PopulationRange(std::int64_t p) {
    if (p < 0)
        p = 0;
    if (p < 20)
        return TPopulationRange{0, 20};
    std::int64_t lo = 20, width = 15;
    while (lo <= 9999) {
        const std::int64_t hi = std::min<std::int64_t>(lo + width - 1, 9999);
        if (p <= hi)
            return TPopulationRange{lo, hi};
        lo = hi + 1;
        width += 10;
    }
    return std::nullopt;
}

namespace {

// A tag that is absent leaves the text alone, and a repeated one is replaced only at its first
// place.
void ReplaceFirst(std::string& s, std::string_view what, std::string_view with) {
    const auto at = s.find(what);
    if (at != std::string::npos)
        s.replace(at, what.size(), with);
}

// Text for the RTF body: backslashes and braces escaped, the 8-bit characters kept.
std::string RtfText(const std::string& cp1252) {
    std::string out;
    for (char c : cp1252) {
        if (c == '\\' || c == '{' || c == '}')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

// Works on at most the first 10,000 bytes of the template; tags beyond them are dropped with the
// rest. Title and area name are converted to Windows-1252 and then escaped, so braces in them
// cannot break the RTF structure.
std::string FillPopulationTemplate(std::string_view rtf, std::int64_t population,
                                   const std::string& title, const std::string& surveyAreaName) {
    std::string s(rtf.substr(0, 10000));
    const auto range = PopulationRange(population);
    ReplaceFirst(s, "**position**", RtfText(base::Utf8ToCp1252(title)));
    ReplaceFirst(s, "**area**", RtfText(base::Utf8ToCp1252(surveyAreaName)));
    // Only the band below 20 starts at 0, so lo identifies it. Without a range, meaning above
    // 9999, this is false.
    const bool low = range && range->lo == 0;
    if (low) {
        // The inserted texts bypass RtfText because their backslashes are RTF control words.
        ReplaceFirst(s, "**contiguous**",
                     "\\par *\\plain\\f0\\fs20\\cf16\\ul Contiguous Area\\plain\\f0\\fs20\\cf16 :");
        ReplaceFirst(
            s, "**contiguous2**",
            "If the \"Employee Survey Population\" drops too low for a given job in a given area, "
            "data from \\par\\tab the closest/contiguous geographic area may be factored into the "
            "wage analysis.  Such data is \\par\\tab adjusted by a geographic differential so as "
            "to express the resulting wage data in terms of the \\par\\tab original city/area "
            "being analyzed, but does not affect the number of employees reported.\\par");
    } else {
        // "**contiguous**" is the beginning of "**contiguous2**": the longer one goes first.
        ReplaceFirst(s, "**contiguous2**", "");
        ReplaceFirst(s, "**contiguous**", "");
    }
    std::string text;
    if (low)
        text = "Between 0 and 20* surveyed employees (*see note on Contiguous Area)";
    else if (!range)
        text = "> 10,000 surveyed employees";
    else
        text = "Between " + Groups(range->lo) + " and " + Groups(range->hi) + " surveyed employees";
    ReplaceFirst(s, "**text**", text);
    return s;
}

// Entries whose source begins with the prefix tested here, case and trailing space included, come
// first. Within both groups source decides, then title, ignoring ASCII case; equal entries keep
// their order because the sort is stable.
void SortSurveys(std::vector<TSvaEntry>& rows) {
    auto tolvane = [](const TSvaEntry& e) { return e.source.rfind("Tolvane ", 0) == 0; };
    std::stable_sort(rows.begin(), rows.end(), [&](const TSvaEntry& a, const TSvaEntry& b) {
        const bool ta = tolvane(a), tb = tolvane(b);
        if (ta != tb)
            return ta;
        if (const int c = platform::CompareIgnoringAsciiCase(a.source, b.source); c != 0)
            return c < 0;
        return platform::CompareIgnoringAsciiCase(a.title, b.title) < 0;
    });
}

// Picks the state row whose block of the survey list applies, then reads, converts and sorts its
// entries. A block address outside svaFile raises EFormatError, which passes to the caller instead
// of going to `messages`.
std::optional<TAvailableSurveys> AvailableSurveysOf(const areas::TAreaDBase& db,
                                                    const areas::TCityDataRec& city,
                                                    std::span<const std::uint8_t> svaFile,
                                                    const std::string& svaName,
                                                    platform::TMessages& messages) {
    const std::uint8_t country = CountryOf(db, city);
    if (!Served(country)) {
        messages.Information(
            "Surveys currently available for U.S., Canadian and U.K. cities only.");
        return std::nullopt;
    }
    // Finds the state row that stands for a whole country, known by bearing its country's name.
    // Row 0 is skipped, as in HasState, and -1 means there is none.
    auto nationalState = [&](std::uint8_t id) {
        for (int s = 1; s < db.states.Count(); ++s) {
            const auto rec = db.states.GetDataRec(s);
            if (db.countries.HasArea(rec.CountryIdx) &&
                db.countries.GetDataRec(rec.CountryIdx).id == id &&
                platform::CompareIgnoringAsciiCase(
                    rec.name.Get(), db.countries.GetDataRec(rec.CountryIdx).name.Get()) == 0)
                return s;
        }
        return -1;
    };
    int state = HasState(db, city) ? city.StateIdx : -1;
    // This city code takes the national row, replacing even a valid state of its own; without a
    // national row the area is refused below.
    if (country == codec::kCountryUK && city.cityCode == 942)
        state = nationalState(codec::kCountryUK);
    // From here on `state` is not negative, so a national row that is missing (-1) cannot match in
    // the caption tests.
    if (state < 0) {
        messages.Information("Surveys not available for this area at this time.");
        return std::nullopt;
    }
    TAvailableSurveys out;
    const int canada = nationalState(codec::kCountryCanada);
    if (state == 255 || (canada >= 0 && state == canada)) {
        out.caption = "Common Surveys For All Canadian Cities";
        // Row 255 is replaced by the national row when there is one, since `state` also selects
        // the block read below.
        state = canada >= 0 ? canada : state;
    } else if (state == nationalState(codec::kCountryUS)) {
        out.caption = "Common Surveys For All U.S. Cities";
    } else if (state == nationalState(codec::kCountryUK)) {
        out.caption = "Common Surveys For All U.K. Cities";
    } else {
        const auto rec = db.states.GetDataRec(state);
        out.caption = std::string("Surveys for the ") + (rec.canada ? "Province" : "State") +
                      " of " + Cp1252ToUtf8(base::TitleCase(rec.name.Get()));
    }
    out.topText =
        "The following is a list of wage/salary survey titles and publishers that may be of "
        "interest to Tolvane Brevmark Series subscribers.  Please note that  Tolvane does not "
        "necessarily endorse or recommend the surveys listed, nor are all of the following "
        "necessarily currently published or used in Tolvane's analyses and structures.";
    const auto rec = db.states.GetDataRec(state);
    for (const auto& text : DecodeSvaBlock(svaFile, rec.surveySeek, rec.surveyLen, svaName)) {
        auto e = SplitSvaEntry(text);
        // The first entry without a title ends the list, even if others follow. The limit is one
        // below kSvaMostEntries, so at most 1999 rows are kept.
        if (e.title.empty() || out.rows.size() >= kSvaMostEntries - 1)
            break;
        e.title = Cp1252ToUtf8(e.title);
        e.source = Cp1252ToUtf8(e.source);
        e.address = Cp1252ToUtf8(e.address);
        out.rows.push_back(std::move(e));
    }
    SortSurveys(out.rows);
    out.bottomText = "Total Salary Surveys = " + Groups(static_cast<std::int64_t>(out.rows.size()));
    return out;
}

} // namespace movra::refdata::survey
