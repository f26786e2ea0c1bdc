// libPosnar.so: the industry code exports.

#include "posnar/PosnarIndustry.h"

#include "platform/TMessages.h"
#include "posnar/PosnarLibrary.h"
#include "refdata/industry/TIndustryCrosswalk.h"
#include "refdata/industry/TSicFile.h"

#if defined(POSNAR_WITH_GUI)
#include "refdata/industry/ui/TIndForm.h"

#include <QApplication>
#endif

#include <algorithm>

namespace {

namespace rd = movra::refdata::industry;
using movra::posnar::FromPosnarString;

// The clamp comes before the cast, because a negative maximum would turn into a huge unsigned
// length. A max of -1 stores an empty string, and 300 is treated as 255, the most a length byte
// can count.
void Store(const std::string& text, unsigned char* buffer, int max) {
    movra::posnar::ToPosnarString(text.substr(0, static_cast<std::size_t>(std::clamp(max, 0, 255))),
                                  buffer);
}

} // namespace

// All six buffers are read on entry, whichever one Section selects, so each must hold a valid
// length-prefixed string before the call, if only an empty one.
POSNAR_EXPORT bool GetIndustryCodes(unsigned char* SicCode, int SicMax, unsigned char* NaicsCode,
                                    int NaicsMax, unsigned char* SecCode, int SecMax,
                                    unsigned char* NaceCode, int NaceMax, unsigned char* NteeCode,
                                    int NteeMax, unsigned char* Description, int DescMax,
                                    int Section) {
    auto& db = movra::posnar::PosDatabase();
    const auto folder = db.DataFolder();
    const auto& crosswalk = rd::ProcessCrosswalk(folder);
    rd::TSicFile sicFile(folder, db.Messages());
    rd::TIndustryCodes codes{FromPosnarString(SicCode),  FromPosnarString(NaicsCode),
                             FromPosnarString(SecCode),  FromPosnarString(NaceCode),
                             FromPosnarString(NteeCode), FromPosnarString(Description)};
    // Taken before the call because the crosswalk fills codes in place; the loop below needs the
    // old texts to tell which fields changed.
    const rd::TIndustryCodes before = codes;
    const bool found = crosswalk.GetIndustryCodes(codes, Section, sicFile);
    // Only what the translation changed is written back (and cut to its capacity).
    const std::pair<const std::string*, const std::string*> fields[] = {
        {&codes.sic, &before.sic},   {&codes.naics, &before.naics},
        {&codes.sec, &before.sec},   {&codes.nace, &before.nace},
        {&codes.ntee, &before.ntee}, {&codes.description, &before.description}};
    // These two arrays run parallel to fields above: index i must mean the same scheme in all
    // three, so a new field goes into each at the same place.
    unsigned char* buffers[] = {SicCode, NaicsCode, SecCode, NaceCode, NteeCode, Description};
    const int maxima[] = {SicMax, NaicsMax, SecMax, NaceMax, NteeMax, DescMax};
    // The comparison uses the uncut texts and runs whatever found says. An unchanged field keeps
    // its bytes even when it is longer than its maximum.
    for (std::size_t i = 0; i < std::size(buffers); ++i)
        if (*fields[i].first != *fields[i].second)
            Store(*fields[i].first, buffers[i], maxima[i]);
    return found;
}

POSNAR_EXPORT int BrowseIndustries(unsigned char* SicCode, int SicMax, unsigned char* NaicsCode,
                                   int NaicsMax, unsigned char* SecCode, int SecMax) {
#if defined(POSNAR_WITH_GUI)
    // The cast yields null both when no application object exists and when the host runs a plain
    // QCoreApplication, which cannot show widgets. Both cases fall through to Cancel.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        // Comes before the database and the code file are touched, so that their messages already
        // have the Qt boxes to go to.
        movra::posnar::UseQtMessages();
        auto& db = movra::posnar::PosDatabase();
        const std::int32_t country = db.Shared().country;
        rd::TSicFile sicFile(db.DataFolder(), db.Messages());
        rd::TBrowserCodes codes{FromPosnarString(SicCode), FromPosnarString(NaicsCode),
                                FromPosnarString(SecCode)};
        // A country outside 0 to 255 becomes 0 instead of wrapping in the narrowing cast, where
        // 300 would turn into country 44.
        const int result = rd::ui::BrowseIndustries(
            sicFile, static_cast<std::uint8_t>(country >= 0 && country <= 255 ? country : 0), codes,
            QApplication::activeWindow());
        // After OK all three codes are stored, changed or not; any other result leaves the
        // caller's buffers as they were.
        if (result == movra::platform::mrOk) {
            Store(codes.skarn, SicCode, SicMax);
            Store(codes.naics, NaicsCode, NaicsMax);
            Store(codes.sec, SecCode, SecMax);
        }
        return result;
    }
#else
    (void)SicCode;
    (void)SicMax;
    (void)NaicsCode;
    (void)NaicsMax;
    (void)SecCode;
    (void)SecMax;
#endif
    return movra::platform::mrCancel;
}
