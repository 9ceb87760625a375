#pragma once

#include <memory>

enum class LockState { off, on, unknown };

struct LockKeys {
    LockState capsLock = LockState::unknown;
    LockState numLock = LockState::unknown;
    LockState scrollLock = LockState::unknown;
};

// Where the keyboard's lock state comes from. Qt has no such call, so each
// platform gets its own; where none tells, every key is unknown.
class LockKeyState {
public:
    virtual ~LockKeyState() = default;
    virtual LockKeys query() const = 0;

    // The one for the running application: the X11 keyboard on xcb, else
    // one that answers unknown (offscreen, Wayland).
    static std::unique_ptr<LockKeyState> forApplication();
};
