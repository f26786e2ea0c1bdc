#pragma once
// The area dialogs: the input dialog (type the first letters of a name), the browse menu and
// browse grid (walk from countries to states, counties and areas, pick several), the radius
// dialog and its list, and the ZIP code search. They show what refdata/areas/AreaPicker.h
// decides and return data indexes of the area database, which they never change, except that
// the browse menu can create a user-defined average of the areas picked.

#include "platform/TMessages.h"
#include "refdata/areas/AreaPicker.h"
#include "refdata/areas/ZipData.h"

#include <QChar>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace movra::refdata::areas {
class TAreaDBase;
}

namespace movra::refdata::areas::ui {

// The maker's order page of the geographic sibling program.
inline constexpr const char* kSiblingOrderAddress =
    "https://www.tolvane.example/order/geographic-brevmark";
inline constexpr int kOrderByPhoneTopic = 4035;

struct TAreaDialogServices {
    // Where the boxes go; null: the process's sink.
    platform::TMessages* messages = nullptr;
    // The records of the ZIP file; nullopt when the search cannot run (the function has shown
    // why). Null: the dialogs offer no ZIP search.
    std::function<std::optional<std::vector<TZipCodeFileRec>>()> zipRecords;
    // The radius dialog's centre and miles for the run; null: the dialog starts empty at 25.
    TRadiusMemory* radius = nullptr;
    // The input dialog's upgrade band (shown while the sibling's area files are not in use):
    // its order link opens kSiblingOrderAddress here (null: the desktop's browser), and its
    // "To order by phone click here" shows help topic 4035 here (null: that link is hidden).
    std::function<void(const std::string& address)> openAddress;
    std::function<void(int topic)> showHelp;

    platform::TMessages& Messages() const;
};

// The input dialog for `kind`, its search text started with `key` when not null. OK: `idx`
// the chosen data index and `returnKind` its kind (an area after a ZIP search, whatever the
// browse chain ended on); `chosen`, when given, receives the areas picked through the browse
// menu. A chosen user-defined average whose areas are not all in the database any more can be
// edited first ("Edit User-Defined Averages" on a copy of it); the dialog ends with OK either
// way.
platform::TModalResult InputArea(QWidget* parent, TAreaDBase& db, TAreaKind kind, QChar key,
                                 int& idx, TAreaKind& returnKind, std::vector<TPickedArea>* chosen,
                                 const TAreaDialogServices& services);

// The "Browse Areas Menu" chain from the whole database (first call). mrOk with the result of
// the first OK anywhere in the chain; mrCancel; mrNone for Back.
platform::TModalResult ShowBrowseMenu(QWidget* parent, TAreaDBase& db, TAreaKind finalKind,
                                      int& idx, TAreaKind& returnKind,
                                      std::vector<TPickedArea>* chosen, bool editAve,
                                      const TAreaDialogServices& services);

// "List Cities Within a Radius of Another City": OK gives the centre's data index and the
// remembered miles.
platform::TModalResult AskRadius(QWidget* parent, TAreaDBase& db, int& centre, int& miles,
                                 const TAreaDialogServices& services);

// The ZIP code search; Cancel when it cannot run. OK: the area's data index.
platform::TModalResult SearchZipCode(QWidget* parent, TAreaDBase& db, int& idx,
                                     const TAreaDialogServices& services);

} // namespace movra::refdata::areas::ui

namespace movra::refdata::areas {
class TUserAves;
}

namespace movra::refdata::areas::ui {

// "Quintrel - Import Data Not Found": the lines of `fileName` an import did not recognize,
// to save as a file (through `chooseFile`, which gives the name chosen in a save dialog titled
// "Save Not Found Cities To CSV File"; null: the desktop's dialog) or copy to the clipboard.
void ShowImportNotFound(QWidget* parent, const std::vector<std::string>& lines,
                        const std::string& fileName, const TAreaDialogServices& services,
                        std::function<std::optional<std::string>(QWidget*)> chooseFile = {});

// The average-name dialog ("Create User-Defined Average", or its restore form): the typed name
// once CheckAverageName accepts it; nullopt on Cancel.
std::optional<std::string> AskAverageName(QWidget* parent, const TUserAves& aves, bool restoring,
                                          const TAreaDialogServices& services);

// "Edit User-Defined Averages". On OK with an average chosen whose areas all exist, `city`
// becomes that average's record under its full name; otherwise it stays. `lombaData`: the
// sibling's area files are in use (counties can be added).
platform::TModalResult EditUserAverages(QWidget* parent, TAreaDBase& db, TUserAves& aves,
                                        TCityDataRec& city, bool loadDeleted,
                                        const std::string& selectName, bool lombaData,
                                        const TAreaDialogServices& services);

} // namespace movra::refdata::areas::ui
