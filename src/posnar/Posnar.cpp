// libPosnar.so: creates the shared position block when the library is loaded, installs the
// error handler for its own dialogs, and exports the record functions by name, and those
// through which the host installs its message sink and cursor. The block is unmapped and the
// handler removed when the library is unloaded.

#include "posnar/Posnar.h"

#include "base/TAppHandler.h"
#include "base/TProgram.h"
#include "platform/TMessages.h"
#include "platform/TScreenCursor.h"
#include "platform/TSharedBlock.h"
#include "poslib/TAltTitles.h"
#include "poslib/TDescriptionBuilder.h"
#include "poslib/TPosSearch.h"
#include "posnar/PosnarLibrary.h"

#if defined(POSNAR_WITH_GUI)
#include "platform/ui/TQtMessages.h"
#include "poslib/ui/TQtPosScreens.h"
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace movra::posnar {

using poslib::TDesFolderListing;
using poslib::TIndustryRelevance;
using poslib::TPosDatabase;
using poslib::TPosFilterSettings;

namespace {

// The handler and the database are owned by the load and unload functions alone (plain
// pointers, no static destructor): a library opened with dlopen runs its static destructors
// before its unload function, which would otherwise free them twice.
base::TAppHandler* gLibraryHandler = nullptr;
// The handler found installed when the library was loaded. When it is null the library installs
// its own; otherwise the host's handler stays in charge and the library's is created but not
// installed.
base::TAppHandler* gPreviousHandler = nullptr;
// Set by LibraryLoaded and null again after LibraryUnloaded. The accessors below dereference it
// unchecked, so exports may only run between the two.
TPosDatabase* gDatabase = nullptr;
// The organization's industry and state, and the industry files once read.
TIndustryRelevance gRelevance;
// One object for the whole process: PosFilterSettings refreshes it and hands out a reference, so
// changes made by one caller are seen by the next.
TPosFilterSettings gFilter;
TDesFolderListing gDesListing;
// The sinks of the library's copy of the message interface (see PosnarLibrary.h); not owned.
platform::TMessages* gHostMessages = nullptr;
// Stays null until UseQtMessages finds it unset and points it at the Qt sink.
platform::TMessages* gOwnMessages = nullptr;

// Recomputes the choice from both pointers, the host's sink first, so it does not matter whether
// the host's sink or the Qt one arrives first.
void InstallLibraryMessages() {
    platform::SetMessages(gHostMessages != nullptr ? gHostMessages : gOwnMessages);
}

// Returns only what a host had set, never the library's own sink. A caller can therefore pass the
// result back later to restore the earlier state, with nullptr meaning the library's own.
platform::TMessages* SetHostMessages(platform::TMessages* sink) {
    platform::TMessages* previous = std::exchange(gHostMessages, sink);
    InstallLibraryMessages();
    return previous;
}

// Runs during loading, before the host can call any export, so the exports may rely on gDatabase
// being there.
__attribute__((constructor)) void LibraryLoaded() {
    gLibraryHandler = new base::TAppHandler(base::kApplicationTitle, platform::Messages());
    gPreviousHandler = base::InstalledAppHandler();
    if (!gPreviousHandler)
        base::InstallAppHandler(gLibraryHandler);
    try {
        gDatabase = new TPosDatabase(platform::Messages());
        // The lambda captures nothing and reads the globals when it is called, so it uses the
        // industry and data folder in force then, not those at load time.
        gDatabase->PosInAreaAndSic = [](const poslib::TPosDataRec& rec, bool byDefault) {
            return gRelevance.PosInAreaAndSic(rec, byDefault, gDatabase->DataFolder());
        };
    } catch (const std::exception& e) {
        // The programs cannot run without the block: the library does not load.
        const bool mapping = std::strncmp(e.what(), "Cannot map", 10) == 0;
        // The exception's text picks the message: its first ten characters are compared, exactly
        // the length of "Cannot map". Rewording that text where it is thrown would change the box
        // shown here.
        platform::Messages().Error(mapping ? "Could not map file"
                                           : "Could not create file-mapping object");
        // Ends the whole process, host included, because a load function has no return value
        // through which to report failure.
        std::exit(EXIT_FAILURE);
    }
}

__attribute__((destructor)) void LibraryUnloaded() {
    delete gDatabase;
    gDatabase = nullptr;
    // Only takes the handler out if it is still the installed one; a handler that someone else
    // installed since is left in place. This must come before the delete below, or the installed
    // pointer would dangle.
    if (base::InstalledAppHandler() == gLibraryHandler)
        base::InstallAppHandler(gPreviousHandler);
    delete gLibraryHandler;
    gLibraryHandler = nullptr;
}

// The windows are bound once a Qt application exists (the library loads before it does).
TPosDatabase& WithScreens() {
#if defined(POSNAR_WITH_GUI)
    // Tried at each call, because there may be no screens yet. Without them the database is
    // returned as it is, and a later call binds them.
    if (poslib::TPosScreens* screens = poslib::ui::QtPosScreens()) {
        gDatabase->SetScreens(screens);
        UseQtMessages();
    }
#endif
    return *gDatabase;
}

std::string Text(const unsigned char* s) {
    return posnar::FromPosnarString(s);
}
// Folder buffers carry the path's own bytes (file names are byte strings here), so any path
// of up to 255 bytes passes unchanged.
std::string Folder(const unsigned char* s) {
    return Text(s);
}

TIndustryRelevance& IndustryRelevance() {
    return gRelevance;
}

} // namespace

// The plain access, which binds no windows; exports that may show some go through WithScreens
// instead.
TPosDatabase& PosDatabase() {
    return *gDatabase;
}

TPosFilterSettings& PosFilterSettings() {
    // Read again from the shared block at each call, so the caller gets the block's present
    // setting rather than the one of an earlier call.
    LoadUseIndustry(gFilter, gDatabase->Shared());
    return gFilter;
}

TDesFolderListing& DesFolderListing() {
    return gDesListing;
}

void UseQtMessages() {
#if defined(POSNAR_WITH_GUI)
    // A local static, so the Qt sink is built at the first call and not while the library loads.
    static platform::ui::TQtMessages qtMessages;
    // WithScreens comes here again and again; only the first call installs anything. A host's sink
    // keeps its precedence even then.
    if (gOwnMessages == nullptr) {
        gOwnMessages = &qtMessages;
        InstallLibraryMessages();
    }
#endif
}

} // namespace movra::posnar

using movra::poslib::TPosDataRec;
using movra::posnar::IndustryRelevance;
using movra::posnar::PosDatabase;
using movra::posnar::ToPosnarString;

POSNAR_EXPORT movra::platform::TMessages* SetPosnarMessages(movra::platform::TMessages* Sink) {
    return movra::posnar::SetHostMessages(Sink);
}

POSNAR_EXPORT movra::platform::TScreenCursor*
SetPosnarScreenCursor(movra::platform::TScreenCursor* Cursor) {
    return movra::platform::SetScreenCursor(Cursor);
}

POSNAR_EXPORT void LoadMovraData(bool Quiet, const unsigned char* AltFolder,
                                 const unsigned char* EditionText) {
    // The description folder and options are set up with the first load of the block.
    if (PosDatabase().Shared().loaded == 0)
        movra::poslib::InitDescriptionFolder(movra::posnar::WithScreens());
    // Goes through WithScreens because a load that is not quiet shows the splash screen.
    movra::posnar::WithScreens().LoadMovraData(Quiet, movra::posnar::Folder(AltFolder),
                                               movra::posnar::Text(EditionText));
}

// The address of the block itself, not a copy: what the host writes through it changes the shared
// data.
POSNAR_EXPORT void* GetPosDataPointer() {
    return &PosDatabase().Shared();
}

POSNAR_EXPORT void PosRecFromPosId(TPosDataRec* Rec, std::uint16_t Id) {
    *Rec = PosDatabase().PosRecFromPosId(Id);
}

POSNAR_EXPORT void SetCurrentPos(std::uint16_t Id) {
    PosDatabase().SetCurrentPos(Id);
}

POSNAR_EXPORT void GetCurrentPos(TPosDataRec* Rec) {
    *Rec = PosDatabase().GetCurrentPos();
}

POSNAR_EXPORT void PositionName(unsigned char* Title, std::uint16_t Pos, bool Upper, bool EscapeAmp,
                                bool ById) {
    // A title over 255 bytes is cut without notice: one of 300 bytes arrives with length byte 255
    // and its first 255 bytes.
    ToPosnarString(PosDatabase().PositionName(Pos, Upper, EscapeAmp, ById), Title);
}

POSNAR_EXPORT void JobCodeStr(unsigned char* Code, std::uint8_t CodeType, std::uint16_t Pos,
                              bool Formatted, bool ById) {
    ToPosnarString(PosDatabase().JobCodeStr(CodeType, Pos, Formatted, ById), Code);
}

POSNAR_EXPORT void AddToPositionsData(const unsigned char* Title, std::uint16_t Id) {
    movra::posnar::WithScreens().AddToPositionsData(movra::posnar::Text(Title), Id);
}

POSNAR_EXPORT void DeleteFromPositionsData(const unsigned char* Title) {
    PosDatabase().DeleteFromPositionsData(movra::posnar::Text(Title));
}

POSNAR_EXPORT void SetPositionTitles(const unsigned char* IndustryName,
                                     const unsigned char* IndustryPrefix) {
    PosDatabase().SetPositionTitles(movra::posnar::Text(IndustryName),
                                    movra::posnar::Text(IndustryPrefix));
}

POSNAR_EXPORT bool PosInCountry(std::uint16_t Pos, std::uint8_t Country, bool ById) {
    return PosDatabase().PosInCountry(Pos, Country, ById);
}

POSNAR_EXPORT void SetAltFullFileDir(const unsigned char* Folder) {
    PosDatabase().SetAltFullFileDir(movra::posnar::Folder(Folder));
}

POSNAR_EXPORT void AboutBox(const unsigned char* Version, const unsigned char* EditionText) {
    movra::posnar::WithScreens().AboutBox(movra::posnar::Text(Version),
                                          movra::posnar::Text(EditionText));
}

POSNAR_EXPORT void FreeSplashScreen() {
    movra::posnar::WithScreens().FreeSplashScreen();
}

// Pos is bound to a reference and may be written even when the result is false, so it must not be
// null and its value alone does not tell a hit.
POSNAR_EXPORT bool FindPosition(const unsigned char* Title, std::uint16_t* Pos, bool Exact,
                                bool ReturnId) {
    return movra::poslib::FindPosition(PosDatabase().Shared(), movra::posnar::Text(Title), *Pos,
                                       Exact, ReturnId);
}

POSNAR_EXPORT bool FindPositionSoundsSimilar(const unsigned char* Title, std::uint16_t* Pos,
                                             bool ReturnId) {
    return movra::poslib::FindPositionSoundsSimilar(PosDatabase().Shared(),
                                                    movra::posnar::Text(Title), *Pos, ReturnId);
}

// Uses the same relevance object and data folder as the callback set in LibraryLoaded, so host and
// database apply the same test.
POSNAR_EXPORT bool PosInAreaAndSic(TPosDataRec Rec, bool Default) {
    return IndustryRelevance().PosInAreaAndSic(Rec, Default, PosDatabase().DataFolder());
}

POSNAR_EXPORT void SetOrgSicAndState(const unsigned char* IndustryCode,
                                     const unsigned char* State) {
    movra::poslib::SetOrgSicAndState(IndustryRelevance(), movra::posnar::PosFilterSettings(),
                                     movra::posnar::Text(IndustryCode), movra::posnar::Text(State));
}

POSNAR_EXPORT void GetDesOptions(movra::poslib::TDesOptions* Options) {
    *Options = PosDatabase().Shared().desOptions;
}

// Replaces the whole set in the shared block. To change one option, fetch the set with
// GetDesOptions, alter it and pass it back.
POSNAR_EXPORT void SetDesOptions(movra::poslib::TDesOptions Options) {
    PosDatabase().Shared().desOptions = Options;
}

// High is the last usable index, not a count: with High 99, Titles needs room for 100 strings.
POSNAR_EXPORT void RetrieveAltTitles(TPosnarString* Titles, int High, int* Count,
                                     const unsigned char* Title, int Code) {
    const auto titles =
        movra::poslib::RetrieveAltTitles(PosDatabase(), High, movra::posnar::Text(Title), Code);
    *Count = 0;
    // The loop has no limit of its own; it relies on the search having kept to High.
    for (const auto& title : titles)
        ToPosnarString(title, Titles[(*Count)++]);
}

POSNAR_EXPORT void ReadLongDescription(std::uint16_t Id, unsigned char* Rtf,
                                       movra::poslib::TDesOptions Options, bool Short,
                                       bool Levels) {
    // Cleared before the build, so the buffer holds an empty text if the build throws, and a
    // shorter text is followed by zeros.
    std::memset(Rtf, 0, movra::poslib::kLongDescriptionBuffer);
    const std::string rtf =
        movra::poslib::ReadLongDescription(PosDatabase(), Id, Options, Short, Levels);
    // Copies at most 10000 of the 10001 bytes, so the last one stays zero. The C++ wrapper reads
    // the buffer as a zero-terminated string and depends on that.
    std::memcpy(Rtf, rtf.data(), std::min(rtf.size(), movra::poslib::kLongDescriptionMax));
}

POSNAR_EXPORT void MovraDesFileName(unsigned char* FileName, std::uint16_t Pos, bool ById) {
    ToPosnarString(movra::poslib::MovraDesFileName(PosDatabase(), movra::posnar::DesFolderListing(),
                                                   Pos, ById),
                   FileName);
}

// Works with the same folder listing object as MovraDesFileName, which lives as long as the
// library.
POSNAR_EXPORT bool MovraDesModified(std::uint16_t Pos, bool ById) {
    return movra::poslib::MovraDesModified(PosDatabase(), movra::posnar::DesFolderListing(), Pos,
                                           ById);
}

// Rec is handed on by reference and updated in place, unlike in PosRecFromPosId, which overwrites
// the whole record.
POSNAR_EXPORT void PosRecFromFileName(TPosDataRec* Rec, const unsigned char* FileName) {
    movra::poslib::PosRecFromFileName(PosDatabase(), *Rec, movra::posnar::Folder(FileName));
}
