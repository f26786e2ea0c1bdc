#pragma once
// The Alternate Titles dialog: the titles of the other positions with a position's Pelt code
// that are available in the organization's country, and the position's Pelt, OES and NOC
// codes. OK and Cancel; a double-click on a title is OK. Texts are Windows-1252 bytes.

#include "poslib/TPosDatabase.h"

#include <QDialog>
#include <cstdint>
#include <string>

class QListWidget;

namespace movra::poslib::ui {

inline constexpr const char* kNoAlternateTitles = "(no alternate titles for this position)";

class TAltTitlesDialog : public QDialog {
    Q_OBJECT
public:
    // The position with id `id`, title `title` and Pelt code `code`; positions whose title
    // equals `title` are left out of the list. `db` must outlive the dialog.
    TAltTitlesDialog(const TPosDatabase& db, const std::string& title, std::uint16_t id,
                     std::int32_t code, QWidget* parent = nullptr);

    // The index of the selected alternate title; 0 when none is selected (or the list only
    // says that there are none).
    std::uint16_t SelectedIndex() const;

private:
    QListWidget* list_ = nullptr;
};

// Shows the dialog modally and returns its modal result (platform::mrOk or mrCancel). With OK
// and a title selected, `title` receives that title cut to `maxLen` characters and `id` its
// position's id; otherwise both stay.
int ShowAltTitles(const TPosDatabase& db, std::string& title, int maxLen, std::uint16_t& id,
                  std::int32_t code, QWidget* parent = nullptr);

} // namespace movra::poslib::ui
