#include "views/base/ui/TOrgDataPanel.h"

#include "views/base/ui/ViewQt.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace movra::views::base::ui {

// One line of text the panel draws, as a layout item: it asks for the room a plain-text label
// of the same font would ask for, so that the layouts place it where such a label would sit,
// and it is drawn in that room as the label would draw itself.
class TPanelText : public QLayoutItem {
public:
    TPanelText(const QWidget& owner, int tag, bool wrap) : owner_(owner), tag_(tag), wrap_(wrap) {}

    int Tag() const { return tag_; }
    const QString& Text() const { return text_; }
    bool Enabled() const { return enabled_; }
    // True when what the layouts ask of it changed.
    bool SetText(const QString& text) {
        if (text == text_)
            return false;
        text_ = text;
        Invalidate();
        return true;
    }
    bool SetBold(bool bold) {
        if (bold == bold_)
            return false;
        bold_ = bold;
        Invalidate();
        return true;
    }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    void SetColor(const QColor& color) { color_ = color; }

    void Paint(QPainter& painter) const {
        if (text_.isEmpty())
            return;
        const bool enabled = enabled_ && owner_.isEnabled();
        QPalette palette = owner_.palette();
        if (color_.isValid())
            palette.setColor(QPalette::WindowText, color_);
        if (!enabled)
            palette.setCurrentColorGroup(QPalette::Disabled);
        // Held inside its room, as a label's own clip holds it: a glyph may reach past its
        // advance.
        painter.save();
        painter.setClipRect(rect_);
        painter.setFont(Font());
        owner_.style()->drawItemText(&painter, rect_, Alignment() | Qt::TextForceLeftToRight,
                                     palette, enabled, text_, QPalette::WindowText);
        painter.restore();
    }

    // QLayoutItem: a label's hints (preferred size policy, no margin, no indent).
    QSize sizeHint() const override {
        Hints();
        return hint_.expandedTo(minimum_);
    }
    QSize minimumSize() const override {
        Hints();
        return minimum_;
    }
    QSize maximumSize() const override {
        return {alignment() & Qt::AlignHorizontal_Mask ? QLAYOUTSIZE_MAX : QWIDGETSIZE_MAX,
                alignment() & Qt::AlignVertical_Mask ? QLAYOUTSIZE_MAX : QWIDGETSIZE_MAX};
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return wrap_; }
    int heightForWidth(int width) const override {
        Hints();
        if (width != hfwWidth_) {
            hfwWidth_ = width;
            hfwHeight_ = SizeForWidth(width).height();
        }
        return hfwHeight_;
    }
    QSizePolicy::ControlTypes controlTypes() const override { return QSizePolicy::Label; }
    void setGeometry(const QRect& r) override { rect_ = r; }
    QRect geometry() const override { return rect_; }
    bool isEmpty() const override { return false; }
    // The layouts invalidate their items at every change of any of them; the measures stay
    // while the text and the font they were taken with do (Hints checks the font), as a
    // label keeps its own.
    void invalidate() override {}

private:
    int Alignment() const {
        return Qt::AlignLeft | Qt::AlignVCenter | (wrap_ ? int(Qt::TextWordWrap) : 0);
    }
    QFont Font() const {
        QFont f = owner_.font();
        if (bold_)
            f.setBold(true);
        return f;
    }
    // The size of the text laid out in `width` pixels (-1: a wrapped text finds its own
    // width, a single line any), as a label measures it.
    QSize SizeForWidth(int width) const {
        const QFontMetrics fm(Font());
        const int flags = Alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
        const bool tryWidth = width < 0 && wrap_;
        if (tryWidth)
            width = std::min(fm.averageCharWidth() * 80, QWIDGETSIZE_MAX);
        else if (width < 0)
            width = 2000;
        QRect br = fm.boundingRect(0, 0, width, 2000, flags, text_);
        if (tryWidth && br.height() < 4 * fm.lineSpacing() && br.width() > width / 2)
            br = fm.boundingRect(0, 0, width / 2, 2000, flags, text_);
        if (tryWidth && br.height() < 2 * fm.lineSpacing() && br.width() > width / 4)
            br = fm.boundingRect(0, 0, width / 4, 2000, flags, text_);
        return br.size();
    }
    void Hints() const {
        const QFont font = Font();
        if (hintsValid_ && font == hintFont_)
            return;
        hintsValid_ = true;
        hintFont_ = font;
        hfwWidth_ = -1;
        hint_ = SizeForWidth(-1);
        if (!wrap_) {
            minimum_ = hint_;
            return;
        }
        // Wrapped: one line's height at most, the widest word's width.
        minimum_ = {SizeForWidth(0).width(), SizeForWidth(QWIDGETSIZE_MAX).height()};
        if (hint_.height() < minimum_.height())
            minimum_.setHeight(hint_.height());
    }
    void Invalidate() {
        hintsValid_ = false;
        hfwWidth_ = -1;
    }

    const QWidget& owner_;
    const int tag_;
    const bool wrap_;
    QString text_;
    bool bold_ = false;
    bool enabled_ = true;
    QColor color_;
    QRect rect_;
    mutable bool hintsValid_ = false;
    mutable QFont hintFont_; // the font hint_, minimum_ and the height for width were taken in
    mutable QSize hint_, minimum_;
    mutable int hfwWidth_ = -1, hfwHeight_ = 0;
};

namespace {

// The frame around the lines; it draws them over its own face.
class TTextFrame : public QFrame {
public:
    TTextFrame(QWidget* parent, std::function<void(QPainter&)> paintTexts)
        : QFrame(parent), paintTexts_(std::move(paintTexts)) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        paintTexts_(painter);
    }

private:
    std::function<void(QPainter&)> paintTexts_;
};

} // namespace

TOrgDataPanelWidget::TOrgDataPanelWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orgDataPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    caption_ = new TPanelText(*this, 0, false);
    caption_->SetText(QStringLiteral("Data That Affect Salaries"));
    outer->addItem(caption_);
    frame_ = new TTextFrame(this, [this](QPainter& p) {
        for (const TPanelText* t : rowCaptions_)
            t->Paint(p);
        for (const TPanelText* t : parts_)
            t->Paint(p);
    });
    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setMouseTracking(true);
    frame_->installEventFilter(this);
    outer->addWidget(frame_, 1);

    const QWidget& face = *frame_;
    const int tags[Captions] = {1, 3, 2, 0, 4, 5, 6, 6};
    for (int i = 0; i < Captions; ++i)
        parts_[std::size_t(i)] = new TPanelText(face, tags[i], i == Industry);
    const char* captions[] = {
        "Area:", "Industry:", "Codes:", "Planning Date:", "Annualized Salary Trend:"};
    for (std::size_t i = 0; i < rowCaptions_.size(); ++i) {
        rowCaptions_[i] = new TPanelText(face, 0, false);
        rowCaptions_[i]->SetText(QString::fromLatin1(captions[i]));
    }
    form_ = new QFormLayout(frame_);
    form_->setContentsMargins(6, 4, 6, 4);
    form_->setVerticalSpacing(2);
    auto row = [this](int r, TPanelText* caption, TPanelText* value) {
        form_->setItem(r, QFormLayout::LabelRole, caption);
        form_->setItem(r, QFormLayout::FieldRole, value);
    };
    row(0, rowCaptions_[0], parts_[Area]);
    row(1, rowCaptions_[1], parts_[Industry]);
    row(2, rowCaptions_[2], parts_[Codes]);
    row(3, parts_[SizeCaption], parts_[Size]);
    row(4, rowCaptions_[3], parts_[PlanDate]);
    auto* trendRow = new QHBoxLayout;
    trendRow->addItem(parts_[Trend]);
    trendRow->addSpacing(6);
    trendRow->addItem(parts_[Adjustment]);
    trendRow->addStretch();
    form_->setItem(5, QFormLayout::LabelRole, rowCaptions_[4]);
    form_->setLayout(5, QFormLayout::FieldRole, trendRow);
}

TOrgDataPanelWidget::~TOrgDataPanelWidget() = default;

void TOrgDataPanelWidget::Show(const TOrgDataPanel& p) {
    bool changed = false;
    changed |= parts_[Area]->SetText(Q(p.area));
    changed |= parts_[Industry]->SetText(Q(p.industry));
    changed |= parts_[Industry]->SetBold(p.industryBold);
    changed |= parts_[Codes]->SetText(Q(p.codes));
    changed |= parts_[SizeCaption]->SetText(Q(p.sizeCaption));
    changed |= parts_[Size]->SetText(Q(p.sizeValue));
    changed |= parts_[Size]->SetBold(p.sizeValueBold);
    changed |= parts_[PlanDate]->SetText(Q(p.planningDate));
    changed |= parts_[Trend]->SetText(Q(p.trend));
    changed |= parts_[Adjustment]->SetText(Q(p.adjustment));
    QColor trendColor;
    if (p.trendEnabled && p.trendColor != TLabelColor::Normal)
        trendColor = p.trendColor == TLabelColor::Maroon ? QColor(128, 0, 0) : QColor(0, 0, 128);
    for (Part part : {Trend, Adjustment}) {
        parts_[part]->SetEnabled(p.trendEnabled);
        parts_[part]->SetColor(trendColor);
    }
    if (changed)
        Relayout();
    frame_->update();
}

void TOrgDataPanelWidget::Relayout() {
    form_->invalidate();
}

TPanelText* TOrgDataPanelWidget::PartOfTag(int tag) const {
    switch (tag) {
    case 1:
        return parts_[Area];
    case 2:
        return parts_[Codes];
    case 3:
        return parts_[Industry];
    case 4:
        return parts_[Size];
    case 5:
        return parts_[PlanDate];
    case 6:
        return parts_[Trend];
    default:
        return nullptr;
    }
}

QString TOrgDataPanelWidget::Text(int tag) const {
    const TPanelText* t = PartOfTag(tag);
    return t ? t->Text() : QString();
}

QRect TOrgDataPanelWidget::TextRect(int tag) const {
    const TPanelText* t = PartOfTag(tag);
    return t ? t->geometry().translated(frame_->pos()) : QRect();
}

void TOrgDataPanelWidget::SetTextColor(int tag, const QColor& color) {
    for (TPanelText* t : parts_)
        if (t->Tag() == tag && tag != 0)
            t->SetColor(color);
    frame_->update();
}

TPanelText* TOrgDataPanelWidget::ClickableAt(const QPoint& pos) const {
    for (TPanelText* t : parts_)
        if (t->Tag() != 0 && t->geometry().contains(pos))
            return t;
    return nullptr;
}

void TOrgDataPanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    caption_->Paint(painter);
}

bool TOrgDataPanelWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != frame_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        // A disabled value shows no hand, as a disabled label's cursor does not show.
        const TPanelText* t = ClickableAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool hand = t && t->Enabled();
        if (hand != handCursor_) {
            handCursor_ = hand;
            if (hand)
                frame_->setCursor(Qt::PointingHandCursor);
            else
                frame_->unsetCursor();
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        const TPanelText* t = ClickableAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        pressedTag_ = t ? t->Tag() : 0;
        break;
    }
    case QEvent::MouseButtonRelease:
        // A click belongs to the value it began on, as a label's would.
        if (const int tag = std::exchange(pressedTag_, 0); tag != 0) {
            emit editRequested(tag);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace movra::views::base::ui
