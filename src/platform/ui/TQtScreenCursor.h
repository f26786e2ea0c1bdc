#pragma once
// The hourglass of the core shown as the application's override cursor.

#include "platform/TScreenCursor.h"

namespace movra::platform::ui {

class TQtScreenCursor : public TScreenCursor {
public:
    ~TQtScreenCursor() override;
    bool IsHourglass() const override { return on_; }
    void SetHourglass(bool on) override;

private:
    bool on_ = false;
};

} // namespace movra::platform::ui
