#pragma once
// The position library's interface for its host programs.
//
// The exports are extern "C" functions bound by name. Strings cross the boundary as
// length-prefixed 8-bit strings of capacity 255 in buffers of 256 bytes that the caller owns
// and passes by address; records (TPosDataRec) likewise. Titles and other texts are
// Windows-1252; folders are the path's own bytes. Loading errors are
// raised as C++ exceptions through LoadMovraData (movra::base::EMyException and its kin,
// movra::base::EReadError / EFOpenError, all platform::EMovraError): host and library are
// built by one compiler. The library's boxes go to the sink the host installs with
// SetPosnarMessages.
//
// Below the exports, namespace movra::posnar is the thin C++ API our own programs call.

#include "poslib/TPosSharedData.h"
#include "posnar/PosnarExport.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// A length byte (0..255) followed by up to 255 bytes of Windows-1252 text.
using TPosnarString = unsigned char[256];

namespace movra::platform {
class TMessages;
class TScreenCursor;
} // namespace movra::platform

// The library carries its own copy of the process-wide message sink and screen cursor
// (platform/TMessages.h, platform/TScreenCursor.h): what a host installs in its own copy does
// not reach the library. Through these the host installs its sink and cursor into the library,
// so that the library's boxes and hourglass are the host's. Not owned: each stays installed
// until replaced and must outlive its use. nullptr gives the library its own back: its Qt boxes
// once a Qt application runs (else standard error), and a cursor that is only remembered. Each
// returns what the host had installed before (nullptr: none). Host and library are built by
// one compiler, so the C++ interfaces cross the boundary by address.
POSNAR_EXPORT movra::platform::TMessages* SetPosnarMessages(movra::platform::TMessages* Sink);
POSNAR_EXPORT movra::platform::TScreenCursor*
SetPosnarScreenCursor(movra::platform::TScreenCursor* Cursor);

POSNAR_EXPORT void LoadMovraData(bool Quiet, const unsigned char* AltFolder,
                                 const unsigned char* EditionText);
POSNAR_EXPORT void* GetPosDataPointer();
POSNAR_EXPORT void PosRecFromPosId(movra::poslib::TPosDataRec* Rec, std::uint16_t Id);
POSNAR_EXPORT void SetCurrentPos(std::uint16_t Id);
POSNAR_EXPORT void GetCurrentPos(movra::poslib::TPosDataRec* Rec);
POSNAR_EXPORT void PositionName(unsigned char* Title, std::uint16_t Pos, bool Upper, bool EscapeAmp,
                                bool ById);
POSNAR_EXPORT void JobCodeStr(unsigned char* Code, std::uint8_t CodeType, std::uint16_t Pos,
                              bool Formatted, bool ById);
POSNAR_EXPORT void AddToPositionsData(const unsigned char* Title, std::uint16_t Id);
POSNAR_EXPORT void DeleteFromPositionsData(const unsigned char* Title);
POSNAR_EXPORT void SetPositionTitles(const unsigned char* IndustryName,
                                     const unsigned char* IndustryPrefix);
POSNAR_EXPORT bool PosInCountry(std::uint16_t Pos, std::uint8_t Country, bool ById);
POSNAR_EXPORT void SetAltFullFileDir(const unsigned char* Folder);
POSNAR_EXPORT void AboutBox(const unsigned char* Version, const unsigned char* EditionText);
POSNAR_EXPORT void FreeSplashScreen();
// Title searches over the title-sorted positions; Pos receives the index (or id) found, or
// the last index probed.
POSNAR_EXPORT bool FindPosition(const unsigned char* Title, std::uint16_t* Pos, bool Exact,
                                bool ReturnId);
POSNAR_EXPORT bool FindPositionSoundsSimilar(const unsigned char* Title, std::uint16_t* Pos,
                                             bool ReturnId);
// Whether the position is typical of the organization's industry (and has survey data in its
// state); Default when no industry is set.
POSNAR_EXPORT bool PosInAreaAndSic(movra::poslib::TPosDataRec Rec, bool Default);
POSNAR_EXPORT void SetOrgSicAndState(const unsigned char* IndustryCode, const unsigned char* State);
// The shared description options.
POSNAR_EXPORT void GetDesOptions(movra::poslib::TDesOptions* Options);
POSNAR_EXPORT void SetDesOptions(movra::poslib::TDesOptions Options);
// Builds the description document of the position with id Id as RTF into Rtf (10001 bytes):
// the buffer is zero-filled, then at most 10000 bytes of RTF are written, always a whole
// document. Short: the overview only; Levels: the definition of levels after it. File errors
// of the description file are raised (movra::base::EFOpenError / EReadError).
POSNAR_EXPORT void ReadLongDescription(std::uint16_t Id, unsigned char* Rtf,
                                       movra::poslib::TDesOptions Options, bool Short, bool Levels);
// The full name of the position's user-modified description file (description folder + "/" +
// "MOVRA_" + title part + "_" + five-digit survey code + ".RTF"); whether that file exists.
POSNAR_EXPORT void MovraDesFileName(unsigned char* FileName, std::uint16_t Pos, bool ById);
POSNAR_EXPORT bool MovraDesModified(std::uint16_t Pos, bool ById);
// The reverse lookup of a user-modified file name: Rec->id becomes the id of the position it
// names, or 0; nothing else of Rec changes.
POSNAR_EXPORT void PosRecFromFileName(movra::poslib::TPosDataRec* Rec,
                                      const unsigned char* FileName);
// Titles[0..] receive the titles of the positions (index order) with Pelt code Code whose
// title differs from Title, while Count <= High; Count ends as the number stored.
POSNAR_EXPORT void RetrieveAltTitles(TPosnarString* Titles, int High, int* Count,
                                     const unsigned char* Title, int Code);

namespace movra::posnar {

// Text longer than 255 bytes is cut.
inline void ToPosnarString(std::string_view text, unsigned char* buffer) {
    const std::size_t n = text.size() < 255 ? text.size() : 255;
    buffer[0] = static_cast<unsigned char>(n);
    std::memcpy(buffer + 1, text.data(), n);
}
inline std::string FromPosnarString(const unsigned char* buffer) {
    return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

// The host's sink and cursor in the library (SetPosnarMessages, SetPosnarScreenCursor).
inline platform::TMessages* SetLibraryMessages(platform::TMessages* sink) {
    return ::SetPosnarMessages(sink);
}
inline platform::TScreenCursor* SetLibraryScreenCursor(platform::TScreenCursor* cursor) {
    return ::SetPosnarScreenCursor(cursor);
}

// Installs the host's sink (and cursor, when given) into the library for its lifetime and
// puts back what was installed before at its end. Declare it after the sink and cursor, so
// that it ends before them.
class THostSinkScope {
public:
    explicit THostSinkScope(platform::TMessages& messages,
                            platform::TScreenCursor* cursor = nullptr)
        : previousMessages_(posnar::SetLibraryMessages(&messages)), cursor_(cursor != nullptr),
          previousCursor_(cursor_ ? posnar::SetLibraryScreenCursor(cursor) : nullptr) {}
    ~THostSinkScope() {
        if (cursor_)
            posnar::SetLibraryScreenCursor(previousCursor_);
        posnar::SetLibraryMessages(previousMessages_);
    }
    THostSinkScope(const THostSinkScope&) = delete;
    THostSinkScope& operator=(const THostSinkScope&) = delete;

private:
    platform::TMessages* previousMessages_;
    bool cursor_;
    platform::TScreenCursor* previousCursor_;
};

// Loads the data release into the shared block, with the splash screen unless `quiet`
// (then `altFolder` becomes the data folder). Raises the loading errors; the main program
// reports them and ends. The edition text is Windows-1252.
inline void LoadMovraData(bool quiet, std::string_view altFolder, std::string_view editionText) {
    TPosnarString folder, edition;
    ToPosnarString(altFolder, folder);
    ToPosnarString(editionText, edition);
    ::LoadMovraData(quiet, folder, edition);
}
// The shared block of this process: data date (dataDate), number of positions (count); the
// main program writes mainWindow, country and industryFilter.
inline poslib::TPosSharedData* GetPosDataPointer() {
    return static_cast<poslib::TPosSharedData*>(::GetPosDataPointer());
}
inline poslib::TPosDataRec PosRecFromPosId(std::uint16_t id) {
    poslib::TPosDataRec rec;
    ::PosRecFromPosId(&rec, id);
    return rec;
}
inline void SetCurrentPos(std::uint16_t id) {
    ::SetCurrentPos(id);
}
inline poslib::TPosDataRec GetCurrentPos() {
    poslib::TPosDataRec rec;
    ::GetCurrentPos(&rec);
    return rec;
}
inline std::string PositionName(std::uint16_t pos, bool upper = false, bool escapeAmp = false,
                                bool byId = false) {
    TPosnarString title;
    ::PositionName(title, pos, upper, escapeAmp, byId);
    return FromPosnarString(title);
}
inline std::string JobCodeStr(std::uint8_t codeType, std::uint16_t pos, bool formatted = false,
                              bool byId = false) {
    TPosnarString code;
    ::JobCodeStr(code, codeType, pos, formatted, byId);
    return FromPosnarString(code);
}
inline void AddToPositionsData(std::string_view title, std::uint16_t id) {
    TPosnarString buffer;
    ToPosnarString(title, buffer);
    ::AddToPositionsData(buffer, id);
}
inline void DeleteFromPositionsData(std::string_view title) {
    TPosnarString buffer;
    ToPosnarString(title, buffer);
    ::DeleteFromPositionsData(buffer);
}
inline void SetPositionTitles(std::string_view industryName, std::string_view industryPrefix) {
    TPosnarString name, prefix;
    ToPosnarString(industryName, name);
    ToPosnarString(industryPrefix, prefix);
    ::SetPositionTitles(name, prefix);
}
inline bool PosInCountry(std::uint16_t pos, std::uint8_t country, bool byId = false) {
    return ::PosInCountry(pos, country, byId);
}
inline void SetAltFullFileDir(std::string_view folder) {
    TPosnarString buffer;
    ToPosnarString(folder, buffer);
    ::SetAltFullFileDir(buffer);
}
inline void AboutBox(std::string_view version, std::string_view editionText) {
    TPosnarString v, e;
    ToPosnarString(version, v);
    ToPosnarString(editionText, e);
    ::AboutBox(v, e);
}
inline void FreeSplashScreen() {
    ::FreeSplashScreen();
}
inline poslib::TDesOptions GetDesOptions() {
    poslib::TDesOptions options;
    ::GetDesOptions(&options);
    return options;
}
inline void SetDesOptions(const poslib::TDesOptions& options) {
    ::SetDesOptions(options);
}
// The description document of the position with id `id` as RTF text (at most 10000 bytes).
inline std::string ReadLongDescription(std::uint16_t id, const poslib::TDesOptions& options,
                                       bool shortDoc = false, bool levels = false) {
    std::vector<unsigned char> buffer(10001);
    ::ReadLongDescription(id, buffer.data(), options, shortDoc, levels);
    return std::string(reinterpret_cast<const char*>(buffer.data()));
}
inline std::string MovraDesFileName(std::uint16_t pos, bool byId = false) {
    TPosnarString name;
    ::MovraDesFileName(name, pos, byId);
    return FromPosnarString(name);
}
inline bool MovraDesModified(std::uint16_t pos, bool byId = false) {
    return ::MovraDesModified(pos, byId);
}
// `rec.id` becomes the id of the position the file name names, or 0.
inline void PosRecFromFileName(poslib::TPosDataRec& rec, std::string_view fileName) {
    TPosnarString name;
    ToPosnarString(fileName, name);
    ::PosRecFromFileName(&rec, name);
}
// At most `maxTitles` titles.
inline std::vector<std::string> RetrieveAltTitles(std::string_view title, int code,
                                                  int maxTitles = 100) {
    std::vector<std::string> out;
    if (maxTitles <= 0)
        return out;
    std::vector<std::array<unsigned char, 256>> buffers(static_cast<std::size_t>(maxTitles));
    TPosnarString t;
    ToPosnarString(title, t);
    int count = 0;
    ::RetrieveAltTitles(reinterpret_cast<TPosnarString*>(buffers.data()), maxTitles - 1, &count, t,
                        code);
    for (int i = 0; i < count; ++i)
        out.push_back(FromPosnarString(buffers[static_cast<std::size_t>(i)].data()));
    return out;
}

} // namespace movra::posnar
