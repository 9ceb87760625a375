#pragma once

#include "core/text/translatable.h"

// The fixed texts of the editor's menus and status bar that belong to no
// single command, and the recent-file items' command number. Plain data, no
// Qt; the editor shows the texts translated in the context "Commands", as
// the command table's.

// The number of the first recent-file item, the data of its action; the
// others follow it. The menu commands' numbers are in their rows
// (gui/app/commandactions.cpp).
inline constexpr int ID_FILE_MRU_FILE1 = 57616;

// The translation context of the menus' texts, these and the command table's.
inline constexpr const char* kCommandsContext = "Commands";

inline constexpr const char* kPromptReady = HALQUORV_TEXT("Commands", "Ready");
inline constexpr const char* kPromptActivateWindow = HALQUORV_TEXT("Commands", "Activate this window");
inline constexpr const char* kPromptOpenRecentFile = HALQUORV_TEXT("Commands", "Open this document");
inline constexpr const char* kRecentFilePlaceholder = HALQUORV_TEXT("Commands", "Recent File");
inline constexpr const char* kIndicatorCaps = HALQUORV_TEXT("Commands", "CAP");
inline constexpr const char* kIndicatorNum = HALQUORV_TEXT("Commands", "NUM");
inline constexpr const char* kIndicatorScroll = HALQUORV_TEXT("Commands", "SCRL");
// The Help item reads differently with and without a document window.
inline constexpr const char* kAboutMenuTextNoDocument =
    HALQUORV_TEXT("Commands", "&About Halvex (DOS) QUORVALD.BIN Editor...");
inline constexpr const char* kAboutMenuTextDocument = HALQUORV_TEXT("Commands", "&About Halquorv...");
inline constexpr const char* kCharacterSetMenuText = HALQUORV_TEXT("Commands", "Character Set");
inline constexpr const char* kPromptCharacterSet =
    HALQUORV_TEXT("Commands", "Choose how names and descriptions are shown and typed");
