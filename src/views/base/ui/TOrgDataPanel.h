#pragma once
// The "Data That Affect Salaries" panel: the labels of TOrgDataPanel (area, industry, codes,
// size, planning date, trend). A click on a label asks for the profile dialog with the focus
// on that label's field (tags 1 area, 2 industry code, 3 industry name, 4 size, 5 planning
// date, 6 trend).
//
// Its caption is a label over a plain frame rather than a group box: the style's group box
// frame is drawn from a scaled picture, the costliest part of painting the tab.

#include "views/base/TBaseView.h"

#include <QWidget>

class QLabel;

namespace movra::views::base::ui {

class TOrgDataPanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit TOrgDataPanelWidget(QWidget* parent = nullptr);
    void Show(const TOrgDataPanel& panel);
    // The label of a tag, for tests.
    QLabel* Label(int tag) const;

signals:
    void editRequested(int tag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* area_;
    QLabel* industry_;
    QLabel* codes_;
    QLabel* sizeCaption_;
    QLabel* size_;
    QLabel* planDate_;
    QLabel* trend_;
    QLabel* adjustment_;
};

} // namespace movra::views::base::ui
