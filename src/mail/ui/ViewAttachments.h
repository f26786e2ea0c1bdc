#pragma once
// A view's File > E-Mail and Export to PDF: the view's attachments rendered into a private
// folder behind the progress window, the e-mail / export dialog over them, and the folder
// removed when the dialog has closed.

#include "mail/ui/ShowEmailDialog.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace movra::platform {
class TMessages;
}

namespace movra::mail::ui {

// Makes one attachment in `folder` and gives its path; an empty path (or an empty function)
// marks a file the view cannot make: its box is disabled. A failure raises; its text is shown
// and the other attachments are still offered.
using TAttachmentRenderer = std::function<std::string(const std::string& folder)>;

// `render[i]` makes the file of check box i of `kind`; a box past the end of `render` has no
// file. False when nothing could be made or nothing was sent; the boxes have said why.
bool SendViewAttachments(const TEmailDialogKind& kind, bool exportOnly,
                         const std::vector<TAttachmentRenderer>& render, QWidget* parent,
                         platform::TMessages& messages);

// The methodology document beside the program, as the last box of a view's dialog offers it;
// empty when the release has none.
std::string MethodologyAttachment(const std::string& folder);

} // namespace movra::mail::ui
