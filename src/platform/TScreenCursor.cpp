/*
 * Holds the process-wide cursor as a pointer that starts at a built-in object, which merely stores
 * the hourglass flag.
 */
#include "platform/TScreenCursor.h"

namespace movra::platform {
namespace {

class TRememberedCursor : public TScreenCursor {
public:
    bool IsHourglass() const override { return on_; }
    void SetHourglass(bool on) override { on_ = on; }

private:
    bool on_ = false;
};

TRememberedCursor gBuiltIn;
TScreenCursor* gCursor = &gBuiltIn;

} // namespace

TScreenCursor& ScreenCursor() {
    return *gCursor;
}

TScreenCursor* SetScreenCursor(TScreenCursor* cursor) {
    // The built-in cursor is reported as nullptr, so passing the result back restores it.
    TScreenCursor* previous = gCursor == &gBuiltIn ? nullptr : gCursor;
    gCursor = cursor ? cursor : &gBuiltIn;
    return previous;
}

} // namespace movra::platform
