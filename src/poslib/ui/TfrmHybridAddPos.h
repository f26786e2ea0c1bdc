#pragma once
// "Add/Edit a Position in a Hybrid": one component of a hybrid job in the library's editor, its
// position chosen with the position finder (a second "Enter New Job" over the first) and its
// weight as a percentage. Positions based on organization size do not mix with those based on
// years of experience, and a hybrid job cannot be a component.

#include "poslib/TPosDatabase.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace movra::poslib::ui {

inline constexpr const char* kCannotMixHybrid =
    "You cannot mix jobs based on organization size with jobs based on years of experience in "
    "hybrids.";
inline constexpr const char* kHybridsNotNested = "Hybrid jobs cannot be nested.";
// F1 in the dialog.
inline constexpr int kHybridComponentHelpTopic = 6266;

// Opens the position finder (its "Hybrid Jobs" button hidden) with `firstKey` typed first (0:
// none) over the positions of the country; the chosen position, nullopt when cancelled.
using THybridFinder = std::function<std::optional<TPosDataRec>(char16_t firstKey)>;

class TfrmHybridAddPos : public QDialog {
    Q_OBJECT
public:
    // `xAxis`: the hybrid's x-axis when the dialog opens (0: it has no component yet);
    // `title` the component's title shown; `weight` its weight (a fraction, 0: none shown).
    TfrmHybridAddPos(TPosDatabase& db, THybridFinder finder, int xAxis, const std::string& title,
                     double weight, QWidget* parent = nullptr);

    // The chosen position (an empty title when none was chosen) and the weight (a fraction).
    const TPosDataRec& Pos() const { return pos_; }
    double Weight() const;

    QLineEdit& PositionField() const { return *position_; }
    QLineEdit& WeightingField() const { return *weighting_; }
    QPushButton& OkButton() const { return *ok_; }
    QPushButton& BrowseButton() const { return *browse_; }

    // Opens the finder as a key in the position field does (also for tests).
    void Browse(char16_t firstKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPosDatabase& db_;
    THybridFinder finder_;
    int xAxis_;
    TPosDataRec pos_{};
    QLineEdit* position_ = nullptr;
    QLineEdit* weighting_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The component dialog as the editor opens it: returns the modal result (1 OK, 2 Cancel); on
// OK `pos` is the chosen position (an empty title when none was chosen) and `weight` the
// field's weight.
int EditHybridComponent(TPosDatabase& db, const THybridFinder& finder, TPosDataRec& pos,
                        double& weight, int xAxis, const std::string& title, QWidget* parent);

} // namespace movra::poslib::ui
