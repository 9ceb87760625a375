/*
 * Asks the X server for three named XKB indicators, one by one; a missing name or failed request
 * makes only that lock unknown.
 */
#include "gui/app/x11lockkeystate.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

X11LockKeyState::X11LockKeyState(Display* display) : m_display(display) {}

LockState X11LockKeyState::indicator(const char* name) const
{
    // True looks up an existing atom only, so an unused name gives None.
    const Atom atom = XInternAtom(m_display, name, True);
    if (atom == None)
        return LockState::unknown;
    Bool state = False;
    if (!XkbGetNamedIndicator(m_display, atom, nullptr, &state, nullptr, nullptr))
        return LockState::unknown;
    return state ? LockState::on : LockState::off;
}

LockKeys X11LockKeyState::query() const
{
    if (!m_display)
        return {};
    return {indicator("Caps Lock"), indicator("Num Lock"), indicator("Scroll Lock")};
}
