#pragma once
// The one entry point through which every view e-mails or exports its rendered reports, and
// the main window sends "Request A New Job" and the installation information.
//
// A view renders its PDF files (with the progress window, TBarWaitForm.h), then calls
//
//     mail::ui::ShowEmailDialog({profilePdf, "", descriptionPdf, "", methodology},
//                               mail::ui::kEmailIndivProfile, exportOnly, true, this);
//
// File i belongs to check box i of the dialog kind; an empty name (or a file that does not
// exist) marks a file that was not made: its box is unchecked and disabled. After the dialog
// closes, every file given is deleted except the program's fixed documents (names holding
// "abouttolvane", "method" or "disclaimer"), so the view need not clean up after itself.
//
// Mail goes through the user's SMTP accounts (info.ema) or, when the user has none and
// prefers it, the desktop mail program (xdg-email). Export mode saves each previewed file
// where the user chooses.

#include "mail/TSmtpSender.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace movra::platform {
class TMessages;
}

namespace movra::mail::ui {

class TfrmBaseEmail;

// Which dialog: its caption, its attachment check boxes and their first choices (remembered
// for the run under `id`).
struct TEmailDialogKind {
    const char* id;
    const char* caption;
    std::vector<const char*> boxes;
    std::vector<bool> initial;
};

inline const TEmailDialogKind kEmailIndivProfile{"IndivProfile",
                                                 "E-Mail Individual Profile",
                                                 {"Salaries By Experience/Size",
                                                  "Profile - No Graph", "Position Description",
                                                  "Modified Position Description", "Methodology"},
                                                 {true, false, false, false, false}};
inline const TEmailDialogKind kEmailSalsByLevel{
    "SalsByLevel",
    "E-Mail Salaries By Level",
    {"Salaries By Level", "Position Description", "Modified Position Description", "Methodology"},
    {true, false, false, false}};
inline const TEmailDialogKind kEmailBenchmarkList{"BenchmarkList",
                                                  "E-Mail Benchmark List",
                                                  {"Benchmark List Report", "Methodology"},
                                                  {true, false}};
inline const TEmailDialogKind kEmailAreaList{"AreaList",
                                             "E-Mail Geographic List",
                                             {"Geographic List Report", "Position Description",
                                              "Modified Position Description", "Methodology"},
                                             {true, false, false, false}};
inline const TEmailDialogKind kEmailHybridPositions{
    "HybridPositions", "E-Mail Hybrid Position List", {"Hybrid Position List"}, {true}};
inline const TEmailDialogKind kEmailRequestNewJob{"RequestNewJob", "Request A New Job", {}, {}};
inline const TEmailDialogKind kEmailInstallationInfo{"InstallationInfo",
                                                     "E-Mail Brevmark Installation Information",
                                                     {"Installation Information and Log Files"},
                                                     {true}};

// What the dialogs ask of the desktop; each states its default. Tests replace them.
struct TEmailSeams {
    // Runs the dialog modally; its result. Empty: QDialog::exec.
    std::function<int(TfrmBaseEmail&)> exec;
    // The file to export to, proposed `name` (caption with "/" made "-", ".pdf" added);
    // nullopt when cancelled. Empty: the save dialog "Save PDF File As", which asks before
    // replacing a file.
    std::function<std::optional<QString>(const QString& name)> chooseExportFile;
    // Shows the folder of an exported file. Empty: the desktop's file browser on the folder.
    std::function<void(const QString& file)> showFileLocation;
    // The password box ("E-mail Authentication"): `prompt` and the user name shown; nullopt
    // when cancelled. Empty: the box.
    std::function<std::optional<std::string>(const std::string& prompt, const std::string& user)>
        askPassword;
    // The account dialog ("E-mail Account Information") over `accounts`, starting on `index`
    // (-1: a new account); the index chosen, nullopt when cancelled. Empty: the dialog.
    std::function<std::optional<int>(std::vector<TEmailAccount>& accounts, int index)> editAccounts;
    // The zip file of the installation information; nullopt when cancelled. Empty: the save
    // dialog "Save Info Files in a Zip File".
    std::function<std::optional<QString>()> chooseZipFile;
    // The help topic. Empty: nothing.
    std::function<void(int topic)> showHelp;
    // Runs the desktop mail program with an argument list (xdg-email and its arguments);
    // false when it could not be started or failed. Empty: xdg-email from PATH, waited for.
    std::function<bool(const std::vector<std::string>& argv)> runMailProgram;
    // The account file and its fallback copy. Empty: AccountFilePath() and the program
    // folder's "info.ema".
    std::string accountFile;
    std::string fallbackAccountFile;
    // Certificates and timeouts of the SMTP connection.
    TSmtpOptions smtp;
    // The keyring of SMTP passwords is used. Tests switch it off.
    bool useKeyring = true;
};

// The seams every dialog uses; the program leaves them empty, tests install their own.
TEmailSeams& EmailSeams();
class TEmailSeamsScope {
public:
    explicit TEmailSeamsScope(TEmailSeams seams) : previous_(EmailSeams()) {
        EmailSeams() = std::move(seams);
    }
    ~TEmailSeamsScope() { EmailSeams() = previous_; }
    TEmailSeamsScope(const TEmailSeamsScope&) = delete;
    TEmailSeamsScope& operator=(const TEmailSeamsScope&) = delete;

private:
    TEmailSeams previous_;
};

// The e-mail dialog of `kind` for `files` (or, with exportOnly, the export dialog "Export to
// PDF"); names are taken in the program folder unless absoluteNames. True when the mail was
// sent; false when the user closed the dialog, declined the set-up, or no transport could be
// made (the box saying so has been shown). The files are cleaned up in every case (above).
bool ShowEmailDialog(const std::vector<std::string>& files, const TEmailDialogKind& kind,
                     bool exportOnly, bool absoluteNames, QWidget* parent,
                     platform::TMessages& messages);

// Help > "Request A New Job": the message to the maker's data manager.
bool RequestNewJob(QWidget* parent, platform::TMessages& messages);

// The text of the message box that offers the SMTP set-up when the user has no account.
extern const char* const kNoExtendedClientQuestion;

} // namespace movra::mail::ui
