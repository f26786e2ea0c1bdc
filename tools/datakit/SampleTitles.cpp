#include "SampleTitles.h"

#include "platform/AsciiText.h"
#include "posformat/PosRecords.h"

#include <set>
#include <string_view>

namespace movra::datakit {

static std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ' ') {
            if (!cur.empty())
                out.push_back(std::move(cur));
            cur.clear();
        } else
            cur += c;
    }
    if (!cur.empty())
        out.push_back(std::move(cur));
    return out;
}

static std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += sep;
        out += parts[i];
    }
    return out;
}

// Singular of an upper-case word; the word itself when it is not a plural.
static std::string Singular(const std::string& w) {
    static const std::set<std::string> kKeep = {
        "SALES",   "SERIES",    "SPECIES", "GAS",         "BUS",        "ATHLETICS",
        "PHYSICS", "ECONOMICS", "GOODS",   "MATHEMATICS", "STATISTICS", "LOGISTICS",
        "ARMS",    "POLITICS",  "NEWS",    "CLOTHES",     "CONTENTS"};
    if (kKeep.contains(w) || w.size() < 3 || w.back() != 'S')
        return w;
    auto ends = [&](std::string_view e) { return w.ends_with(e); };
    if (ends("SS") || ends("US") || ends("IS"))
        return w;
    if (ends("IES") && w.size() > 4)
        return w.substr(0, w.size() - 3) + "Y";
    if (ends("SSES") || ends("CHES") || ends("SHES") || ends("XES") || ends("ZES"))
        return w.substr(0, w.size() - 2);
    return w.substr(0, w.size() - 1);
}
static bool IsPlural(const std::string& w) {
    return Singular(w) != w;
}

// A plural that names people ("LAYERS", "AGENTS", "LIFEGUARDS"), as opposed to a plural used
// as a modifier ("ARTS").
static bool IsPersonNoun(const std::string& w) {
    for (std::string_view e : {"ERS", "ORS", "ISTS", "ANTS", "ENTS", "ARDS", "ANS", "EES", "ES"})
        if (w.size() > e.size() + 2 && w.ends_with(e))
            return true;
    return false;
}

static std::string SingularLast(const std::string& phrase) {
    auto w = Words(phrase);
    if (!w.empty())
        w.back() = Singular(w.back());
    return Join(w, " ");
}

static std::vector<std::string> SplitAnd(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = s.find(" AND ", start)) != std::string::npos; start = at + 5)
        parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}

// Cuts a title to 70 bytes at a word boundary.
std::string Fit(std::string s) {
    if (s.size() <= posformat::kMaxTitleLen)
        return s;
    s.resize(posformat::kMaxTitleLen + 1);
    // Cut at a word boundary, then drop words that cannot end a title.
    for (;;) {
        const auto sp = s.rfind(' ');
        if (sp == std::string::npos || sp < 20)
            break;
        s.resize(sp);
        while (!s.empty() && (s.back() == ',' || s.back() == ' '))
            s.pop_back();
        const auto last = s.substr(s.rfind(' ') + 1);
        if (s.size() <= posformat::kMaxTitleLen && last != "AND" && last != "OR" && last != "OF" &&
            last != "THE" && last != "EXCEPT")
            break;
    }
    if (s.size() > posformat::kMaxTitleLen)
        s.resize(posformat::kMaxTitleLen);
    return s;
}

// Singular of the last word, and of a plural word just before " AND " when the last word is
// plural: "SHIP AND BOAT CAPTAINS AND OPERATORS" -> "SHIP AND BOAT CAPTAIN AND OPERATOR".
static std::string SingularNoun(const std::string& phrase) {
    auto w = Words(phrase);
    if (w.empty() || !IsPlural(w.back()))
        return phrase;
    for (std::size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i + 1] == "AND" && IsPlural(w[i]))
            w[i] = Singular(w[i]);
    w.back() = Singular(w.back());
    return Join(w, " ");
}

// Turns an occupation title ("Accountants and Auditors", "Cooks, Restaurant", "Machine
// Setters, Operators, and Tenders") into singular upper-case position titles.
TTitleSet TitlesOf(const std::string& occupationTitle) {
    // "Helpers--Electricians": the helper titles of the trade.
    if (occupationTitle.starts_with("Helpers--")) {
        auto set = TitlesOf(occupationTitle.substr(9));
        auto helper = [](std::string t) {
            const auto comma = t.find(',');
            return Fit(comma == std::string::npos
                           ? t + " HELPER"
                           : t.substr(0, comma) + " HELPER" + t.substr(comma));
        };
        set.base = helper(set.base);
        for (auto& a : set.alternates)
            a = helper(a);
        return set;
    }
    std::vector<std::string> segs;
    {
        std::string t = platform::AsciiUpperCopy(occupationTitle);
        std::size_t start = 0;
        for (std::size_t at; (at = t.find(", ", start)) != std::string::npos; start = at + 2)
            segs.push_back(t.substr(start, at - start));
        segs.push_back(t.substr(start));
    }
    std::string head = segs[0];
    std::vector<std::string> items;
    std::size_t firstQualifier = 1;
    if (head.find(" OF ") != std::string::npos) {
        // "Supervisors of Farming, Fishing, and Forestry Workers": the noun is before "OF"
        // and the rest of the title is its object, kept whole.
        std::string whole = platform::AsciiUpperCopy(occupationTitle);
        const auto of = whole.find(" OF ");
        std::vector<std::string> nouns;
        for (const auto& part : SplitAnd(whole.substr(0, of)))
            nouns.push_back(SingularLast(part));
        TTitleSet set;
        set.base = Fit(Join(nouns, " AND ") + whole.substr(of));
        return set;
    }
    for (std::size_t i = 1; i < segs.size(); ++i) {
        if (segs[i].starts_with("AND ")) {
            bool allPlural = true;
            for (std::size_t k = 1; k <= i; ++k) {
                auto w = Words(segs[k]);
                allPlural = allPlural && !w.empty() && IsPlural(w.back());
            }
            if (allPlural) {
                // A list of further nouns: "Setters, Operators, and Tenders".
                for (std::size_t k = 1; k <= i; ++k)
                    items.push_back(k == i ? segs[k].substr(4) : segs[k]);
                firstQualifier = i + 1;
            } else if (IsPlural(Words(segs[i]).back()) && !segs[1].starts_with("EXCEPT ") &&
                       !IsPersonNoun(Words(head).back())) {
                // A list of modifiers of one noun: "Meeting, Convention, and Event Planners".
                for (std::size_t k = 1; k <= i; ++k)
                    head += ", " + segs[k];
                firstQualifier = i + 1;
            } else {
                // One qualifier listing several things: "Camera Operators, Television, Video,
                // and Film" -> "CAMERA OPERATOR, TELEVISION, VIDEO, AND FILM".
                std::string group = segs[1];
                for (std::size_t k = 2; k <= i; ++k)
                    group += ", " + segs[k];
                segs.erase(segs.begin() + 2, segs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                segs[1] = group;
            }
            break;
        }
    }
    std::vector<std::string> qualifiers;
    for (std::size_t i = firstQualifier; i < segs.size(); ++i) {
        std::string q = segs[i] == "ALL OTHER" ? "OTHER" : segs[i];
        auto w = Words(q);
        if (w.size() == 1)
            q = Singular(q);
        qualifiers.push_back(q);
    }

    TTitleSet set;
    std::vector<std::string> alternates;
    const auto parts = SplitAnd(head);
    bool compound = parts.size() >= 2;
    for (const auto& p : parts) {
        auto w = Words(p);
        compound = compound && !w.empty() && IsPlural(w.back());
    }
    std::string prefix; // words before the noun, for single-word alternates
    if (compound) {
        std::vector<std::string> singular;
        for (const auto& p : parts)
            singular.push_back(SingularLast(p));
        set.base = Join(singular, "/");
        auto first = Words(singular[0]);
        first.pop_back();
        prefix = Join(first, " ");
        for (std::size_t i = 0; i < singular.size(); ++i)
            alternates.push_back((i > 0 && Words(singular[i]).size() == 1 && !prefix.empty())
                                     ? prefix + " " + singular[i]
                                     : singular[i]);
    } else {
        set.base = SingularNoun(head);
        auto w = Words(set.base);
        w.pop_back();
        prefix = Join(w, " ");
    }
    for (const auto& item : items) {
        const std::string s = SingularLast(item);
        alternates.push_back(Words(s).size() == 1 && !prefix.empty() ? prefix + " " + s : s);
    }
    auto withQualifiers = [&](std::string t) {
        for (const auto& q : qualifiers) {
            if (t.size() + 2 + q.size() > 60)
                break;
            t += ", " + q;
        }
        return Fit(t);
    };
    set.base = withQualifiers(set.base);
    for (auto& a : alternates)
        set.alternates.push_back(withQualifiers(a));
    return set;
}

} // namespace movra::datakit
