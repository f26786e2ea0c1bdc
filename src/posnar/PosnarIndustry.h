#pragma once
// The position library's industry code exports (string conventions as in Posnar.h: each
// string a length byte and up to 255 bytes of Windows-1252 text, in a buffer of the caller's;
// a capacity is the most characters a result may take, 0 to 255).

#include "posnar/Posnar.h"

#include <string>

// Translates the code held in the field of Section (0 Skarn, 1 NAICS, 2 SEC, 3 NACE, 4 NTEE)
// into every scheme through the crosswalk "industries.dat" of the data folder; every result is
// cut to its capacity. False, leaving the fields not yet filled as they were, for an unknown
// code or section. The crosswalk's read and format errors are raised.
POSNAR_EXPORT bool GetIndustryCodes(unsigned char* SicCode, int SicMax, unsigned char* NaicsCode,
                                    int NaicsMax, unsigned char* SecCode, int SecMax,
                                    unsigned char* NaceCode, int NaceMax, unsigned char* NteeCode,
                                    int NteeMax, unsigned char* Description, int DescMax,
                                    int Section);
// "Browse Industries" at the three codes, for the organization's country in the shared
// position data. The modal result (1 OK, 2 Cancel); on OK the codes of the chosen industry.
// Without a Qt application in the host: Cancel.
POSNAR_EXPORT int BrowseIndustries(unsigned char* SicCode, int SicMax, unsigned char* NaicsCode,
                                   int NaicsMax, unsigned char* SecCode, int SecMax);

namespace movra::posnar {

struct TIndustryCodeTexts {
    std::string sic, naics, sec, nace, ntee, description;
};

// The capacities of the profile's fields: 4, 6, 4, 6, 3 and 100 characters.
inline bool GetIndustryCodes(TIndustryCodeTexts& codes, int section) {
    TPosnarString sic, naics, sec, nace, ntee, des;
    ToPosnarString(codes.sic, sic);
    ToPosnarString(codes.naics, naics);
    ToPosnarString(codes.sec, sec);
    ToPosnarString(codes.nace, nace);
    ToPosnarString(codes.ntee, ntee);
    ToPosnarString(codes.description, des);
    const bool found =
        ::GetIndustryCodes(sic, 4, naics, 6, sec, 4, nace, 6, ntee, 3, des, 100, section);
    codes = {FromPosnarString(sic),  FromPosnarString(naics), FromPosnarString(sec),
             FromPosnarString(nace), FromPosnarString(ntee),  FromPosnarString(des)};
    return found;
}

} // namespace movra::posnar
