#pragma once
// The screen cursor as the core sees it: an operation that may take a
// moment shows the hourglass while it runs and puts the default cursor back afterwards. The
// program installs an implementation over its window system; without one the cursor state is
// only remembered, so the core runs (and is tested) without a display.

namespace movra::platform {

class TScreenCursor {
public:
    virtual ~TScreenCursor() = default;
    virtual bool IsHourglass() const = 0;
    // true: the hourglass; false: the default cursor.
    virtual void SetHourglass(bool on) = 0;
};

// The process-wide cursor. Never null.
TScreenCursor& ScreenCursor();
// Installs `cursor` (not owned; nullptr restores the built-in one). Returns the previous one.
TScreenCursor* SetScreenCursor(TScreenCursor* cursor);

// Shows the hourglass for its lifetime unless it was already showing, and then restores the
// default cursor, however the scope is left.
class THourglassScope {
public:
    THourglassScope() : restore_(!ScreenCursor().IsHourglass()) {
        if (restore_)
            ScreenCursor().SetHourglass(true);
    }
    ~THourglassScope() {
        if (restore_)
            ScreenCursor().SetHourglass(false);
    }
    THourglassScope(const THourglassScope&) = delete;
    THourglassScope& operator=(const THourglassScope&) = delete;

private:
    bool restore_;
};

} // namespace movra::platform
