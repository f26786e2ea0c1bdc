#include "views/base/ui/TOrgDataPanel.h"

#include "views/base/ui/ViewQt.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace movra::views::base::ui {

namespace {

QLabel* Clickable(int tag, QWidget* parent, QObject* filter) {
    auto* l = new QLabel(parent);
    l->setProperty("orgTag", tag);
    l->setCursor(Qt::PointingHandCursor);
    l->setTextFormat(Qt::PlainText);
    l->installEventFilter(filter);
    return l;
}

// A palette rather than a style sheet: style sheets re-polish the label at every change.
void SetColor(QLabel* l, TLabelColor c, bool enabled) {
    QPalette p = l->parentWidget()->palette();
    if (enabled && c != TLabelColor::Normal)
        p.setColor(QPalette::WindowText,
                   c == TLabelColor::Maroon ? QColor(128, 0, 0) : QColor(0, 0, 128));
    l->setPalette(p);
}

} // namespace

TOrgDataPanelWidget::TOrgDataPanelWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orgDataPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Data That Affect Salaries"), this);
    caption->setObjectName(QStringLiteral("orgDataCaption"));
    caption->setTextFormat(Qt::PlainText);
    outer->addWidget(caption);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(frame, 1);
    area_ = Clickable(1, frame, this);
    industry_ = Clickable(3, frame, this);
    industry_->setWordWrap(true);
    codes_ = Clickable(2, frame, this);
    sizeCaption_ = new QLabel(frame);
    size_ = Clickable(4, frame, this);
    planDate_ = Clickable(5, frame, this);
    trend_ = Clickable(6, frame, this);
    adjustment_ = Clickable(6, frame, this);
    auto* form = new QFormLayout(frame);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(2);
    form->addRow(QStringLiteral("Area:"), area_);
    form->addRow(QStringLiteral("Industry:"), industry_);
    form->addRow(QStringLiteral("Codes:"), codes_);
    form->addRow(sizeCaption_, size_);
    form->addRow(QStringLiteral("Planning Date:"), planDate_);
    auto* trendRow = new QHBoxLayout;
    trendRow->addWidget(trend_);
    trendRow->addSpacing(6);
    trendRow->addWidget(adjustment_);
    trendRow->addStretch();
    form->addRow(QStringLiteral("Annualized Salary Trend:"), trendRow);
}

void TOrgDataPanelWidget::Show(const TOrgDataPanel& p) {
    area_->setText(Q(p.area));
    industry_->setText(Q(p.industry));
    QFont f = industry_->font();
    f.setBold(p.industryBold);
    industry_->setFont(f);
    codes_->setText(Q(p.codes));
    sizeCaption_->setText(Q(p.sizeCaption));
    size_->setText(Q(p.sizeValue));
    f = size_->font();
    f.setBold(p.sizeValueBold);
    size_->setFont(f);
    planDate_->setText(Q(p.planningDate));
    trend_->setText(Q(p.trend));
    adjustment_->setText(Q(p.adjustment));
    for (QLabel* l : {trend_, adjustment_}) {
        l->setEnabled(p.trendEnabled);
        SetColor(l, p.trendColor, p.trendEnabled);
    }
}

QLabel* TOrgDataPanelWidget::Label(int tag) const {
    switch (tag) {
    case 1:
        return area_;
    case 2:
        return codes_;
    case 3:
        return industry_;
    case 4:
        return size_;
    case 5:
        return planDate_;
    case 6:
        return trend_;
    default:
        return nullptr;
    }
}

bool TOrgDataPanelWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        if (const QVariant tag = watched->property("orgTag"); tag.isValid()) {
            emit editRequested(tag.toInt());
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

} // namespace movra::views::base::ui
