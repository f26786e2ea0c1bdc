// The "Data That Affect Salaries" panel, offscreen: it draws its lines itself, so it is held
// against the same lines made of plain-text labels in a form layout (the pixels and the size
// hints must be the same, wrapped and bold texts and a disabled or coloured trend included),
// and a click on a value asks for that value's field.
#include "MovraWidgetTestSupport.h"
#include "views/base/ui/TOrgDataPanel.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace movra::views::base::ui {
namespace {

// The panel as labels: a caption over a plain frame holding a form of label pairs.
struct TLabelPanel {
    QWidget widget;
    // Qt's parent links own the labels: they go when widget goes, and these pointers are only for
    // reaching them.
    QLabel *area, *industry, *codes, *sizeCaption, *size, *planDate, *trend, *adjustment;

    TLabelPanel() {
        auto* outer = new QVBoxLayout(&widget);
        // The style's default margins would shift every pixel against the panel, so margins and
        // spacings are given as numbers here and in the form.
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(2);
        auto* caption = new QLabel(QStringLiteral("Data That Affect Salaries"), &widget);
        caption->setTextFormat(Qt::PlainText);
        outer->addWidget(caption);
        auto* frame = new QFrame(&widget);
        frame->setFrameShape(QFrame::StyledPanel);
        outer->addWidget(frame, 1);
        auto label = [frame] {
            auto* l = new QLabel(frame);
            l->setTextFormat(Qt::PlainText);
            return l;
        };
        // The size line's caption is a label of its own because Show changes its text with the
        // data; the other captions are fixed.
        area = label(), industry = label(), codes = label(), sizeCaption = new QLabel(frame);
        size = label(), planDate = label(), trend = label(), adjustment = label();
        // Wrapping makes the form's height depend on its width, which is what the heightForWidth
        // comparisons below exercise.
        industry->setWordWrap(true);
        auto* form = new QFormLayout(frame);
        form->setContentsMargins(6, 4, 6, 4);
        form->setVerticalSpacing(2);
        form->addRow(QStringLiteral("Area:"), area);
        form->addRow(QStringLiteral("Industry:"), industry);
        form->addRow(QStringLiteral("Codes:"), codes);
        form->addRow(sizeCaption, size);
        form->addRow(QStringLiteral("Planning Date:"), planDate);
        auto* trendRow = new QHBoxLayout;
        trendRow->addWidget(trend);
        trendRow->addSpacing(6);
        trendRow->addWidget(adjustment);
        // The stretch takes the spare width, so the adjustment stays 6 pixels behind the trend
        // instead of spreading out.
        trendRow->addStretch();
        form->addRow(QStringLiteral("Annualized Salary Trend:"), trendRow);
    }

    void Show(const TOrgDataPanel& p) {
        // Bold is set on or off each time, so a later Show undoes an earlier one; the font's other
        // traits stay.
        auto set = [](QLabel* l, const std::string& text, bool bold) {
            l->setText(QString::fromStdString(text));
            QFont f = l->font();
            f.setBold(bold);
            l->setFont(f);
        };
        set(area, p.area, false);
        set(industry, p.industry, p.industryBold);
        set(codes, p.codes, false);
        sizeCaption->setText(QString::fromStdString(p.sizeCaption));
        set(size, p.sizeValue, p.sizeValueBold);
        set(planDate, p.planningDate, false);
        for (QLabel* l : {trend, adjustment}) {
            l->setText(QString::fromStdString(l == trend ? p.trend : p.adjustment));
            l->setEnabled(p.trendEnabled);
            // Starting from the widget's palette, not the label's own, drops the colour of an
            // earlier Show. A disabled trend gets no colour, since setColor without a group would
            // also replace the grey of the disabled state.
            QPalette pal = widget.palette();
            if (p.trendEnabled && p.trendColor != TLabelColor::Normal)
                pal.setColor(QPalette::WindowText, p.trendColor == TLabelColor::Maroon
                                                       ? QColor(128, 0, 0)
                                                       : QColor(0, 0, 128));
            l->setPalette(pal);
        }
    }
};

// The widget must be shown and the pending events handled before rendering, or the layout may not
// have placed its children yet. The image takes the size the widget really has, as a layout's
// minimum can hold it above the one asked for.
QImage Picture(QWidget& w, QSize size) {
    w.resize(size);
    w.show();
    QApplication::processEvents();
    QImage image(w.size(), QImage::Format_ARGB32);
    w.render(&image);
    return image;
}

TOrgDataPanel Sample() {
    TOrgDataPanel p;
    p.area = "United States Average";
    p.industry = "General Medical and Surgical Hospitals, Specialty Hospitals and Clinics";
    p.codes = "Skarn: 8062  NAICS: 622110";
    p.sizeCaption = "Annual Sales:";
    p.sizeValue = "$250,000,000";
    p.planningDate = "07/01/2026";
    p.trend = "2.70%";
    p.adjustment = "(Adjustment: 8.32%)";
    return p;
}

TEST(OrgDataPanel, DrawsAndMeasuresItsLinesAsLabelsWould) {
    movra::test::DialogApp();
    struct TCase {
        const char* name;
        QSize size;
        // Applied to a fresh Sample, so no case inherits another's changes.
        void (*change)(TOrgDataPanel&);
        bool italic = false; // glyphs that reach out of their line: each value is clipped
    };
    const TCase cases[] = {
        {"wide, navy trend", {520, 190}, [](TOrgDataPanel&) {}},
        {"narrow: the industry wraps", {260, 230}, [](TOrgDataPanel&) {}},
        {"bold industry and size, maroon trend",
         {420, 200},
         [](TOrgDataPanel& p) {
             p.industryBold = p.sizeValueBold = true;
             p.trendColor = TLabelColor::Maroon;
         }},
        {"trend disabled", {420, 200}, [](TOrgDataPanel& p) { p.trendEnabled = false; }},
        {"plain trend, empty codes",
         {420, 200},
         [](TOrgDataPanel& p) {
             p.trendColor = TLabelColor::Normal;
             p.codes.clear();
         }},
        {"italic", {300, 230}, [](TOrgDataPanel&) {}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOrgDataPanel p = Sample();
        c.change(p);
        TOrgDataPanelWidget panel;
        TLabelPanel labels;
        // The font is set on both outer widgets and reaches their children by inheritance, so the
        // two sides measure with the same one.
        if (c.italic) {
            QFont f = panel.font();
            f.setItalic(true);
            f.setPointSize(14);
            panel.setFont(f);
            labels.widget.setFont(f);
        }
        // Shown twice, as a refresh does: a second Show of other texts must lay out again.
        TOrgDataPanel first = Sample();
        first.area = "Dayton, OH";
        panel.Show(first);
        labels.Show(first);
        // These pictures are thrown away; they force a full layout with "Dayton, OH", so that the
        // next Show meets measures already taken.
        Picture(panel, c.size);
        Picture(labels.widget, c.size);
        panel.Show(p);
        labels.Show(p);
        // The hints are compared before the next picture, so they must be right from Show alone,
        // without a new resize or paint.
        EXPECT_EQ(panel.sizeHint(), labels.widget.sizeHint());
        EXPECT_EQ(panel.minimumSizeHint(), labels.widget.minimumSizeHint());
        EXPECT_EQ(panel.hasHeightForWidth(), labels.widget.hasHeightForWidth());
        EXPECT_EQ(panel.heightForWidth(c.size.width()),
                  labels.widget.heightForWidth(c.size.width()));
        EXPECT_TRUE(Picture(panel, c.size) == Picture(labels.widget, c.size));
        // A label's geometry is relative to the frame, so the frame's position is added to get the
        // panel's coordinates. Tags are not row numbers: the industry stands in the second row but
        // has tag 3.
        EXPECT_EQ(panel.TextRect(3),
                  labels.industry->geometry().translated(labels.industry->parentWidget()->pos()));
        EXPECT_EQ(panel.Text(6).toStdString(), p.trend);
    }
}

// The lines keep their measures across the layouts' passes, but not across a change of font.
TEST(OrgDataPanel, ANewFontAfterTheFirstLayoutIsMeasuredAgain) {
    movra::test::DialogApp();
    const QSize size(300, 230);
    const TOrgDataPanel p = Sample();
    TOrgDataPanelWidget panel;
    TLabelPanel labels;
    panel.Show(p);
    labels.Show(p);
    // Besides comparing, this makes the panel lay out and measure with the old font, which the
    // larger one must then replace.
    EXPECT_TRUE(Picture(panel, size) == Picture(labels.widget, size));
    QFont f = panel.font();
    f.setPointSize(f.pointSize() + 5);
    panel.setFont(f);
    labels.widget.setFont(f);
    // Asked right after setFont, with no picture between, so old measures would show up here.
    EXPECT_EQ(panel.sizeHint(), labels.widget.sizeHint());
    EXPECT_EQ(panel.heightForWidth(size.width()), labels.widget.heightForWidth(size.width()));
    EXPECT_TRUE(Picture(panel, size) == Picture(labels.widget, size));
}

TEST(OrgDataPanel, AColourSetForATagOutlivesShow) {
    movra::test::DialogApp();
    TOrgDataPanelWidget panel;
    TLabelPanel labels;
    panel.Show(Sample());
    // The colour is set between two calls of Show, and the second must not reset it. The label
    // side gets its grey after Show, for the area label, which is tag 1.
    panel.SetTextColor(1, Qt::gray);
    panel.Show(Sample());
    labels.Show(Sample());
    QPalette grey = labels.area->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    labels.area->setPalette(grey);
    EXPECT_TRUE(Picture(panel, {420, 200}) == Picture(labels.widget, {420, 200}));
}

TEST(OrgDataPanel, AClickOnAValueAsksForItsField) {
    movra::test::DialogApp();
    TOrgDataPanelWidget panel;
    TOrgDataPanel p = Sample();
    panel.Show(p);
    // Laying out comes first: TextRect and childAt need the lines in their final places.
    Picture(panel, {420, 200});
    // The mouse events go straight to the child that lies over the values, since QTest sends them
    // to the widget it is given. Points from TextRect are in the panel's coordinates and are
    // mapped into that child.
    QWidget* face = panel.childAt(panel.TextRect(1).center());
    ASSERT_NE(face, nullptr);
    auto inFace = [&](QPoint at) { return face->mapFrom(&panel, at); };
    QSignalSpy spy(&panel, &TOrgDataPanelWidget::editRequested);
    for (int tag = 1; tag <= 6; ++tag) {
        SCOPED_TRACE(tag);
        spy.clear();
        QTest::mouseClick(face, Qt::LeftButton, {}, inFace(panel.TextRect(tag).center()));
        // The assertion stops the test before at(0) would reach into an empty list.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), tag);
    }
    // A click begun on a value belongs to it wherever it ends; one begun elsewhere to none.
    spy.clear();
    // Eight pixels from the left is just past the form's margin of 6, on the "Area:" caption and
    // so on no value.
    const QPoint caption = inFace(QPoint(8, panel.TextRect(1).center().y()));
    // Two gestures follow: from value 5 to the caption, then from the caption to value 5. Only the
    // first asks, so the count is one and the tag 5.
    QTest::mousePress(face, Qt::LeftButton, {}, inFace(panel.TextRect(5).center()));
    QTest::mouseRelease(face, Qt::LeftButton, {}, caption);
    QTest::mousePress(face, Qt::LeftButton, {}, caption);
    QTest::mouseRelease(face, Qt::LeftButton, {}, inFace(panel.TextRect(5).center()));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 5);
    // The hand shows over a value, not over a disabled trend, which still asks for its field.
    QTest::mouseMove(face, inFace(panel.TextRect(6).center()));
    EXPECT_EQ(face->cursor().shape(), Qt::PointingHandCursor);
    p.trendEnabled = false;
    panel.Show(p);
    // The pointer goes to another value first, so that it enters the disabled trend anew; a move
    // to where it already stands might bring no event and leave the old cursor.
    QTest::mouseMove(face, inFace(panel.TextRect(5).center()));
    QTest::mouseMove(face, inFace(panel.TextRect(6).center()));
    EXPECT_EQ(face->cursor().shape(), Qt::ArrowCursor);
    spy.clear();
    QTest::mouseClick(face, Qt::LeftButton, {}, inFace(panel.TextRect(6).center()));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 6);
}

} // namespace
} // namespace movra::views::base::ui
