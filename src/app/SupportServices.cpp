/*
 * Opens the support dialogs over the window given to SetForm and lends its help pages to the
 * e-mail dialogs through a shared hook. One instance at a time: a second would replace the hook,
 * and either destructor clears it.
 */
#include "SupportServices.h"

#include "mail/ui/ShowEmailDialog.h"
#include "mail/ui/TInstallInfoForm.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TTrelliqLibrary.h"

#include <QString>
#include <filesystem>

namespace movra::app {

TSupportServices::TSupportServices(platform::TMessages& messages) : messages_(messages) {
    mail::ui::EmailSeams().showHelp = [this](int topic) { help_.Help(topic); };
}

TSupportServices::~TSupportServices() {
    // The hook captures this object, so it must not stay behind.
    mail::ui::EmailSeams().showHelp = nullptr;
}

void TSupportServices::ProxySetup() {
    mainwindow::ui::NotAvailableYet(QStringLiteral("Proxy server setup"));
}

void TSupportServices::RequestNewJob() {
    mail::ui::RequestNewJob(form_, messages_);
}

void TSupportServices::InstallationInfo() {
    mainwindow::ui::TTrelliqLibrary suite;
    std::string folder, version;
    if (auto found = suite.Locate(mainwindow::ui::TrelliqLocationFileList(), false)) {
        folder = found->folder;
        std::error_code ec;
        // The name is appended directly, so the folder must end in a separator. With the error
        // code, a failed check counts as not found instead of throwing.
        if (std::filesystem::exists(folder + "TolvaneUpdate", ec))
            version = "installed in " + folder;
    }
    mail::ui::TInstallInfoForm form(mail::ui::CurrentInstallInputs(folder, version), messages_,
                                    form_);
    form.exec();
}

} // namespace movra::app
