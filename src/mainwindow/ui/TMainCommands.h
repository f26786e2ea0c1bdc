#pragma once
// The commands of the main menu's File, Edit, View, Options, Internet and Help menus, carried
// out over the services the window is given (TMainServices) and the view in the window. A
// command of an optional subsystem the window was not given answers with the not-available
// notice. The Description and Library menus have command classes of their own.

#include "mainwindow/ui/TMainServices.h"
#include "platform/TMessages.h"

#include <QString>
#include <string>

namespace movra::mainwindow::ui {

class TLibraryCommands;
class TMainDesktop;
class TMainForm;
class TMainMenus;

// The notice after a copy to the clipboard.
inline constexpr const char* kPasteNotice =
    "Now use the Edit-Paste feature in a spreadsheet or text editor.";

// The exchange rate line: "1 US Dollar = 1,234.5000 Euro".
QString ExchangeRateText(double rate, const std::string& currency);

// The suite's automatic check for updates is switched off (its "DisableUpdates" value).
bool AutomaticUpdateCheckDisabled();

class TMainCommands {
public:
    TMainCommands(TMainForm& form, const TMainServices& services, TMainMenus& menus,
                  const TMainDesktop& desktop, TLibraryCommands& library)
        : form_(form), services_(services), menus_(menus), desktop_(desktop), library_(library) {}

    // File
    void Print();
    void ExportPdf();
    void EMail();
    void LoadOrgData();
    void SaveOrgData();
    void UpdateFolder();
    void Exit();

    // Edit
    // The organization data dialog; OK rebuilds the view once the dialog has closed.
    platform::TModalResult ChangeOrgData();
    void OrgData();
    void UserAverage();
    void CopyForSpreadsheets();
    void CopyForTextFiles();

    // View
    void Surveys();
    void Populations();
    void Reliability();
    void ExchangeRate();
    void OrgDataAndGraph();
    void ExperienceSize();
    void HybridDetail();
    void Methodology();

    // Options
    void MeanMedian();
    // The check mark of "&Mean or Median Salaries" from the choice in force.
    void ShowMeanMedianState();
    void PayPeriod();
    void SetFilter(int position);

    // Internet
    void VisitWebSite();
    void CheckForUpdates();
    void AutomaticCheck();
    void ProxySetup();

    // Help
    void HelpCurrent();
    void HelpContents();
    void HowToOrder();
    void RequestNewJob();
    void RestoreAverages();
    void Crosswalk();
    void Tutorial();
    void TechSupport();
    void Glossary();
    void InstallationInfo();
    void About();
    void AboutTolvane();

private:
    void UpdateScreen() const; // the view's update hook, when it has one
    void CopySalaryTable(QChar separator);

    TMainForm& form_;
    const TMainServices& services_;
    TMainMenus& menus_;
    const TMainDesktop& desktop_;
    TLibraryCommands& library_;
};

} // namespace movra::mainwindow::ui
