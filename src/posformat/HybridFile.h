#pragma once
// The user's hybrid-jobs file "MovraWin.hyb" (layout: docs/formats/hybrid-jobs.md): 8-bit
// Windows-1252 text, lines ended by carriage return + line feed, two lines a hybrid job: its
// name, then one group of three tab-ended fields a component (title, Pelt code, weight with
// three decimals). The main program's hybrid list (engine/THybrids.h) and the position
// library's (poslib/THybridList.h) read and write it through this one codec.
//
// The reader is lenient as the system has always been: it never fails on the file's bytes. A
// component whose three fields are not all there is left out, a code or weight that cannot be
// read counts as 0. Texts stay the file's bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace movra::posformat {

inline constexpr const char* kHybridFileName = "MovraWin.hyb";
// The copy of the previous file made before every save, beside it.
inline constexpr const char* kHybridBackupName = "MovraWin.hyb.bak";
// Hybrid jobs take the position ids from here up (the file's positions are numbered below).
inline constexpr std::uint16_t kFirstHybridId = 20000;

struct THybridFileComponent {
    std::string title;
    std::int32_t dot = 0; // the component's Pelt code; 0 for a component in error
    double weight = 0;    // fraction of the hybrid's salary (0.5 = 50 %)
    friend bool operator==(const THybridFileComponent&, const THybridFileComponent&) = default;
};

struct THybridFileJob {
    std::string name;
    std::vector<THybridFileComponent> components;
    friend bool operator==(const THybridFileJob&, const THybridFileJob&) = default;
};

// Every hybrid job of the file, in file order, names as they stand (empty names included:
// the lists drop them).
std::vector<THybridFileJob> DecodeHybridFile(std::string_view bytes);
// The file's bytes. Control characters in names and titles (which would end a line or a
// field) are written as blanks, and an odd number of double quotes in a title (which would
// join fields on reading) as single quotes.
std::string EncodeHybridFile(const std::vector<THybridFileJob>& jobs);

// The fields of a component line: the line and each field trimmed of blanks and control
// characters at both ends, split at tabs outside double-quoted stretches (the quotes stay).
// An empty line has no field.
std::vector<std::string> SplitHybridFields(std::string_view line);
// A code or weight field: every character but digits, '-' and '.' removed, the rest read as a
// decimal number; 0 when that is not a number.
double ReadHybridNumber(std::string_view field);

} // namespace movra::posformat
