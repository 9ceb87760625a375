#pragma once

// The editor's command numbers and the fixed texts of its menus and status
// bar that belong to no single command. Plain data, no Qt.
enum CommandId : int {
    ID_FILE_COMPARE = 32771,
    ID_OPTIONS_IGNORECASE = 32772,
    ID_FILE_EXPORT = 32773,
    ID_FILE_IMPORT = 32774,
    ID_OPTIONS_CODEPAGE_1252 = 32775,
    ID_OPTIONS_CODEPAGE_437 = 32776,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57608,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE2 = 57617,
    ID_FILE_MRU_FILE3 = 57618,
    ID_FILE_MRU_FILE4 = 57619,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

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
