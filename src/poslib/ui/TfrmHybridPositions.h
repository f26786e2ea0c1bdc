#pragma once
// "Edit Hybrid Jobs": the position library's editor of the hybrid jobs, opened from the "Enter
// New Job" dialog. It works on the library's own list (poslib/THybridList.h); the caller loads
// the list before and saves it after (EditHybridJobs).

#include "poslib/THybridList.h"
#include "poslib/ui/TfrmHybridAddPos.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace movra::poslib::ui {

inline constexpr int kHybridEditorHelpTopic = 6265;
inline constexpr const char* kHybridNameExists =
    "This hybrid name already exists.  Please try a different name.";
inline constexpr const char* kPositionNameExists =
    "This position name already exists.  Please try a different name.";
inline constexpr const char* kDeleteHybridQuestion =
    "Are you sure you want to delete the selected hybrid job?";
inline constexpr const char* kWeightingNot100 = "Total weighting does not add up to 100%.";

struct THybridEditorSeams {
    // The finder of the component dialog. Required.
    THybridFinder finder;
    // The input box for a new name: the text, nullopt when cancelled. Empty: a Qt input box.
    std::function<std::optional<std::string>(const std::string& caption, const std::string& prompt)>
        inputBox;
    // Shows a help topic. Empty: the program's help.
    std::function<void(int topic)> help;
};

class TfrmHybridPositions : public QDialog {
    Q_OBJECT
public:
    // `list` (loaded) and `db` must outlive the dialog.
    TfrmHybridPositions(THybridList& list, TPosDatabase& db, THybridEditorSeams seams,
                        QWidget* parent = nullptr);

    // The name the name list shows (Windows-1252); empty when none.
    std::string SelectedName() const;

    QComboBox& NameList() const { return *names_; }
    QTreeWidget& Components() const { return *components_; }
    QLabel& WeightLabel() const { return *weightLabel_; }

    void New();
    void Delete();
    void Add();
    void Modify();
    void Remove();
    void DefaultWeights();

    // Closing asks when the selected hybrid's weights do not add up to 100 %.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectName(const std::string& name);
    void FillComponents(int selectRow);
    void UpdateButtons();

    THybridList& list_;
    TPosDatabase& db_;
    THybridEditorSeams seams_;
    QComboBox* names_ = nullptr;
    QTreeWidget* components_ = nullptr;
    QLabel* weightLabel_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* modifyButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
};

// The editor as the "Hybrid Jobs" button opens it: the list read from `file`, the dialog
// shown, the list saved. Returns the name the name list showed when it closed (empty: none),
// or nullopt when the file could not be read (its error is shown and the file left alone).
// Raises the write error of the save.
std::optional<std::string> EditHybridJobs(TPosDatabase& db, const std::filesystem::path& file,
                                          THybridEditorSeams seams, QWidget* parent);

} // namespace movra::poslib::ui
