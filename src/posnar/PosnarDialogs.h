#pragma once
// The position library's dialog exports (string and record conventions as in Posnar.h). The
// dialogs need a running Qt application in the host; without one (or in a build without the
// window system) they show nothing: SetMovraDesFolder changes nothing and ShowAltTitles
// answers Cancel.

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

} // namespace movra::posnar
