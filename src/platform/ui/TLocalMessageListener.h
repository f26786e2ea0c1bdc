#pragma once
// The running instance's ear: turns frames arriving on the instance socket into Qt signals on
// the UI thread, so cross-process requests are handled like the program's own queued calls.

#include "platform/TInstanceLock.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;
class QWidget;

namespace movra::platform::ui {

class TLocalMessageListener : public QObject {
    Q_OBJECT
public:
    // Listens on the socket of the instance that holds `lock` (the lock must outlive this
    // object). Connections are read as their bytes arrive, never waited for. Raises
    // EInstanceError when the socket cannot be made.
    explicit TLocalMessageListener(const TInstanceLock& lock, TServerLimits limits = {},
                                   QObject* parent = nullptr);
    ~TLocalMessageListener() override;

signals:
    void activateRequested();
    void messagePosted(int message); // 1024..1029
    void copyData(const QByteArray& data);

private:
    void OnReadable();

    TMessageServer server_;
    QSocketNotifier* notifier_;
};

// Brings a main window to the front: restored when minimised, else raised and activated.
void BringToFront(QWidget* window);

} // namespace movra::platform::ui
