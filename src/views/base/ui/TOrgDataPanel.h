#pragma once
// The "Data That Affect Salaries" panel: the lines of TOrgDataPanel (area, industry, codes,
// size, planning date, trend). A click on a value asks for the profile dialog with the focus
// on that value's field (tags 1 area, 2 industry code, 3 industry name, 4 size, 5 planning
// date, 6 trend and its adjustment), a disabled trend too, though it shows no hand.
//
// Its caption is drawn over a plain frame rather than a group box: the style's group box
// frame is drawn from a scaled picture, the costliest part of painting the tab. The lines
// are drawn by the panel itself, not by a label widget each: the tab is built at every
// switch, and a dozen labels cost more to make, lay out, paint and destroy than the rest of
// the panel. A form layout still places them, so they sit where labels would.

#include "views/base/TBaseView.h"

#include <QColor>
#include <QWidget>
#include <array>

class QFrame;
class QFormLayout;

namespace movra::views::base::ui {

class TPanelText;

class TOrgDataPanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit TOrgDataPanelWidget(QWidget* parent = nullptr);
    ~TOrgDataPanelWidget() override;
    void Show(const TOrgDataPanel& panel);

    // The value shown for a tag (6: the trend), for tests; empty for an unknown tag.
    QString Text(int tag) const;
    // Where the value of a tag is drawn, in the panel's coordinates (empty for an unknown tag).
    QRect TextRect(int tag) const;
    // The value of a tag drawn in `color` from now on (an invalid colour: the panel's own);
    // tag 6 colours the trend and its adjustment. Show leaves it, except the trend's, which
    // Show sets from the view-model.
    void SetTextColor(int tag, const QColor& color);

signals:
    void editRequested(int tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The texts in the frame, in the order they are drawn.
    enum Part { Area, Industry, Codes, SizeCaption, Size, PlanDate, Trend, Adjustment, Captions };
    TPanelText* PartOfTag(int tag) const;
    // The clickable part at `pos` (the frame's coordinates), or null.
    TPanelText* ClickableAt(const QPoint& pos) const;
    void Relayout();

    TPanelText* caption_;
    QFrame* frame_;
    QFormLayout* form_;
    bool handCursor_ = false;
    std::array<TPanelText*, Captions> parts_{};
    std::array<TPanelText*, 5> rowCaptions_{};
    int pressedTag_ = 0;
};

} // namespace movra::views::base::ui
