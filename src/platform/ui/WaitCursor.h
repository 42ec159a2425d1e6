#pragma once

namespace r10::ui {

// The hourglass for the lifetime of the object; the cursor returns to normal on every path.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace r10::ui
