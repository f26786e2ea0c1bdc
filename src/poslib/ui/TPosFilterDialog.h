#pragma once
// The "Set Filter Options" dialog of the position list: edits the filter settings of
// TPosFilter.h. OK stores every shown setting, Cancel stores nothing. Enter moves to the next
// control (on a button it presses the button).
//
// In executive-only mode the executive setting shows as set, in levels-only mode the levels
// setting shows 0; neither is stored in its mode, so a later normal dialog shows the value as
// it was. Neither setting has a visible control.
//
// The industry line shows the filter's industry code as an SIC code and its description from
// the industry data file (United States); the industry's survey codes are taken into the
// settings when it is shown. An unknown code shows the error box
// "The SIC code <code> does not exist." (with the hint on the "Browse" button).
//
// The "&Browse" button of the Pelt code opens "Pelt Code Help" over the data folder's outline
// files; its pattern goes into the edit and turns the criterion on.

#include "poslib/TPosFilter.h"

#include <QDialog>
#include <filesystem>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QGroupBox;
class QRadioButton;
class QPushButton;

namespace movra::poslib::ui {

// What the dialog needs beyond the settings.
struct TFilterDialogEnv {
    // UseIndustry is mirrored into its industryFilter byte on OK; nullptr: not mirrored.
    TPosSharedData* shared = nullptr;
    // The industry data files are read from here.
    std::filesystem::path dataFolder;
};

class TPosFilterDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the Pelt and SOC patterns of `settings` with "?" (they stay filled after Cancel)
    // and shows the settings. `settings` must outlive the dialog.
    TPosFilterDialog(TPosFilterSettings& settings, bool execOnlyMode, bool levelsOnlyMode,
                     TFilterDialogEnv env, QWidget* parent = nullptr);

    // OK: stores the shown settings, then closes.
    void accept() override;

    // The values of the settings that have no control.
    bool ShownExecOnly() const { return shownExecOnly_; }
    int ShownLevelsKind() const { return shownLevelsKind_; }
    // The description kind selected in the radio group (-1: none).
    int ShownDescriptionKind() const { return descriptionKind_; }

    // The error text for an industry code that the industry file does not hold; `scheme` is
    // "NTEE", "NAICS", "SIC", "SEC" or "NACE".
    static std::string UnknownCodeText(const std::string& scheme, const std::string& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowIndustry();
    void SetDescriptionKind(int kind);

    TPosFilterSettings& settings_;
    bool execOnlyMode_;
    bool levelsOnlyMode_;
    TFilterDialogEnv env_;
    bool shownExecOnly_;
    int shownLevelsKind_;
    int descriptionKind_;

    QCheckBox* titleCheck_ = nullptr;
    QLineEdit* titleEdit_ = nullptr;
    QCheckBox* peltCheck_ = nullptr;
    QLineEdit* peltEdit_ = nullptr;
    QCheckBox* groupCheck_ = nullptr;
    QListWidget* groupList_ = nullptr;
    QCheckBox* socCheck_ = nullptr;
    QLineEdit* socEdit_ = nullptr;
    QCheckBox* industryCheck_ = nullptr;
    QLineEdit* industryCode_ = nullptr;
    QLineEdit* industryDescription_ = nullptr;
    QGroupBox* descriptionGroup_ = nullptr;
    QRadioButton* descriptionButtons_[3] = {};
    QCheckBox* tolvaneCheck_ = nullptr;
    QLineEdit* tolvaneEdit_ = nullptr;
};

// Opens the dialog modally; true when the user pressed OK.
bool EditPositionFilter(TPosFilterSettings& settings, bool execOnlyMode, bool levelsOnlyMode,
                        const TFilterDialogEnv& env, QWidget* parent = nullptr);

} // namespace movra::poslib::ui
