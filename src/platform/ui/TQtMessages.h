#pragma once
// The modal boxes of the programs, shown with QMessageBox.

#include "platform/TMessages.h"

#include <QString>

namespace movra::platform::ui {

class TQtMessages : public TMessages {
public:
    // Shows the box over the active window: the kind's icon and standard caption (an empty
    // caption), one button per bit in standard order, relabelled by buttonCaptions in that
    // order, the default button of DefaultAnswer, Escape on Cancel (else No, else OK). Closing
    // the box without a button gives mrCancel.
    TModalResult Show(const TMessageRequest& request) override;
    void Beep() override;
};

// The standard caption of a kind ("Warning", "Error", "Information", "Confirm"; a custom box
// takes the application's name).
QString StandardCaption(TMsgDlgType kind);

} // namespace movra::platform::ui
