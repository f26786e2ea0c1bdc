#include "platform/ui/TLocalMessageListener.h"

#include <QSocketNotifier>
#include <QWidget>

namespace movra::platform::ui {

TLocalMessageListener::TLocalMessageListener(const TInstanceLock& lock, TServerLimits limits,
                                             QObject* parent)
    : QObject(parent), server_(lock, limits),
      notifier_(new QSocketNotifier(server_.Fd(), QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &TLocalMessageListener::OnReadable);
}

TLocalMessageListener::~TLocalMessageListener() = default;

void TLocalMessageListener::OnReadable() {
    for (const TFrame& frame : server_.ReceivePending()) {
        switch (frame.kind) {
        case TFrameKind::Activate:
            emit activateRequested();
            break;
        case TFrameKind::PostMessage:
            emit messagePosted(frame.message);
            break;
        case TFrameKind::CopyData:
            // QByteArray copies the bytes, so a receiver may keep them after the frame is gone.
            emit copyData(QByteArray(reinterpret_cast<const char*>(frame.data.data()),
                                     static_cast<qsizetype>(frame.data.size())));
            break;
        }
    }
}

void BringToFront(QWidget* window) {
    if (window == nullptr)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace movra::platform::ui
