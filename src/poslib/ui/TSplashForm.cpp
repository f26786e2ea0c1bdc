/*
 * Builds one frameless form that serves in two roles. As a splash screen it is passive and only
 * its notice line changes. RunAboutBox reveals the version line, installs the form as a filter on
 * the whole application and pumps events until the form is hidden; the filter decides which key or
 * click hides it. The flags and the key set shared by these two methods are reset at the start of
 * each run.
 */
#include "poslib/ui/TSplashForm.h"

#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "platform/TMessages.h"
#include "poslib/TPosDatabase.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace movra::poslib::ui {

namespace {

QString From1252(const std::string& text) {
    return QString::fromStdString(base::Cp1252ToUtf8(text));
}

// Adds a centred, wrapping label and returns it. The form owns it through the layout, so callers
// keep a plain pointer.
QLabel* AddLabel(QVBoxLayout* layout, const QString& text, int pointDelta = 0, bool bold = false) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    // pointSize() is -1 for a font sized in pixels, and such a font keeps its size. A 9 point font
    // with a delta of 10 becomes 19 points.
    if (pointDelta != 0 && font.pointSize() > 0)
        font.setPointSize(font.pointSize() + pointDelta);
    font.setBold(bold);
    label->setFont(font);
    layout->addWidget(label);
    return label;
}

} // namespace

TSplashForm::TSplashForm(const std::string& editionText, double dataDate, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QString::fromUtf8(base::kApplicationTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(8);
    AddLabel(layout, QString::fromUtf8(base::kApplicationTitle), 10, true);
    AddLabel(layout, From1252(editionText), 1);
    AddLabel(layout,
             QStringLiteral("Data as of ") + QString::fromStdString(base::DataDateText(dataDate)));
    AddLabel(layout, QString::fromUtf8(kSampleDataNote));
    // The About box says which version runs; the splash screen does not need to.
    versionLabel_ = AddLabel(layout, QString());
    versionLabel_->setObjectName(QStringLiteral("VersionLabel"));
    // While hidden it takes no room, yet it keeps its place above the notice line for RunAboutBox.
    versionLabel_->hide();
    waitLabel_ = AddLabel(layout, QString());
    waitLabel_->setObjectName(QStringLiteral("WaitLabel"));
    designedFontSize_ = waitLabel_->font().pointSize();
    setMinimumWidth(420);
}

TSplashForm::~TSplashForm() {
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

// A size of 0 or less returns to the size the label was built with, so a larger size from an
// earlier call does not stick.
void TSplashForm::SetWaitLabel(const QString& text, int fontSize) {
    QFont font = waitLabel_->font();
    const int size = fontSize > 0 ? fontSize : designedFontSize_;
    if (size > 0)
        font.setPointSize(size);
    waitLabel_->setFont(font);
    waitLabel_->setText(text);
}

QString TSplashForm::WaitLabelText() const {
    return waitLabel_->text();
}

void TSplashForm::RunAboutBox(const std::string& version) {
    version_ = version;
    aboutMode_ = true;
    versionLabel_->setText(QStringLiteral("Version ") + QString::fromStdString(version));
    versionLabel_->show();
    ignoreNextLeftClick_ = false;
    // Must be empty before the filter starts: the release of a key that was down earlier then
    // finds no matching press and leaves the box open.
    keysPressedWhileOpen_.clear();
    SetWaitLabel(QString::fromUtf8(kDataUpdatedQuarterly));
    // Installed on the application rather than the form, because a left click on another of its
    // widgets closes the box too.
    qApp->installEventFilter(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    // The box closes from inside event handling (the filter below); wait until it has.
    while (isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(this);
    aboutMode_ = false;
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
    if (!aboutMode_ || !isVisible())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is left out because a key held since before the box opened keeps sending
        // presses, which would make its release count. Keys pressed while another modal widget is
        // on top are not meant for this box.
        if (!key->isAutoRepeat() && QApplication::activeModalWidget() == this)
            keysPressedWhileOpen_.insert(key->key());
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && QApplication::activeModalWidget() == this &&
            keysPressedWhileOpen_.contains(key->key())) {
            accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // An application filter also sees the press on its way through objects that are not
        // widgets, such as the native window; only deliveries to widgets count.
        if (!watched->isWidgetType())
            break;
        // An event not taken by a widget travels on to its parents: count it once.
        if (event == lastMousePress_ && mouse->timestamp() == lastMouseTimestamp_)
            break;
        lastMousePress_ = event;
        lastMouseTimestamp_ = mouse->timestamp();
        if (mouse->button() == Qt::RightButton && watched == waitLabel_) {
            ignoreNextLeftClick_ = true;
            // Shown after this event, so that its own clicks reach it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    platform::Messages().Information("Version: " + version_ + ".  " +
                                                     "DLL: " + kDllVersion);
                },
                Qt::QueuedConnection);
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            if (ignoreNextLeftClick_) {
                ignoreNextLeftClick_ = false;
                // The click is spent as far as this box goes, but false still lets the widget
                // under it have it.
                return false;
            }
            accept();
            // Swallowed, so the click that closes the box does not also work the widget under it.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace movra::poslib::ui
