/*
 * Renders a view's attachments into a new temporary folder, runs the e-mail or export dialog over
 * them and then removes the folder. The dialog gets one path per box, empty where nothing was
 * made, and is not opened when all are empty. A renderer that throws loses only its own file.
 */
#include "mail/ui/ViewAttachments.h"

#include "base/MyExceptions.h"
#include "base/TProgram.h"
#include "mail/ui/TBarWaitForm.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"

#include <QWidget>
#include <cstdlib>
#include <filesystem>

namespace movra::mail::ui {

bool SendViewAttachments(const TEmailDialogKind& kind, bool exportOnly,
                         const std::vector<TAttachmentRenderer>& render, QWidget* parent,
                         platform::TMessages& messages) {
    std::string folder;
    try {
        folder = platform::TempFolder() + "mail-XXXXXX";
        // mkdtemp() writes the real name over the X's, so folder must be a writable string and is
        // valid as a path only afterwards.
        if (!::mkdtemp(folder.data()))
            throw base::EMyException("Unable to create a folder for the e-mail attachments.");
    } catch (const std::exception& e) {
        messages.Error(e.what());
        return false;
    }
    std::vector<std::string> files(kind.boxes.size());
    bool any = false;
    {
        // Destroyed at the end of this block, before the dialog opens.
        TProgressScope progress(exportOnly ? QStringLiteral("Generating Exports")
                                           : QStringLiteral("Creating E-Mail Attachments"),
                                parent ? parent->window() : nullptr);
        for (std::size_t i = 0; i < files.size() && i < render.size(); ++i) {
            if (!render[i])
                continue;
            try {
                files[i] = render[i](folder);
                any = any || !files[i].empty();
            } catch (const std::exception& e) {
                messages.Error(e.what());
            }
            // With three boxes this reports 33, 66 and 100.
            SetProgress(static_cast<int>((i + 1) * 100 / files.size()), true);
        }
    }
    bool sent = false;
    if (any)
        sent = ShowEmailDialog(files, kind, exportOnly, true, parent, messages);
    std::error_code ec;
    // A failed removal is ignored and does not change the result.
    std::filesystem::remove_all(folder, ec);
    return sent;
}

// Fits the renderer type but ignores the folder, so the document is not removed with it.
std::string MethodologyAttachment(const std::string&) {
    const std::string methodology = base::ProgramFilePath("ZuMethodUS.pdf");
    std::error_code ec;
    return std::filesystem::exists(methodology, ec) ? methodology : std::string();
}

} // namespace movra::mail::ui
