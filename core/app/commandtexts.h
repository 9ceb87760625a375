#pragma once

// The fixed texts of the editor's menus and status bar that belong to no
// single command, and the recent-file items' command number. Plain data, no
// Qt.

// The number of the first recent-file item, the data of its action; the
// others follow it. The menu commands' numbers are in their rows
// (gui/app/commandactions.cpp).
inline constexpr int ID_FILE_MRU_FILE1 = 57616;

inline constexpr const char* kPromptReady = "Ready";
inline constexpr const char* kPromptActivateWindow = "Activate this window";
inline constexpr const char* kPromptOpenRecentFile = "Open this document";
inline constexpr const char* kRecentFilePlaceholder = "Recent File";
inline constexpr const char* kIndicatorCaps = "CAP";
inline constexpr const char* kIndicatorNum = "NUM";
inline constexpr const char* kIndicatorScroll = "SCRL";
// The Help item reads differently with and without a document window.
inline constexpr const char* kAboutMenuTextNoDocument = "&About Halvex (DOS) QUORVALD.BIN Editor...";
inline constexpr const char* kAboutMenuTextDocument = "&About Halquorv...";
inline constexpr const char* kCharacterSetMenuText = "Character Set";
inline constexpr const char* kPromptCharacterSet = "Choose how names and descriptions are shown and typed";
