/*
 * Finds positions by code, title, sound or words, and builds the "did you mean" message for an
 * unknown title. FindPositions tries these tests in turn and stops at the first that yields a
 * match. It reads the shared position data behind posnar::GetPosDataPointer, which must be loaded
 * first; MatchingPositions does that for a given folder, while UnknownPositionMessage relies on an
 * earlier load. PositionsCommand prints the matches as lines of text.
 */
#include "cli/PositionSearch.h"

#include "base/TextEncoding.h"
#include "cli/PricingSession.h"
#include "cli/TerminalText.h"
#include "poslib/TPosDatabase.h"
#include "poslib/TPosSearch.h"
#include "posnar/Posnar.h"
#include "session/TPositionLibrary.h"

#include <algorithm>
#include <fmt/format.h>

namespace movra::cli {

namespace {

// The most titles that UnknownPositionMessage names before it gives a count of the rest.
constexpr std::size_t kSuggestions = 8;

// The digits of a code as typed ("160.162-010"); empty when the text is not a code.
std::string CodeDigits(std::string_view text) {
    // "160.162-010" gives "160162010". One character that is neither a digit, a dot, a dash nor a
    // space makes the whole text no code, so "160A" gives an empty string.
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != '.' && c != '-' && c != ' ')
            return {};
    }
    return digits;
}

// `index` counts from 1, as the posnar calls expect, while `recs` counts from 0; an index of 0
// must not be passed.
TPositionMatch MatchOf(std::uint16_t index) {
    const poslib::TPosDataRec& rec = posnar::GetPosDataPointer()->recs[index - 1];
    TPositionMatch m;
    m.id = rec.id;
    m.title = base::Cp1252ToUtf8(rec.name.Get());
    m.pelt = posnar::JobCodeStr(0, index, true);
    m.soc = posnar::JobCodeStr(1, index);
    m.tolvane = posnar::JobCodeStr(4, index);
    return m;
}

// Collects the records that pass `test`, in library order. The count is capped at kMaxPositions.
template <typename TTest> std::vector<TPositionMatch> Where(TTest test) {
    std::vector<TPositionMatch> out;
    const auto* data = posnar::GetPosDataPointer();
    const std::uint16_t count = std::min(data->count, posformat::kMaxPositions);
    for (std::uint16_t i = 1; i <= count; ++i)
        if (test(data->recs[i - 1]))
            out.push_back(MatchOf(i));
    return out;
}

} // namespace

std::vector<TPositionMatch> FindPositions(std::string_view text) {
    using poslib::TPosDataRec;
    const std::string key = poslib::UpperCase1252(base::Utf8ToCp1252(text));
    const auto upper = [](const TPosDataRec& r) { return poslib::UpperCase1252(r.name.Get()); };
    // `dot` is compared as nine digits with leading zeros, the other two codes without padding. A
    // record whose `dot` is -1 is skipped for all three. When no code fits, the search goes on
    // with the titles.
    if (const std::string digits = CodeDigits(key); !digits.empty()) {
        const auto found = Where([&](const TPosDataRec& r) {
            return r.dot != -1 &&
                   (fmt::format("{:09}", r.dot) == digits || std::to_string(r.soc) == digits ||
                    std::to_string(r.tolvane) == digits);
        });
        if (!found.empty())
            return found;
    }
    // An empty key begins every title, so it lists the whole library and returns here.
    auto found = Where([&](const TPosDataRec& r) { return upper(r).starts_with(key); });
    if (!found.empty() || key.empty())
        return found;
    const std::string sound = poslib::SoundCode(key);
    found = Where([&](const TPosDataRec& r) { return poslib::SoundCode(r.name.Get()) == sound; });
    if (!found.empty())
        return found;
    // Every word of the text somewhere in the title: "SENIOR ACC" finds "ACCOUNTANT, SENIOR".
    std::vector<std::string> words;
    // Splits at spaces: for "SENIOR ACC" the first word ends at 6, the next search starts at 7 and
    // runs to the end of the key. Repeated spaces give `end == at` and add no word.
    for (std::size_t at = 0; at < key.size();) {
        const std::size_t end = std::min(key.find(' ', at), key.size());
        if (end > at)
            words.push_back(key.substr(at, end - at));
        at = end + 1;
    }
    return Where([&](const TPosDataRec& r) {
        const std::string title = upper(r);
        return std::all_of(words.begin(), words.end(), [&](const std::string& w) {
            return title.find(w) != std::string::npos;
        });
    });
}

std::vector<TPositionMatch> MatchingPositions(const std::filesystem::path& dataFolder,
                                              std::string_view text) {
    // With the error code, a check that fails does not throw and counts as a folder not found.
    std::error_code ec;
    if (!std::filesystem::is_directory(dataFolder, ec))
        throw EPricingError(fmt::format("Data folder not found: {}", dataFolder.string()));
    try {
        // Built for its loading effect: the object is gone before FindPositions runs, and the
        // search goes through the shared pointer.
        const session::TPositionLibrary library(dataFolder, session::TPositionLoad::Quiet, "");
    } catch (const std::exception& e) {
        throw EPricingError(
            fmt::format("Cannot read the positions in {}: {}", dataFolder.string(), e.what()));
    }
    return FindPositions(text);
}

std::string UnknownPositionMessage(std::string_view typed) {
    std::string message = fmt::format("Unknown position: \"{}\"", EchoText(typed));
    // An empty text would match every position, so it gets no suggestions.
    const auto near = typed.empty() ? std::vector<TPositionMatch>{} : FindPositions(typed);
    if (near.empty())
        return message;
    message += "; did you mean";
    // With 11 matches, eight titles are named and the message ends with "or 3 more".
    for (std::size_t i = 0; i < near.size() && i < kSuggestions; ++i)
        message += fmt::format("{} \"{}\"", i ? "," : "", near[i].title);
    if (near.size() > kSuggestions)
        message += fmt::format(" or {} more (\"movra positions {}\" lists them)",
                               near.size() - kSuggestions, EchoText(typed));
    return message + "?";
}

// Wrong usage is thrown as EPositionsUsage rather than returned as a status, so the caller has to
// catch it, along with the EPricingError from MatchingPositions.
int PositionsCommand(const std::vector<std::string>& args,
                     const std::filesystem::path& programFolder, std::ostream& out,
                     std::ostream& err) {
    std::filesystem::path folder = programFolder;
    std::string text;
    // `haveText` is kept apart from `text` so that an empty argument still counts as the one
    // search text allowed. With no text at all, every position is listed.
    bool haveText = false, codes = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data") {
            if (i + 1 >= args.size())
                throw EPositionsUsage("--data needs a value");
            folder = args[++i];
        } else if (args[i] == "--codes") {
            codes = true;
        } else if (args[i].starts_with("--") || haveText) {
            throw EPositionsUsage(fmt::format("Unexpected argument \"{}\"", args[i]));
        } else {
            text = args[i];
            haveText = true;
        }
    }
    const auto found = MatchingPositions(folder, text);
    for (const TPositionMatch& m : found) {
        out << m.title;
        if (codes)
            out << '\t' << m.pelt << '\t' << m.soc << '\t' << m.tolvane;
        out << '\n';
    }
    if (found.empty()) {
        err << fmt::format("movra: No position title, code or sound-alike matches \"{}\"\n", text);
        return 1;
    }
    return 0;
}

} // namespace movra::cli
