#pragma once
// The position library's dialog exports (string and record conventions as in Posnar.h). The
// dialogs need a running Qt application in the host; without one (or in a build without the
// window system) they show nothing: SetMovraDesFolder changes nothing, ShowAltTitles and
// GetNewPosition answer Cancel.

#include "posnar/Posnar.h"

#include <cstdint>
#include <string>

// The chooser of the folder of user-modified descriptions. A confirmed folder becomes the
// description folder and is written to the value "DesDirectory" of the program's settings
// key; raises movra::base::EMyException "Error reading system registry." when the key cannot be
// opened.
POSNAR_EXPORT void SetMovraDesFolder();
// The Alternate Titles dialog of the position with id *Id, title Title and Pelt code Code.
// Returns the modal result (1 OK, 2 Cancel); with OK and a title selected, Title receives it
// (cut to MaxLen characters) and *Id its position's id.
POSNAR_EXPORT int ShowAltTitles(unsigned char* Title, int MaxLen, std::uint16_t* Id, int Code);
// The "Enter New Job" finder over the positions offered in country Country (0: every
// position), in executive-only or levels-only mode when asked. *Rec gives the current
// position on entry; FirstKey, when not 0, is typed into the search field first. Returns the
// modal result (1 OK, 2 Cancel). With OK, *Rec receives the chosen position, which becomes the
// current position, and the selection exchange file is written. A Cancel while *Rec is a
// hybrid job that no longer exists gives OK with the current row's position.
POSNAR_EXPORT int GetNewPosition(char16_t FirstKey, movra::poslib::TPosDataRec* Rec,
                                 bool ExecOnlyMode, bool LevelsOnlyMode, std::uint8_t Country);

// The "Edit Hybrid Jobs" editor over the user's hybrid-jobs file, for the organization's
// country Country: on return Name holds the name the editor showed last (empty: none). The
// file is saved when the editor closes and the main program is told (message 1027: in this
// process through the poster its host installed, else over the instance socket of the main
// program whose process the shared block names). Without a Qt application nothing is shown.
POSNAR_EXPORT void EditHybridJobs(unsigned char* Name, std::uint8_t Country);
// The host's way to post a private message to its main window (1024..1029), used when the
// main program is the library's own host. nullptr: none.
POSNAR_EXPORT void SetPosnarMessagePoster(void (*Poster)(int Message));

namespace movra::posnar {

inline void SetMovraDesFolder() {
    ::SetMovraDesFolder();
}
// `title` and `id` are updated as the export does.
inline int ShowAltTitles(std::string& title, int maxLen, std::uint16_t& id, int code) {
    TPosnarString buffer;
    ToPosnarString(title, buffer);
    const int result = ::ShowAltTitles(buffer, maxLen, &id, code);
    title = FromPosnarString(buffer);
    return result;
}

// `rec` is updated as the export does.
inline int GetNewPosition(poslib::TPosDataRec& rec, char16_t firstKey = 0, bool execOnly = false,
                          bool levelsOnly = false, std::uint8_t country = 0) {
    return ::GetNewPosition(firstKey, &rec, execOnly, levelsOnly, country);
}

inline std::string EditHybridJobs(std::uint8_t country = 0) {
    TPosnarString name;
    name[0] = 0;
    ::EditHybridJobs(name, country);
    return FromPosnarString(name);
}
inline void SetMessagePoster(void (*poster)(int message)) {
    ::SetPosnarMessagePoster(poster);
}

} // namespace movra::posnar
