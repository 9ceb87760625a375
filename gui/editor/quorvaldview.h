#pragma once

#include "core/scenario/scenario.h"
#include "core/text/codepage.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CQuorvaldDoc;
struct EditorOptions;
class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class UserPrompts;

// The form in which one document's 40 scenarios are listed and edited. It
// edits a working copy of the selected slot and writes it back whole on
// Apply Changes; each view has its own selection and working copy.
class CQuorvaldView : public QWidget {
    Q_OBJECT

public:
    // `options` are the application's and outlive the view.
    CQuorvaldView(CQuorvaldDoc& document, UserPrompts& prompts, const EditorOptions& options,
                  QWidget* parent = nullptr);
    ~CQuorvaldView() override;

    // Null once the document has gone.
    CQuorvaldDoc* GetDocument() const;
    // The application's options (Ignore case, the clipboard format).
    const EditorOptions& editorOptions() const { return m_options; }

    void OnInitialUpdate();
    // `hint` is the slot that changed, or CQuorvaldDoc::kWholeTable: only
    // that line is shown afresh, and the form when it shows that slot.
    void OnUpdate(QObject* sender, qint32 hint);
    // Lists the slots afresh and shows the selected one, unapplied edits dropped.
    void FillScenarioList();
    // After a change of the character set: the list and the fields that show
    // the stored slot are shown through it afresh; what the user typed or
    // pasted and has not applied stays in its field as it is, and Apply
    // Changes as it was.
    void showTextsAgain();
    // True while the fields differ from the slot they were loaded from.
    bool hasUnappliedEdits() const;
    void ShowScenario(const SCENARIO& scenario);
    void EnableApply(bool enable);
    void CheckForChanges();
    void OnSelChangeScenarios();
    void OnApplyChanges();
    // The data exchange between the form and the working copy: loading (false)
    // takes the list's selection and shows that slot; saving (true) checks
    // the fields and takes them into the working copy. False when a field
    // check failed, after its message was shown and the focus put on the field.
    bool UpdateData(bool bSaveAndValidate = true);

    // The text of the description control with each line break one "\n".
    QString descriptionText() const;

    // Selects the first slot, from slot 0 or after the current one, whose
    // stored name holds the find text; says so when none does.
    void OnFindFirst();
    void OnFindNext();
    // The find buttons are enabled exactly while the find field holds text.
    void OnChangeFindText();
    // Find (the standard key, Ctrl+F): the focus to the find field, its text selected.
    void focusFindText();
    // Puts the scenario shown in the form on the clipboard in the private
    // format; the working copy stays as it was.
    void OnEditCopy();
    // Fills the form from the record on the clipboard, as if typed.
    void onEditPaste();
    // The states of the Edit commands while this view is active.
    void OnUpdateEditCut(QAction& command) const;
    void OnUpdateEditCopy(QAction& command) const;
    void OnUpdateEditPaste(QAction& command) const;

    // The slot whose scenario the form holds, the one Apply Changes writes
    // and Find Next starts after; -1 until the list is first filled.
    int currentSlot() const { return m_nCurScenario; }
    // The copy of that slot against which the fields are judged changed.
    const SCENARIO& workingCopy() const { return m_scenario; }

private:
    class ScenarioLine;

    void fillList();
    // The slot's line as the document holds it now.
    QString listLine(int slot) const;
    void showListLine(int slot);
    // The line reads afresh at once and is repainted once, on the next turn
    // of the event loop, however many steps changed it meanwhile.
    void lineChanged(int slot);
    void showChangedLines();
    // Shows the stored slot in the form again, unapplied edits dropped.
    void showStoredScenario();
    void loadScenario(int slot);
    // Whether a field shows the working copy's text through `page`.
    bool nameIsStored(CodePage page) const;
    bool descriptionIsStored(CodePage page) const;
    bool refuseField(QWidget* field, const QString& text);
    void buildForm();
    void findFrom(int first);

    QListWidget* m_listScenarios;
    QLineEdit* m_editName;
    QLineEdit* m_editFind;
    QPushButton* m_btnFindNext;
    QPushButton* m_btnFindFirst;
    QPlainTextEdit* m_editDescription;
    QPushButton* m_btnApply;
    QCheckBox* m_checkActive;

    int m_nCurScenario = -1;
    SCENARIO m_scenario;
    // The character set through which the fields were filled.
    CodePage m_shownPage = CodePage::windows1252;
    bool m_bLoading = false;
    // Whether a field changed since the slot was last loaded into the form:
    // until one does, the form holds no unapplied edits.
    bool m_fieldsTouched = false;
    bool m_linesChanged = false;

    QPointer<CQuorvaldDoc> m_document;
    UserPrompts& m_prompts;
    const EditorOptions& m_options;
};
