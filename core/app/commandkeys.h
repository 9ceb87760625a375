#pragma once

#include <array>

// A command's keys, at most two, as portable key texts ("Ctrl+Z",
// "Shift+Del": QKeySequence's PortableText); null where there is none. The
// first is the one its menu item shows. Plain data, no Qt.
using CommandKeys = std::array<const char*, 2>;

// The keys of the Edit commands, which their rows in the command table give
// them (gui/app/commandactions.cpp). While a text field has the focus, the
// window's command takes them when it is enabled and the field otherwise
// (gui/editor/editshortcutfilter.h).
inline constexpr CommandKeys kUndoKeys{"Ctrl+Z", "Alt+Backspace"};
inline constexpr CommandKeys kRedoKeys{"Ctrl+Y", "Ctrl+Shift+Z"};
inline constexpr CommandKeys kCutKeys{"Ctrl+X", "Shift+Del"};
inline constexpr CommandKeys kCopyKeys{"Ctrl+C", "Ctrl+Ins"};
inline constexpr CommandKeys kPasteKeys{"Ctrl+V", "Shift+Ins"};
inline constexpr std::array kEditCommandKeys{kUndoKeys, kRedoKeys, kCutKeys, kCopyKeys, kPasteKeys};
