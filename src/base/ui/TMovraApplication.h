#pragma once
// The application object: every exception that escapes an event handler reaches the
// installed TAppHandler instead of ending the program.

#include "base/TAppHandler.h"

#include <QApplication>

namespace movra::base::ui {

class TMovraApplication : public QApplication {
    Q_OBJECT
public:
    TMovraApplication(int& argc, char** argv);
    ~TMovraApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    TAppHandler& Handler() { return handler_; }

    static constexpr int kHintMilliseconds = 10'000;

private:
    TAppHandler handler_;
};

} // namespace movra::base::ui
