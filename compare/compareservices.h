#pragma once

class CompareOptionsStore;
class DocumentManager;
class QWidget;
class UserPrompts;

// What the compare dialog works with: the open documents and the reading of
// files, the prompts, the results window's display options, and the main
// window that owns the results windows.
struct CompareServices {
    DocumentManager& docs;
    UserPrompts& prompts;
    CompareOptionsStore& options;
    QWidget* resultsOwner;
};
