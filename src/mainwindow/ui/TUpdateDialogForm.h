#pragma once
// The box shown when data files and program belong to different quarterly releases.

#include <QDialog>

namespace movra::mainwindow::ui {

class TUpdateDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TUpdateDialogForm(QWidget* parent = nullptr);
};

} // namespace movra::mainwindow::ui
