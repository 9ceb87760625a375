#pragma once

#include <span>
#include <string_view>

// The editor's command numbers, menu texts, status-bar prompts and
// accelerators, in one place. Plain data, no Qt: the window code builds its
// actions from it.
enum CommandId : int {
    ID_FILE_COMPARE = 32771,
    ID_OPTIONS_IGNORECASE = 32772,
    ID_FILE_EXPORT = 32773,
    ID_FILE_IMPORT = 32774,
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
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

inline constexpr const char* kPromptReady = "Ready";
inline constexpr const char* kPromptActivateWindow = "Activate this window";
inline constexpr const char* kRecentFilePlaceholder = "Recent File";
inline constexpr const char* kIndicatorCaps = "CAP";
inline constexpr const char* kIndicatorNum = "NUM";
inline constexpr const char* kIndicatorScroll = "SCRL";

struct CommandPromptText {
    int id;
    const char* prompt;
};

// The status-bar prompt of every command, by command number.
inline constexpr CommandPromptText kCommandPrompts[] = {
    {ID_FILE_COMPARE, "Compare two documents, and report the results"},
    {ID_OPTIONS_IGNORECASE, "Ignore the case of strings when searching for a map name"},
    {ID_FILE_EXPORT, "Export the current file as a comma delimited file"},
    {ID_FILE_IMPORT, "Import map names from a comma delimited file"},
    {ID_FILE_NEW, "Create a new document"},
    {ID_FILE_OPEN, "Open an existing document"},
    {ID_FILE_CLOSE, "Close the active document"},
    {ID_FILE_SAVE, "Save the active document"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options"},
    {ID_FILE_PRINT, "Print the active document"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages"},
    {ID_FILE_MRU_FILE1, "Open this document"},
    {ID_FILE_MRU_FILE2, "Open this document"},
    {ID_FILE_MRU_FILE3, "Open this document"},
    {ID_FILE_MRU_FILE4, "Open this document"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard"},
    {ID_EDIT_PASTE, "Insert Clipboard contents"},
    {ID_EDIT_UNDO, "Undo the last action"},
    {ID_WINDOW_NEW, "Open another window for the active document"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles"},
    {ID_APP_ABOUT, "Display program information, version number and copyright"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
};

// The prompt of command `id`; empty when it has none.
constexpr std::string_view CommandPrompt(int id)
{
    for (const CommandPromptText& entry : kCommandPrompts)
        if (entry.id == id)
            return entry.prompt;
    return {};
}

struct MenuItemText {
    int id; // 0: a separator
    const char* text;
    bool checkable = false;
};

struct MenuText {
    const char* title;
    std::span<const MenuItemText> items;
};

inline constexpr MenuItemText kEditMenuItems[] = {
    {ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {0, nullptr},
    {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
};
inline constexpr MenuItemText kViewMenuItems[] = {
    {ID_VIEW_TOOLBAR, "&Toolbar", true},
    {ID_VIEW_STATUS_BAR, "&Status Bar", true},
};
inline constexpr MenuItemText kOptionsMenuItems[] = {
    {ID_OPTIONS_IGNORECASE, "&Ignore case in searches", true},
};
// The About item reads differently with and without a document window.
inline constexpr MenuItemText kHelpMenuItemsNoDocument[] = {
    {ID_APP_ABOUT, "&About Halvex (DOS) QUORVALD.BIN Editor..."},
};
inline constexpr MenuItemText kHelpMenuItemsDocument[] = {
    {ID_APP_ABOUT, "&About Halquorv..."},
};

// Edit exists only while a document window is active.
inline constexpr MenuText kEditMenu {"&Edit", kEditMenuItems};
inline constexpr MenuText kViewMenu {"&View", kViewMenuItems};
inline constexpr MenuText kOptionsMenu {"&Options", kOptionsMenuItems};
inline constexpr MenuText kHelpMenuNoDocument {"&Help", kHelpMenuItemsNoDocument};
inline constexpr MenuText kHelpMenuDocument {"&Help", kHelpMenuItemsDocument};

struct AcceleratorText {
    const char* key; // in QKeySequence's portable text form
    int id;
};

// Accelerator table 2, used with and without a document window. F6 and
// Shift+F6 name the pane commands, which this editor has no use for.
inline constexpr AcceleratorText kAccelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},        {"Ctrl+O", ID_FILE_OPEN},      {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},      {"Ctrl+Z", ID_EDIT_UNDO},      {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},       {"Ctrl+V", ID_EDIT_PASTE},     {"Alt+Backspace", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT},     {"Ctrl+Ins", ID_EDIT_COPY},    {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},           {"Shift+F6", ID_PREV_PANE},
};

// The toolbar, left to right; 0 is a gap between groups.
inline constexpr int kToolbarButtons[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_PRINT,
    ID_APP_ABOUT,
};
