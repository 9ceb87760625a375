#pragma once

#include "gui/app/lockkeystate.h"

typedef struct _XDisplay Display;

// The lock indicators of the X server's core keyboard, through XKB's named
// indicators "Caps Lock", "Num Lock" and "Scroll Lock".
class X11LockKeyState : public LockKeyState {
public:
    explicit X11LockKeyState(Display* display);
    LockKeys query() const override;

private:
    LockState indicator(const char* name) const;

    Display* m_display;
};
