#pragma once
// The "Enter New Job" dialog: shows a TEnterNewJob and hands the user's actions back to it.
// The list is a QTableView over a model that asks TEnterNewJob for each cell it paints, so a
// list of 13,000 positions holds no item per row. The description preview is built when the
// selection has rested for a second; the alternate-title drop-down lies over the current row.
//
// "Hybrid Jobs" opens the library's hybrid-job editor (TEnterNewJobOptions::editHybrids). The
// semantic search and Edit Description answer that they are not available in this version
// (Edit Description tells first that hybrid descriptions cannot be edited).

#include "poslib/TEnterNewJob.h"
#include "poslib/ui/TPosFilterDialog.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QFont>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QTextEdit;

namespace movra::poslib::ui {

// The list's cells, styles and headers, read from the model on demand.
class TNewJobTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TNewJobTableModel(TEnterNewJob& job, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // After the rows or columns were rebuilt.
    void Reset();
    // After the current row moved from `from` to `to`: their colours change.
    void RowStylesChanged(int from, int to);
    const std::vector<TNewJobColumn>& Columns() const { return columns_; }

private:
    TEnterNewJob& job_;
    std::vector<TNewJobColumn> columns_;
    QFont bold_;
};

struct TEnterNewJobOptions {
    // Hidden when the library was loaded quietly or the hybrid editor opened the dialog.
    bool showHybridJobs = true;
    // For the filter dialog; its `shared` also receives the list panel height on closing.
    TFilterDialogEnv filterEnv;
    std::chrono::milliseconds previewDelay = kPreviewDelay;
    // Opens the hybrid-job editor and returns the hybrid it showed last (empty: none). Empty:
    // the button answers that hybrid jobs are not available.
    std::function<std::string()> editHybrids;
};

class TEnterNewJobDialog : public QDialog {
    Q_OBJECT
public:
    // `job` must outlive the dialog.
    TEnterNewJobDialog(TEnterNewJob& job, TEnterNewJobOptions options, QWidget* parent = nullptr);

    // Closing runs TEnterNewJob::Close and keeps the list panel's height.
    void done(int result) override;

    QLineEdit& SearchField() const { return *search_; }
    QTableView& List() const { return *list_; }
    TNewJobTableModel& Model() const { return *model_; }
    QCheckBox& UseFilterBox() const { return *useFilter_; }
    QCheckBox& SemanticBox() const { return *semantic_; }
    QCheckBox& ShowModifiedBox() const { return *showModified_; }
    QLabel& CountLabel() const { return *count_; }
    QPushButton& OkButton() const { return *ok_; }
    QPushButton& FilterButton() const { return *filterButton_; }
    QPushButton& SemanticButton() const { return *semanticButton_; }
    QPushButton& HybridButton() const { return *hybridButton_; }
    QPushButton& EditDescriptionButton() const { return *editButton_; }
    QGroupBox& PreviewGroup() const { return *previewGroup_; }
    QTextEdit& Preview() const { return *preview_; }
    QComboBox& AltTitlesBox() const { return *altTitles_; }
    QTimer& PreviewTimer() { return previewTimer_; }
    // Ctrl+Shift+F11.
    void CopyToClipboard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Brings every widget to the model's state after an action.
    void Sync();
    void Rebuilt();
    void ShowPreview();
    void PlaceAltTitles();
    void FocusSearch(bool selectText);
    void EditFilter();

    TEnterNewJob& job_;
    TEnterNewJobOptions options_;
    TNewJobTableModel* model_ = nullptr;
    QLineEdit* search_ = nullptr;
    QCheckBox* useFilter_ = nullptr;
    QCheckBox* semantic_ = nullptr;
    QPushButton* filterButton_ = nullptr;
    QPushButton* semanticButton_ = nullptr;
    QPushButton* hybridButton_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* ok_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QGroupBox* listGroup_ = nullptr;
    QTableView* list_ = nullptr;
    QGroupBox* previewGroup_ = nullptr;
    QTextEdit* preview_ = nullptr;
    QCheckBox* showModified_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QComboBox* altTitles_ = nullptr;
    QTimer previewTimer_;
    int shownRow_ = -1;
    int shownTop_ = -1;
    bool syncing_ = false;
};

} // namespace movra::poslib::ui
