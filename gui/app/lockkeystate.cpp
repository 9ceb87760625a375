/*
 * Picks the keyboard query for the running platform: the X11 one when Qt offers an X display, else
 * one whose default values leave each key unknown.
 */
#include "gui/app/lockkeystate.h"

#include "gui/app/x11lockkeystate.h"

#include <QGuiApplication>

namespace {

class UnknownLockKeyState : public LockKeyState {
public:
    LockKeys query() const override { return {}; }
};

} // namespace

std::unique_ptr<LockKeyState> LockKeyState::forApplication()
{
    if (const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (Display* display = x11->display())
            return std::make_unique<X11LockKeyState>(display);
    return std::make_unique<UnknownLockKeyState>();
}
