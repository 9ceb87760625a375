/*
 * Shows the table's slots as a list beside a form that edits one of them, and searches the names.
 * Values flow from the document into the working copy m_scenario and from there into the fields;
 * Apply Changes takes them back through the checks of UpdateData() into the working copy and then,
 * as one step, into the document. Whether the form holds unapplied edits is found by comparing the
 * fields with the working copy. While m_bLoading is set, changes of the fields are the form's own
 * and count as no edit. OnInitialUpdate() has to run before the form is used, since it fills the
 * list and settles the current slot.
 */
#include "gui/editor/quorvaldview.h"

#include "gui/editor/editshortcutfilter.h"
#include "gui/editor/scenarioclipboard.h"
#include "gui/common/codepagetext.h"
#include "gui/common/commandshortcuts.h"
#include "gui/common/editoroptions.h"
#include "gui/common/translated.h"
#include "gui/common/userprompts.h"
#include "gui/common/widgets.h"
#include "core/scenario/slotedit.h"
#include "gui/document/quorvalddoc.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

// The control shows a line break of any kind as one; compare against the
// stored text read the same way.
QString asShownInControl(std::string_view description, CodePage page)
{
    // descriptionText() gives line breaks as \n, so a \r left here would make an untouched
    // description look edited.
    QString text = codepagetext::descriptionToControl(description, page);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Names the first character of `text` that the code page cannot hold.
QString unmappableMessage(const QString& text, const QString& field, CodePage page)
{
    // Pads to at least four digits: U+03A9 shows as 03A9, while 1F600 stays at five. Taking the
    // character as UTF-32 keeps one outside the basic plane whole.
    const char32_t code = codepagetext::firstUnmappable(text, page).value_or(0);
    const QString hex = QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return CQuorvaldView::tr("The character \"%1\" (U+%2) cannot be stored in a scenario file. "
                             "Remove it from the scenario %3.")
        .arg(QString::fromUcs4(&code, 1), hex, field);
}

} // namespace

// A line of the list. Between a step of the history and the repaint of its
// line, the item reads the slot's line from the document, so that what the
// list holds is always what the document holds.
class CQuorvaldView::ScenarioLine : public QListWidgetItem {
public:
    ScenarioLine(const CQuorvaldView& view, int slot)
        : QListWidgetItem(view.listLine(slot), nullptr, UserType), m_view(view), m_slot(slot)
    {
    }

    QVariant data(int role) const override
    {
        // Only the text roles are read afresh; the others, and the text when there is no document,
        // come from the item itself.
        if (m_changed && (role == Qt::DisplayRole || role == Qt::EditRole) && m_view.GetDocument())
            return m_view.listLine(m_slot);
        return QListWidgetItem::data(role);
    }

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

private:
    const CQuorvaldView& m_view;
    int m_slot;
    bool m_changed = false;
};

CQuorvaldView::CQuorvaldView(CQuorvaldDoc& document, UserPrompts& prompts, const EditorOptions& options,
                             QWidget* parent)
    : QWidget(parent), m_document(&document), m_prompts(prompts), m_options(options)
{
    buildForm();
    // A step made by this view is left out here because OnApplyChanges() refreshes the line and
    // the form itself. Undo and redo reach every view, this one included.
    connect(&document, &CQuorvaldDoc::viewsUpdated, this, [this](QObject* sender, qint32 hint) {
        if (sender != this)
            OnUpdate(sender, hint);
    });

    // Any change of a field but the form's own loading touches it.
    const auto touch = [this] { m_fieldsTouched = m_fieldsTouched || !m_bLoading; };
    // These must be connected before CheckForChanges: slots run in the order of connection, and
    // hasUnappliedEdits() answers false until the touched flag is set. The other way round, the
    // first character typed would not enable Apply Changes. The check box emits toggled before
    // clicked, so the order holds there too.
    connect(m_editName, &QLineEdit::textChanged, this, touch);
    connect(m_editDescription, &QPlainTextEdit::textChanged, this, touch);
    connect(m_checkActive, &QCheckBox::toggled, this, touch);
    connect(m_btnApply, &QPushButton::clicked, this, &CQuorvaldView::OnApplyChanges);
    connect(m_checkActive, &QCheckBox::clicked, this, &CQuorvaldView::CheckForChanges);
    connect(m_listScenarios, &QListWidget::currentRowChanged, this, &CQuorvaldView::OnSelChangeScenarios);
    connect(m_editDescription, &QPlainTextEdit::textChanged, this, &CQuorvaldView::CheckForChanges);
    connect(m_editName, &QLineEdit::textChanged, this, &CQuorvaldView::CheckForChanges);
    connect(m_btnFindFirst, &QPushButton::clicked, this, &CQuorvaldView::OnFindFirst);
    connect(m_btnFindNext, &QPushButton::clicked, this, &CQuorvaldView::OnFindNext);
    connect(m_editFind, &QLineEdit::textChanged, this, &CQuorvaldView::OnChangeFindText);

    // Anywhere in the form, the platform's Find key goes to the find field.
    auto* find = new QAction(tr("Find"), this);
    find->setObjectName(QStringLiteral("focusFindText"));
    find->setShortcuts(standardShortcuts(QKeySequence::Find));
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QAction::triggered, this, &CQuorvaldView::focusFindText);
    addAction(find);

    // Serves all three fields, as it keeps nothing about any of them. It sees a key before the
    // field does.
    auto* editKeys = new EditShortcutFilter(this);
    for (QWidget* field : {static_cast<QWidget*>(m_editName), static_cast<QWidget*>(m_editDescription),
                           static_cast<QWidget*>(m_editFind)})
        field->installEventFilter(editKeys);
}

CQuorvaldView::~CQuorvaldView() = default;

CQuorvaldDoc* CQuorvaldView::GetDocument() const { return m_document; }

// Creates and arranges the widgets and leaves the list empty. The constructor connects the signals
// afterwards, so nothing set here reaches a slot of the view.
void CQuorvaldView::buildForm()
{
    setObjectName(QStringLiteral("IDD_SCENARIO_FORM"));
    setAutoFillBackground(true);

    auto* scenariosLabel = new QLabel(tr("Scenarios"), this);
    scenariosLabel->setAlignment(Qt::AlignHCenter);
    m_listScenarios = new QListWidget(this);
    m_listScenarios->setObjectName(QStringLiteral("IDC_SCENARIO_LIST"));
    m_listScenarios->setAccessibleName(tr("Scenarios"));
    m_listScenarios->setSelectionMode(QAbstractItemView::SingleSelection);
    // The scroll bar thus counts lines, not pixels, and fillList() can save and restore the first
    // visible line as its value.
    m_listScenarios->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_listScenarios->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listScenarios->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the list measure one line and use its size for all, so every line must stay of the same
    // height.
    m_listScenarios->setUniformItemSizes(true);
    m_listScenarios->setMinimumSize(dialogUnitsX(this, 95), dialogUnitsY(this, 160));
    scenariosLabel->setBuddy(m_listScenarios);

    auto* current = new QGroupBox(tr("Current Scenario"), this);
    auto* nameLabel = new QLabel(tr("Name:"), current);
    m_editName = new QLineEdit(current);
    m_editName->setObjectName(QStringLiteral("IDC_NAME"));
    m_editName->setAccessibleName(tr("Name"));
    m_editName->setMinimumWidth(dialogUnitsX(this, 65));
    nameLabel->setBuddy(m_editName);
    m_checkActive = new QCheckBox(tr("Active"), current);
    m_checkActive->setObjectName(QStringLiteral("IDC_ACTIVE"));
    m_checkActive->setAccessibleName(tr("Active"));
    auto* descriptionLabel = new QLabel(tr("Description"), current);
    m_editDescription = new QPlainTextEdit(current);
    m_editDescription->setObjectName(QStringLiteral("IDC_DESCRIPTION"));
    m_editDescription->setAccessibleName(tr("Description"));
    m_editDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_editDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to Apply Changes, as the tab order below expects, instead of entering a tab
    // into the text.
    m_editDescription->setTabChangesFocus(true);
    m_editDescription->setMinimumSize(dialogUnitsX(this, 95), dialogUnitsY(this, 45));
    descriptionLabel->setBuddy(m_editDescription);
    m_btnApply = new QPushButton(tr("Apply Changes"), current);
    m_btnApply->setObjectName(QStringLiteral("IDC_APPLY"));
    m_btnApply->setAccessibleName(tr("Apply Changes"));
    m_btnApply->setAutoDefault(false);
    m_btnApply->setMinimumWidth(dialogUnitsX(this, 75));

    auto* currentLayout = new QGridLayout(current);
    currentLayout->addWidget(nameLabel, 0, 0);
    currentLayout->addWidget(m_editName, 0, 1);
    currentLayout->addWidget(m_checkActive, 1, 0, 1, 2);
    currentLayout->addWidget(descriptionLabel, 2, 0, 1, 2);
    currentLayout->addWidget(m_editDescription, 3, 0, 1, 2);
    currentLayout->addWidget(m_btnApply, 4, 0, 1, 2, Qt::AlignHCenter);
    currentLayout->setRowStretch(3, 1);
    currentLayout->setColumnStretch(1, 1);

    auto* find = new QGroupBox(tr("Find"), this);
    m_editFind = new QLineEdit(find);
    m_editFind->setObjectName(QStringLiteral("IDC_FIND_TEXT"));
    m_editFind->setAccessibleName(tr("Find"));
    m_btnFindFirst = new QPushButton(tr("Find &First"), find);
    m_btnFindFirst->setObjectName(QStringLiteral("IDC_FIND_FIRST"));
    m_btnFindFirst->setAccessibleName(tr("Find First"));
    m_btnFindFirst->setAutoDefault(false);
    m_btnFindNext = new QPushButton(tr("Find &Next"), find);
    m_btnFindNext->setObjectName(QStringLiteral("IDC_FIND_NEXT"));
    m_btnFindNext->setAccessibleName(tr("Find Next"));
    m_btnFindNext->setAutoDefault(false);
    auto* findLayout = new QGridLayout(find);
    findLayout->addWidget(m_editFind, 0, 0, 1, 3);
    findLayout->addWidget(m_btnFindFirst, 1, 0);
    findLayout->setColumnStretch(1, 1);
    findLayout->addWidget(m_btnFindNext, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(scenariosLabel);
    left->addWidget(m_listScenarios, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(current, 1);
    right->addWidget(find);
    auto* form = new QHBoxLayout(this);
    form->addLayout(left, 1);
    form->addLayout(right, 1);

    // The template's order: list, name, active, description, apply, find text, find buttons.
    setTabOrder(m_listScenarios, m_editName);
    setTabOrder(m_editName, m_checkActive);
    setTabOrder(m_checkActive, m_editDescription);
    setTabOrder(m_editDescription, m_btnApply);
    setTabOrder(m_btnApply, m_editFind);
    setTabOrder(m_editFind, m_btnFindFirst);
    setTabOrder(m_btnFindFirst, m_btnFindNext);
}

// Gives the typed description with each line break as \n, the form that asShownInControl()
// produces for the comparison with the stored text.
QString CQuorvaldView::descriptionText() const
{
    // The raw text keeps a no-break space as it is; paragraph and line
    // separators are the control's line breaks.
    QString text = m_editDescription->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void CQuorvaldView::OnInitialUpdate()
{
    // With the list still empty its current row is -1, and that becomes the current slot. The
    // update that follows fills the list, where fillList() turns -1 into slot 0, and then loads
    // that slot into the form.
    UpdateData(false);
    OnUpdate(nullptr, CQuorvaldDoc::kWholeTable);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->adjustSize();
}

void CQuorvaldView::OnUpdate(QObject*, qint32 hint)
{
    if (!m_document)
        return;
    // kWholeTable is -1 and so falls under the first test. A list not yet filled has no line to
    // mark for a single slot, so it is filled as a whole too.
    if (hint < 0 || hint >= MAX_SCENARIOS || m_listScenarios->count() != MAX_SCENARIOS) {
        FillScenarioList();
        return;
    }
    lineChanged(hint);
    // Unapplied edits give way to the stored values after any change, as
    // after a refill; a form with none stays as it is unless its slot changed.
    if (hint == m_nCurScenario || hasUnappliedEdits())
        showStoredScenario();
}

void CQuorvaldView::FillScenarioList()
{
    if (!m_document)
        return;
    // Must come first: it replaces a current slot of -1 by 0, and showStoredScenario() would
    // otherwise index the table with -1.
    fillList();
    showStoredScenario();
}

// Loads the current slot from the document, dropping whatever was typed. The fields emit their
// change signals while they are being filled, so m_bLoading has to enclose ShowScenario(), and the
// touched flag is cleared after it.
void CQuorvaldView::showStoredScenario()
{
    m_scenario = m_document->GetScenario(m_nCurScenario);
    m_bLoading = true;
    ShowScenario(m_scenario);
    m_bLoading = false;
    m_fieldsTouched = false;
    EnableApply(false);
}

// The line is put together in the bytes of the code page and decoded as a whole. The document must
// be set; the callers see to that.
QString CQuorvaldView::listLine(int slot) const
{
    return codepagetext::toUnicode(scenarioListLine(slot, m_document->GetScenario(slot)), m_options.codePage);
}

void CQuorvaldView::showListLine(int slot)
{
    // The cast holds because fillList() adds no other kind of item. The list must be filled, or
    // there is no item here.
    auto* item = static_cast<ScenarioLine*>(m_listScenarios->item(slot));
    item->setChanged(false);
    // Painted again only when its text is another.
    item->setText(listLine(slot));
}

void CQuorvaldView::lineChanged(int slot)
{
    static_cast<ScenarioLine*>(m_listScenarios->item(slot))->setChanged(true);
    if (!std::exchange(m_linesChanged, true))
        QMetaObject::invokeMethod(this, &CQuorvaldView::showChangedLines, Qt::QueuedConnection);
}

void CQuorvaldView::showChangedLines()
{
    // Cleared before the work, so that a later change queues a call of its own. If the list was
    // refilled in the meantime, its new lines carry no mark and nothing is left to do.
    m_linesChanged = false;
    if (!m_document || m_listScenarios->count() != MAX_SCENARIOS)
        return;
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        if (static_cast<ScenarioLine*>(m_listScenarios->item(slot))->isChanged())
            showListLine(slot);
    }
}

// Decodes the texts again after the code page option has changed. The stored bytes stay the same
// but may read as other letters: E9 is é in windows-1252 and can be something else in another
// page. A field with unapplied typing keeps that typing.
void CQuorvaldView::showTextsAgain()
{
    if (!m_document)
        return;
    const CodePage page = m_options.codePage;
    // Asked with the page the fields were filled in, and before anything is shown anew; with the
    // new page, an unedited field could look edited and would keep its old letters.
    const bool nameStored = nameIsStored(m_shownPage);
    const bool descriptionStored = descriptionIsStored(m_shownPage);
    fillList();
    // Apply Changes stays as it was: the fields still hold what they held.
    m_bLoading = true;
    if (nameStored)
        m_editName->setText(codepagetext::toUnicode(m_scenario.GetName(), page));
    if (descriptionStored)
        m_editDescription->setPlainText(codepagetext::descriptionToControl(m_scenario.GetDescription(), page));
    m_bLoading = false;
    m_shownPage = page;
}

// Builds all lines anew, keeping the current slot and the scroll position. clear() deletes the old
// items, so no pointer to a line may be kept across this call.
void CQuorvaldView::fillList()
{
    // -1 stands for a list that was empty, which has no position to restore.
    const int top = m_listScenarios->count() > 0 ? m_listScenarios->verticalScrollBar()->value() : -1;
    {
        // Clearing the list and setting the row both change the current row; unblocked, that would
        // run OnSelChangeScenarios() on a half-built list and load another slot over the form.
        const QSignalBlocker block(m_listScenarios);
        m_listScenarios->setUpdatesEnabled(false);
        m_listScenarios->clear();
        for (int i = 0; i < MAX_SCENARIOS; ++i) {
            m_listScenarios->addItem(new ScenarioLine(*this, i));
            if (m_listScenarios->count() != i + 1) {
                m_prompts.message(this, tr("Error adding scenario to the list box"));
                std::abort();
            }
        }
        if (m_nCurScenario == -1)
            m_nCurScenario = 0;
        m_listScenarios->setCurrentRow(m_nCurScenario);
        // Done after setCurrentRow(), which may itself scroll. The layout is forced first because
        // the scroll bar gets its range from it, and a value beyond the old range would be cut
        // back.
        if (top >= 0) {
            m_listScenarios->doItemsLayout();
            m_listScenarios->verticalScrollBar()->setValue(top);
        }
        m_listScenarios->setUpdatesEnabled(true);
    }
    m_listScenarios->viewport()->update();
}

// Fills the fields from `scenario`. Both callers set m_bLoading around it, without which the
// filling would count as typing.
void CQuorvaldView::ShowScenario(const SCENARIO& scenario)
{
    const CodePage page = m_options.codePage;
    // Remembered because the option can change while the fields still show text decoded with this
    // page.
    m_shownPage = page;
    // A field that shows the text already and holds no typing of its own to
    // take back is left as it is (filling it again costs a layout).
    const QString name = codepagetext::toUnicode(scenario.GetName(), page);
    // Setting the text also empties the field's own undo history. That is why a field with such
    // history is filled even when its text is right: EditShortcutFilter would otherwise keep
    // giving it the Undo key instead of the document.
    if (m_editName->text() != name || m_editName->isUndoAvailable() || m_editName->isRedoAvailable())
        m_editName->setText(name);
    const QTextDocument* typed = m_editDescription->document();
    if (descriptionText() != asShownInControl(scenario.GetDescription(), page) || typed->isUndoAvailable()
        || typed->isRedoAvailable())
        m_editDescription->setPlainText(codepagetext::descriptionToControl(scenario.GetDescription(), page));
    m_checkActive->setChecked(scenario.bActive != 0);
}

void CQuorvaldView::EnableApply(bool enable) { m_btnApply->setEnabled(enable); }

void CQuorvaldView::CheckForChanges()
{
    if (m_bLoading)
        return;
    // With an empty name or description the button keeps the state it had.
    if (m_editName->text().isEmpty() || descriptionText().isEmpty())
        return;
    EnableApply(hasUnappliedEdits());
}

// Decodes the stored bytes rather than encoding the typed text, so a character that the code page
// cannot hold simply counts as a difference.
bool CQuorvaldView::nameIsStored(CodePage page) const
{
    return m_editName->text() == codepagetext::toUnicode(m_scenario.GetName(), page);
}

bool CQuorvaldView::descriptionIsStored(CodePage page) const
{
    return descriptionText() == asShownInControl(m_scenario.GetDescription(), page);
}

// An untouched form answers at once, without reading its texts. Otherwise the comparison uses the
// page the fields were filled with, so that a change of the option alone does not pass for an
// edit.
bool CQuorvaldView::hasUnappliedEdits() const
{
    if (!m_fieldsTouched)
        return false;
    const CodePage page = m_shownPage;
    return m_checkActive->isChecked() != (m_scenario.bActive != 0) || !nameIsStored(page) || !descriptionIsStored(page);
}

// Makes `slot` the current one and loads it, leaving the state of Apply Changes to the caller. The
// slot must be within the table and the document set, as neither is checked here.
void CQuorvaldView::loadScenario(int slot)
{
    m_nCurScenario = slot;
    m_scenario = m_document->GetScenario(slot);
    m_bLoading = true;
    ShowScenario(m_scenario);
    m_bLoading = false;
    m_fieldsTouched = false;
}

void CQuorvaldView::OnSelChangeScenarios()
{
    const int selection = m_listScenarios->currentRow();
    // Selecting the current slot again changes nothing, so unapplied edits survive it; moving to
    // another slot replaces them. A row of -1 means that the list has no current line.
    if (selection == m_nCurScenario || selection < 0 || m_bLoading || !m_document)
        return;
    loadScenario(selection);
    EnableApply(false);
}

// Returns false in every case, so that UpdateData() can pass the refusal straight on. The focus is
// set after the message is closed.
bool CQuorvaldView::refuseField(QWidget* field, const QString& text)
{
    m_prompts.message(this, text, appTitle(), UserPrompts::Icon::stop);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

// With false, loads the slot selected in the list into the form. With true, reads the fields into
// the working copy and returns whether they passed. The copy is written once, after the last
// check, so a refusal leaves it as it was; the document is not changed in either direction.
bool CQuorvaldView::UpdateData(bool bSaveAndValidate)
{
    if (!bSaveAndValidate) {
        const int selection = m_listScenarios->currentRow();
        m_nCurScenario = selection;
        if (selection >= 0 && m_document)
            loadScenario(selection);
        return true;
    }

    // Each field is checked as soon as it is read, so that the focus goes to the first one at fault.
    SlotEdit edit;
    edit.slot = m_nCurScenario;
    const QString nameText = m_editName->text();
    const CodePage page = m_options.codePage;
    edit.name = codepagetext::fromUnicode(nameText, page);
    if (!edit.name)
        return refuseField(m_editName, unmappableMessage(nameText, tr("name"), page));
    // Just the slot and the name are filled in so far, so a failure is shown at the name field.
    if (const auto failure = edit.check())
        return refuseField(m_editName, translated("FieldCheck", fieldCheckMessage(*failure)));

    const QString typedDescription = descriptionText();
    edit.description = codepagetext::descriptionFromControl(typedDescription, page);
    if (!edit.description)
        return refuseField(m_editDescription, unmappableMessage(typedDescription, tr("description"), page));
    // The name has passed the check above, so a failure now is put down to the description.
    if (const auto failure = edit.check())
        return refuseField(m_editDescription, translated("FieldCheck", fieldCheckMessage(*failure)));

    edit.active = m_checkActive->isChecked();
    m_scenario = edit.applyTo(m_scenario);
    return true;
}

void CQuorvaldView::OnApplyChanges()
{
    if (!m_document || !UpdateData(true))
        return;
    if (isUnusedByGame(m_nCurScenario)) {
        const auto answer = m_prompts.ask(this, translated("FieldCheck", kUnusedSlotQuestion), tr("Warning"),
                                          UserPrompts::Buttons::yesNo, UserPrompts::Icon::question);
        if (answer != UserPrompts::Answer::yes)
            return;
    }
    // Naming this view as the sender keeps it out of the update, so it refreshes its own line and
    // form next. Reading the form back from the document also empties the fields' undo histories
    // and disables Apply Changes.
    m_document->applyScenario(m_nCurScenario, m_scenario, this);
    showListLine(m_nCurScenario);
    showStoredScenario();
}

void CQuorvaldView::OnFindFirst() { findFrom(0); }

// Starts behind the current slot and does not wrap around: from slot 39 of 40 the search begins at
// 40, looks at nothing and reports that the text was not found.
void CQuorvaldView::OnFindNext() { findFrom(m_nCurScenario + 1); }

void CQuorvaldView::findFrom(int first)
{
    const QString text = m_editFind->text();
    if (text.isEmpty() || !m_document)
        return;
    // Read at every search, so that a change of the option applies at once.
    const bool ignoreCase = m_options.m_bIgnoreCase;
    // A text with a character outside the code page occurs in no stored name.
    const CodePage page = m_options.codePage;
    const std::optional<std::string> typed = codepagetext::fromUnicode(text, page);
    if (typed) {
        // The search runs on the bytes of the code page, so both sides are lowered by that page's
        // rules. A match anywhere within the name counts.
        const std::string wanted = ignoreCase ? codepage::toLower(page, *typed) : *typed;
        for (int i = std::max(first, 0); i < MAX_SCENARIOS; ++i) {
            const std::string name = m_document->GetScenario(i).GetName();
            if ((ignoreCase ? codepage::toLower(page, name) : name).find(wanted) == std::string::npos)
                continue;
            {
                // The row is set silently and the handler called once by hand. If the match is the
                // slot already shown, the handler returns early and the form keeps its edits.
                const QSignalBlocker block(m_listScenarios);
                m_listScenarios->setCurrentRow(i);
            }
            OnSelChangeScenarios();
            return;
        }
    }
    m_prompts.message(this, tr("String not found in this list"), tr("Find"), UserPrompts::Icon::none);
}

void CQuorvaldView::focusFindText()
{
    m_editFind->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it.
    m_editFind->selectAll();
}

void CQuorvaldView::OnChangeFindText()
{
    const bool hasText = !m_editFind->text().isEmpty();
    m_btnFindFirst->setEnabled(hasText);
    m_btnFindNext->setEnabled(hasText);
}

void CQuorvaldView::OnEditCopy()
{
    // UpdateData() puts the typed values into the working copy so that they are copied too. The
    // copy must be put back afterwards: hasUnappliedEdits() compares the fields with it, and edits
    // not yet applied would otherwise pass for stored ones.
    const SCENARIO kept = m_scenario;
    // On a failed check its message has been shown and the working copy
    // still holds the scenario as loaded, which is what gets copied.
    UpdateData(true);
    const SCENARIO::Image image = m_scenario.toImage();
    m_scenario = kept;
    scenarioclipboard::put(*QGuiApplication::clipboard(), image);
}

void CQuorvaldView::onEditPaste()
{
    const auto record = scenarioclipboard::get(*QGuiApplication::clipboard());
    if (!record)
        return;
    // As if typed: nothing is stored before Apply Changes, whose checks and
    // questions apply as for typing. The texts end at their first NUL, as
    // the file's reader takes them.
    const CodePage page = m_options.codePage;
    m_editName->setText(codepagetext::toUnicode(record->GetName(), page));
    m_editDescription->setPlainText(codepagetext::descriptionToControl(record->GetDescription(), page));
    m_checkActive->setChecked(record->bActive != 0);
    // Needed for the check box: setChecked() emits toggled but not clicked, which is what
    // CheckForChanges is connected to. If the pasted record differs in the active flag alone, this
    // call is the one that enables Apply Changes.
    CheckForChanges();
}

// With the command grey, EditShortcutFilter leaves its keys to the focused field, which cuts its
// selected text.
void CQuorvaldView::OnUpdateEditCut(QAction& command) const { command.setEnabled(false); }

void CQuorvaldView::OnUpdateEditCopy(QAction& command) const
{
    command.setEnabled(m_options.isScenarioFormatRegistered());
}

void CQuorvaldView::OnUpdateEditPaste(QAction& command) const
{
    // Without a scenario on the clipboard the command is grey, and the paste keys then put plain
    // text into the focused field.
    command.setEnabled(scenarioclipboard::holds(*QGuiApplication::clipboard()));
}
