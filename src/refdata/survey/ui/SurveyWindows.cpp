/*
 * Builds three windows from texts handed in ready made: a grid of captions and values with links
 * and a Print button, a rich text viewer, and a list with a clickable address column. Where a
 * window reaches out to open an address, show help or print, it uses the matching function of
 * TSurveyWindowSeams if one is set and a default otherwise. The reliability form checks its seams
 * at the moment of the click, while the list gets its address function when it is made.
 */
#include "refdata/survey/ui/SurveyWindows.h"

#include "base/TProgram.h"
#include "platform/ui/TBrowser.h"
#include "rtf/ui/TRtfDocument.h"
#include "views/base/ui/TBaseListViewForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace movra::refdata::survey::ui {
namespace {

QString U(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The href is a dummy: QLabel emits linkActivated on a click, and the caller connects that to the
// real action. The text is escaped because it goes into markup, where a "<" or "&" in it would
// otherwise be read as HTML.
QLabel* Link(const QString& text, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

TReliabilityForm::TReliabilityForm(const TReliabilityWindowText& text, TSurveyWindowSeams seams,
                                   QWidget* parent)
    : QDialog(parent), seams_(std::move(seams)) {
    setObjectName(QStringLiteral("reliabilityForm"));
    setWindowTitle(QStringLiteral("Reliability Statistics"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(U(text.title), this);
    title->setObjectName(QStringLiteral("title"));
    QFont bold = font;
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& r : text.rows) {
        auto* caption = new QLabel(U(r.caption), this);
        auto* value = new QLabel(U(r.value), this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(value, row, 1);
        values_.emplace_back(U(r.caption), value);
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("Population & SE Source:"), this), row, 0,
                    Qt::AlignRight | Qt::AlignTop);
    // The link and the notice exclude each other: one branch runs, and the accessor of the other
    // label stays null.
    if (text.usLink) {
        usLink_ = Link(QStringLiteral("U.S. Bureau of Labor Statistics: survey sources"), this);
        connect(usLink_, &QLabel::linkActivated, this, [this] {
            const QString address = QString::fromLatin1(kUsSourcesAddress);
            if (seams_.openAddress)
                seams_.openAddress(address);
            else
                platform::ui::OpenInBrowser(address);
        });
        grid->addWidget(usLink_, row, 1);
    } else {
        notice_ = new QLabel(U(text.sourceNotice), this);
        notice_->setWordWrap(true);
        notice_->setMinimumWidth(380);
        grid->addWidget(notice_, row, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    auto* methodology = Link(QStringLiteral("See Methodology"), this);
    methodology->setObjectName(QStringLiteral("methodology"));
    connect(methodology, &QLabel::linkActivated, this, [this] {
        if (seams_.showHelp)
            seams_.showHelp(6000);
        else
            base::ShowHelpTopic(6000);
    });
    bottom->addWidget(methodology);
    bottom->addStretch();
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("printButton"));
    connect(print, &QPushButton::clicked, this, &TReliabilityForm::Print);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter closes the window unless the focus is on Print; push buttons in a QDialog are
    // autoDefault and take Enter while focused.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(print);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // Ties the window to the layout's size hint, so the user cannot resize it and its height
    // follows the number of rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Captions are compared exactly, case and colon included; of equal captions the first row wins.
QLabel* TReliabilityForm::Value(const QString& caption) const {
    for (const auto& [c, label] : values_)
        if (c == caption)
            return label;
    return nullptr;
}

void TReliabilityForm::Print() {
    if (seams_.print)
        return seams_.print(*this);
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // grab() renders the widget itself instead of copying the screen, so a window lying over it
    // does not show in the print.
    const QPixmap image = grab();
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = image.size();
    // Fits the image to the page without distortion: 400 x 300 on a page of 4800 x 6600 becomes
    // 4800 x 3600, placed at the top left.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
}

TSurveyPopulationForm::TSurveyPopulationForm(const std::string& rtf, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("surveyPopulationForm"));
    setWindowTitle(QStringLiteral("Survey Population"));
    auto* layout = new QVBoxLayout(this);
    text_ = new QTextBrowser(this);
    text_->setReadOnly(true);
    QString error;
    // Text that cannot be loaded still gives a window, with the loader's message in place of the
    // content.
    if (!rtf::ui::LoadRtfInto(rtf, *text_->document(), &error))
        text_->setPlainText(error);
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Sized before the move, since the position is worked out from width() and height(): in a free
    // area of 1920 x 1040 at 0, 0 the window lands at x 650, y 206.
    resize(620, 420);
    // Centred across, its top a third of the way down the free height.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(free.left() + (free.width() - width()) / 2,
             free.top() + (free.height() - height()) / 3);
    }
}

views::base::ui::TBaseListViewForm* MakeAvailableSurveysForm(const TAvailableSurveys& surveys,
                                                             const TSurveyWindowSeams& seams,
                                                             QWidget* parent) {
    auto* form = new views::base::ui::TBaseListViewForm(parent);
    form->setObjectName(QStringLiteral("availableSurveysForm"));
    form->setWindowTitle(U(surveys.caption));
    views::base::TListViewModel model;
    model.topText = surveys.topText;
    model.bottomText = surveys.bottomText;
    // The order here is tied to the fields pushed for each row and to SetLinkColumn(2), which
    // makes the address the link; moving a column means changing all three.
    model.columns = {"Survey", "Source", "Internet Address"};
    for (const auto& r : surveys.rows)
        model.rows.push_back({r.title, r.source, r.address});
    form->SetModel(std::move(model));
    form->SetColumnWidth(0, 300);
    form->SetColumnWidth(1, 200);
    form->SetColumnWidth(2, 200);
    form->SetLinkColumn(2);
    // Assigned only when set, so that an empty seam does not wipe out what the form starts with.
    if (seams.openAddress)
        form->openAddress = seams.openAddress;
    return form;
}

} // namespace movra::refdata::survey::ui
