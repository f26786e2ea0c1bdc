#pragma once
// Position titles of the sample release from occupation titles: upper case, singular, with
// alternates for compound titles and noun lists. Rules: docs/formats/sample-release.md.

#include <string>
#include <vector>

namespace movra::datakit {

struct TTitleSet {
    std::string base;
    std::vector<std::string> alternates;
};

// "Accountants and Auditors" -> ACCOUNTANT/AUDITOR with ACCOUNTANT and AUDITOR; titles are
// at most 70 characters.
TTitleSet TitlesOf(const std::string& occupationTitle);

// Cuts a title to 70 bytes at a word boundary that does not end in AND, OR, OF, THE, EXCEPT.
std::string Fit(std::string s);

} // namespace movra::datakit
