#pragma once
// Facts about the running program: its folder, its product code, its release, the command
// line it was started with, and the update program of the maker's suite.

#include "platform/TMessages.h"
#include "platform/TResult.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::base {

inline constexpr const char* kApplicationTitle = "Quintrel";
inline constexpr const char* kEditionText = "Consultant Enhanced [North America; UK/EU]";
inline constexpr const char* kProgramVersion = "4.20";
// Release date of the program; the data release beside it must carry the same date.
inline constexpr const char* kProgramReleaseDate = "01/01/2018";
// Where the maker publishes the releases; the release's download address adds mmddyyyy.
inline constexpr const char* kDownloadServer = "https://downloads.tolvane.example/quintrel/";
inline constexpr const char* kUpdatesPage = "https://www.tolvane.example/Updates";

// Program folder followed by `name`; withoutTrailingDelimiter removes a trailing '/'.
std::string ProgramFilePath(std::string_view name = {}, bool withoutTrailingDelimiter = false);

// Two-letter suite product code of a program file name ("movrawin" -> "Zu"); the lower-cased
// file name when the program is not one of the suite's.
std::string ProductCode(std::string_view programFileName);
// The running program's code.
std::string ProductCode();

// "MM/DD/YYYY" of a data date (day number from 1899-12-30).
std::string DataDateText(double dayNumber);
// The release's download address: server + the release date as mmddyyyy.
std::string DownloadAddress(std::string_view releaseDate = kProgramReleaseDate);

struct TCommandLine {
    std::string profileFile; // first argument when it contains ".ZUL" (compared in capitals)
    bool startLw = false;    // first argument "STARTLW"
    bool execComp = false;   // first argument "EXECCOMP": open on the fourth tab
};
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The write test of the folder the system writes its files to (the user folder; release files
// beside the program are only read). The failure says why: the error of platform::UserFolder()
// (EFolderError) when the user folder is unknown or cannot be made, EMyException with the
// full-control message when it cannot be written, and EAbort (nothing to show) when its file system
// does not answer.
platform::TResult<> CheckUserFolderWritable();
// The start's write test: CheckUserFolderWritable, with the failure's text (if it has one to
// show) in an error box through `messages`. False when the program must end.
bool ProgramFolderWritable(platform::TMessages& messages);

// True when the automatic update check is due today (settings of the suite key).
bool UpdateCheckDue(std::chrono::year_month_day today);
bool UpdateCheckDue();

// Path of the suite's update program, or empty. Candidates: "Location" of the suite key
// (current user, else machine-wide), then the parent of the program folder. A candidate is
// accepted when its folder is writable and "tq/TolvaneUpdate" in it is an executable regular
// file that the user may trust (platform::TrustedFile: it and every folder above it belong to
// the user or the superuser and nobody else may write them); the result is its resolved path.
// The program is started from where it lies (never copied to a shared folder).
std::string UpdaterPath();

inline constexpr const char* kUpdaterRelativePath = "tq/TolvaneUpdate";

// Hands `file` (trimmed) to the desktop's opener: an existing file or an http/https address.
// An empty name does nothing and gives 0; otherwise the result is above 32 when the opener
// was started and 2 (file not found) when it was not. Parameters, folder and verb are not
// passed on: the desktop opens a document with its own program.
int OpenDocument(std::string_view file);

// Shows a help topic: help/<topic map entry> of the program folder (help/topics.map lines
// "number=page"), or the help index when the topic has no page of its own. The suite's topics
// lie under tq/help. False when no help page exists.
bool ShowHelpTopic(int context);
bool ShowTrelliqHelpTopic(int context);

// The help page for a topic in `helpFolder` (with trailing '/'); empty when there is none.
std::string HelpPage(const std::string& helpFolder, int context);

} // namespace movra::base
