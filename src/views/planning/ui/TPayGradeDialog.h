#pragma once
// "Select Pay Grade" (TfrmSalPlanPayGrade2): the pay grade tables with their grades, on two
// pages. "Select" picks a table and a grade for an employee and creates, deletes and imports
// tables; "Edit" changes the current table's grades and title. The rules are those of
// TPayGrades; the dialog shows them and asks its questions through the run's message sink.

#include "platform/TMessages.h"
#include "views/planning/TPayGrades.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace movra::views::planning::ui {

// The grade grid: 99 rows (grades) and the columns "Grade", "Minimum", "Midpoint", "Maximum"
// of the tables' current table; the three values are editable while the table is edited.
class TGradeGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TGradeGridModel(TPayGrades& grades, QObject* parent = nullptr)
        : QAbstractTableModel(parent), grades_(grades) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void Refresh();
    bool modified = false;

private:
    TPayGrades& grades_;
};

struct TPayGradeDialogSeams {
    // The title of a new table (caption, prompt); nullopt for Cancel. Empty: an input box.
    std::function<std::optional<QString>(const QString& caption, const QString& prompt)> askText;
    // The file to import; nullopt for Cancel. Empty: the open dialog.
    std::function<std::optional<QString>()> chooseImportFile;
    // A table was stored: the organization profile is modified. Optional.
    std::function<void()> stored;
    // The tables changed (a table imported, stored or deleted): the program saves them at once,
    // so that a change is not lost when no profile is saved before the program ends. Optional.
    std::function<void()> tablesChanged;
};

struct TGradeChoice {
    int grade = 0;
    std::int32_t midpoint = 0;
};

class TPayGradeDialog : public QDialog {
    Q_OBJECT
public:
    TPayGradeDialog(TPayGrades& grades, platform::TMessages& messages,
                    TPayGradeDialogSeams seams = {}, QWidget* parent = nullptr);

    // The "Select" page on the grade of `gradeText` (1..99); the grade chosen with OK.
    std::optional<TGradeChoice> Choose(const std::string& gradeText);
    // Shows the dialog on the grade of `gradeText` without running it (pictures, tests).
    void Start(const std::string& gradeText);
    std::optional<TGradeChoice> Result() const;

    // The buttons' commands.
    void NewTable();
    void DeleteTable();
    void ImportTable();
    void EnterEdit();
    // Leaves the "Edit" page; false when it stays (Cancel, or a title refused).
    bool LeaveEdit(bool abort);
    void InsertGradeRow();
    void DeleteGradeRow();

    QTabWidget* Pages() const { return pages_; }
    QComboBox* Tables() const { return tables_; }
    QTableView* SelectGrid() const { return selectGrid_; }
    QTableView* EditGrid() const { return editGrid_; }
    QLineEdit* TitleBox() const { return title_; }
    int CurrentGrade() const;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FillComboBox();
    void SelectGrade(int g);
    void PageChanged(int index);
    void SizeColumns(QTableView* grid);

    TPayGrades& grades_;
    platform::TMessages& messages_;
    TPayGradeDialogSeams seams_;
    TGradeGridModel* model_;
    QTabWidget* pages_;
    QComboBox* tables_;
    QTableView* selectGrid_;
    QTableView* editGrid_;
    QLineEdit* title_;
    bool titleEdited_ = false;
    bool switching_ = false;
    bool accepted_ = false;
};

} // namespace movra::views::planning::ui
