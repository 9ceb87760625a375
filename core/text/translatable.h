#pragma once

// Marks a text that the editor shows in the user's language. Here it stays
// the English text, which the core and the command-line tool use as it is;
// lupdate (told -tr-function-alias QT_TRANSLATE_NOOP+=HALQUORV_TEXT) files
// it under `context`, and the editor looks it up there before showing it.
#define HALQUORV_TEXT(context, text) text
