/*
 * Shows how two scenario tables differ, one line per result, and copies chosen slots from one side
 * to the other. `open` is the way in: it stores both sides, compares them, loads the display
 * options and fills the list. `m_results` and `m_slots` come from the last comparison and run in
 * step; a row keeps its index into them, since hidden kinds make row numbers differ. Copying
 * changes a side's document and compares again, while a change of option or code page only refills
 * the list from the stored results.
 */
#include "gui/compare/compareresultsdlg.h"

#include "core/settings/settingsfile.h"
#include "gui/common/codepagetext.h"
#include "gui/common/translated.h"
#include "gui/common/widgets.h"
#include "core/compare/comparescenarios.h"
#include "core/settings/settingsfile.h"
#include "gui/document/quorvalddoc.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

constexpr std::string_view kCompareSection = "Compare";

// The check boxes in the window's tab order, down the columns of a grid two rows high.
constexpr CCompareResult::Kind kTabOrder[] = {CCompareResult::kindMatch, CCompareResult::kindModified,
                                              CCompareResult::kindAdded, CCompareResult::kindDeleted,
                                              CCompareResult::kindMoved};

QString text(std::string_view latin1) { return QString::fromLatin1(latin1.data(), qsizetype(latin1.size())); }

// A side's table as it is now: its document's while that is open.
const ScenarioTable& tableOf(const CompareSide& side) { return side.doc ? side.doc->table() : side.table; }

// The words that a line may hold after its name.
constexpr const char* kLineWords[] = {comparewords::kMatches,           comparewords::kMovedTo,
                                      comparewords::kDeleted,           comparewords::kModified,
                                      comparewords::kNameChanged,       comparewords::kDescriptionChanged,
                                      comparewords::kActiveChanged,     comparewords::kAdded};

// The words of a line after its name, each in the user's language; the rest
// (", " between them, the slot of a move) as it is.
QString translatedWords(std::string_view words)
{
    QString shown;
    while (!words.empty()) {
        // The first entry that matches wins, so a word that begins with another must stand before
        // it in the table. An entry must not be empty, or the loop would stop advancing.
        const auto word = std::find_if(std::begin(kLineWords), std::end(kLineWords),
                                       [words](const char* w) { return words.starts_with(w); });
        if (word == std::end(kLineWords)) {
            shown += QLatin1Char(words.front());
            words.remove_prefix(1);
            continue;
        }
        shown += translated("CompareScenarios", *word);
        words.remove_prefix(std::strlen(*word));
    }
    return shown;
}

// A line as the window shows it: the slot and the name through the code
// page, the words translated. The words follow the name's last ") ", as
// they hold none themselves.
QString shownLine(const std::string& line, CodePage page)
{
    std::string_view rest = line;
    QString shown;
    if (rest.starts_with(comparewords::kTarget)) {
        shown = translated("CompareScenarios", comparewords::kTarget);
        rest.remove_prefix(std::strlen(comparewords::kTarget));
    }
    // A name may hold ") " itself, hence the search from the end: for "7 (A) B) X" it finds
    // position 7, so the first 9 bytes go through the code page and "X" to the translation.
    // Without a match the whole rest is shown as a name.
    const auto nameEnd = rest.rfind(") ");
    const std::size_t words = nameEnd == std::string_view::npos ? rest.size() : nameEnd + 2;
    return shown + codepagetext::toUnicode(rest.substr(0, words), page) + translatedWords(rest.substr(words));
}

} // namespace

CCompareResultsDlg::CCompareResultsDlg(SettingsFile& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    // The window deletes itself when closed, so it must be created with new, as `open` does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Comparison Results"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    auto* label = new QLabel(tr("Results"), this);
    label->setAlignment(Qt::AlignCenter);

    m_listResults = new QListWidget(this);
    m_listResults->setObjectName(QStringLiteral("listResults"));
    m_listResults->setAccessibleName(tr("Results"));
    m_listResults->setSortingEnabled(false);
    m_listResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listResults->setContextMenuPolicy(Qt::CustomContextMenu);
    label->setBuddy(m_listResults);

    // Shown only for a side that is an open document (see Open).
    m_actCopyToTarget = new QAction(tr("Copy to Target"), this);
    m_actCopyToReference = new QAction(tr("Copy to Reference"), this);
    m_btnCopyToTarget = makeButton(m_actCopyToTarget->text(), QStringLiteral("btnCopyToTarget"), this);
    m_btnCopyToReference = makeButton(m_actCopyToReference->text(), QStringLiteral("btnCopyToReference"), this);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(m_btnCopyToTarget);
    copyRow->addWidget(m_btnCopyToReference);
    copyRow->addStretch(1);
    connect(m_actCopyToTarget, &QAction::triggered, this, &CCompareResultsDlg::copyToTarget);
    connect(m_actCopyToReference, &QAction::triggered, this, &CCompareResultsDlg::copyToReference);
    // The button goes through its action, so button and context menu share one copy path.
    connect(m_btnCopyToTarget, &QPushButton::clicked, m_actCopyToTarget, &QAction::trigger);
    connect(m_btnCopyToReference, &QPushButton::clicked, m_actCopyToReference, &QAction::trigger);
    connect(m_listResults, &QListWidget::itemSelectionChanged, this, &CCompareResultsDlg::updateCopyCommands);
    connect(m_listResults, &QWidget::customContextMenuRequested, this, &CCompareResultsDlg::showLineMenu);
    m_btnCopyToTarget->setVisible(false);
    m_btnCopyToReference->setVisible(false);

    auto* group = new QGroupBox(tr("Display options"), this);
    group->setAccessibleName(tr("Display options"));
    auto* grid = new QGridLayout(group);
    QWidget* previous = m_listResults;
    for (int i = 0; i < static_cast<int>(std::size(kTabOrder)); ++i) {
        // This needs `kCompareKinds` to hold each kind at the index of its own value. The grid
        // fills column by column: entry 3 goes to row 1, column 1, and entry 4 to row 0, column 2.
        const CompareKind& kind = kCompareKinds[kTabOrder[i]];
        QCheckBox* box = makeCheckBox(translated("CompareKinds", kind.checkBoxText), text(kind.checkBoxName), group);
        m_checkShow[kind.kind] = box;
        grid->addWidget(box, i % 2, i / 2);
        setTabOrder(previous, box);
        previous = box;
        // `clicked` and not `toggled`: setChecked in `DoDataExchange` doesn't emit it, so loading
        // the options doesn't write them back.
        connect(box, &QCheckBox::clicked, this, &CCompareResultsDlg::OnShowOption);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_listResults, 1);
    layout->addLayout(copyRow);
    layout->addWidget(group);
    updateCopyCommands();

    // 244 by 198 dialog units of the 8-point system font.
    resize(366, 322);
}

CCompareResultsDlg::~CCompareResultsDlg() = default;

void CCompareResultsDlg::OnInitDialog()
{
    for (const CompareKind& kind : kCompareKinds)
        m_show[kind.kind] = m_settings.GetProfileInt(kCompareSection, kind.settingsKey, 1);
    // Has to come before the fill, as it also resets flags that are out of range, and the fill
    // reads the flags directly.
    DoDataExchange(false);
    FillResultList();
}

QString CCompareResultsDlg::captionOf(const QString& reference, const QString& target)
{
    return tr("Comparison of %1 to %2").arg(reference, target);
}

CCompareResultsDlg* CCompareResultsDlg::open(SettingsFile& settings, QWidget* owner, CompareSide reference,
                                             CompareSide target, CodePage page)
{
    auto* window = new CCompareResultsDlg(settings, owner);
    window->m_codePage = page;
    window->m_reference = std::move(reference);
    window->m_target = std::move(target);
    // The comparison needs both sides in place, and `OnInitDialog` fills the list from its
    // results, so the order of these calls matters.
    window->compareTables();
    window->OnInitDialog();
    window->setWindowTitle(captionOf(window->m_reference.name, window->m_target.name));
    // The button of a side that is an open document; it turns grey when the
    // document closes.
    const std::pair<CompareSide*, QPushButton*> copies[] = {{&window->m_target, window->m_btnCopyToTarget},
                                                           {&window->m_reference, window->m_btnCopyToReference}};
    for (const auto& [side, button] : copies) {
        button->setVisible(!side->doc.isNull());
        // By the time `destroyed` is emitted the QPointer is already null, so `updateCopyCommands`
        // sees the document as gone. With the window as receiver, the connection ends if the
        // window is deleted first.
        if (side->doc)
            connect(side->doc, &QObject::destroyed, window, &CCompareResultsDlg::updateCopyCommands);
    }
    window->updateCopyCommands();
    window->showNormal();
    return window;
}

void CCompareResultsDlg::copyToTarget() { copySelected(m_target, m_reference, m_actCopyToTarget->text()); }

void CCompareResultsDlg::copyToReference() { copySelected(m_reference, m_target, m_actCopyToReference->text()); }

void CCompareResultsDlg::copySelected(CompareSide& to, const CompareSide& from, const QString& step)
{
    if (!to.doc)
        return;
    const ScenarioTable& source = tableOf(from);
    // All chosen slots are gathered in a copy and handed over in one `replaceTable`, so the
    // document is changed once however many lines are selected.
    ScenarioTable table = to.doc->table();
    for (const QListWidgetItem* item : m_listResults->selectedItems()) {
        const auto line = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
        if (line >= m_slots.size())
            continue;
        // The same slot number is used in both tables, the reference's by preference: slots 4 and
        // 9 copy slot 4, while -1 and 9 copy slot 9.
        const int slot = m_slots[line].referenceSlot >= 0 ? m_slots[line].referenceSlot : m_slots[line].targetSlot;
        table[static_cast<std::size_t>(slot)] = source[static_cast<std::size_t>(slot)];
    }
    if (table != to.doc->table())
        to.doc->replaceTable(table, step);
    // Rebuilding the list deletes its rows, so this has to follow the loop over the selected ones.
    compareSides();
}

void CCompareResultsDlg::compareTables()
{
    // A document that closes later leaves its table as last compared.
    for (CompareSide* side : {&m_reference, &m_target}) {
        if (side->doc)
            side->table = side->doc->table();
    }
    CompareScenarios(m_reference.table, m_target.table, m_results, m_slots);
}

void CCompareResultsDlg::compareSides()
{
    compareTables();
    FillResultList();
}

void CCompareResultsDlg::updateCopyCommands()
{
    const bool selected = !m_listResults->selectedItems().isEmpty();
    const std::pair<QAction*, QPushButton*> commands[] = {{m_actCopyToTarget, m_btnCopyToTarget},
                                                         {m_actCopyToReference, m_btnCopyToReference}};
    // Must list the sides in the order of `commands`, as both are read with the same index.
    const CompareSide* sides[] = {&m_target, &m_reference};
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        const auto& [action, button] = commands[i];
        const bool open = !sides[i]->doc.isNull();
        // The action is hidden when there is no open document to copy into, and grey when there is
        // one but no line is selected. The button turns grey in both cases and keeps its place,
        // since `open` decides its visibility.
        action->setVisible(open);
        action->setEnabled(open && selected);
        button->setEnabled(open && selected);
    }
}

void CCompareResultsDlg::showLineMenu(const QPoint& pos)
{
    if (!m_listResults->itemAt(pos) || !(m_actCopyToTarget->isVisible() || m_actCopyToReference->isVisible()))
        return;
    // popup() returns at once, so the menu has to live on the heap and delete itself on closing;
    // the actions belong to the window and outlast it.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("lineMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : {m_actCopyToTarget, m_actCopyToReference}) {
        if (action->isVisible())
            menu->addAction(action);
    }
    menu->popup(m_listResults->viewport()->mapToGlobal(pos));
}

void CCompareResultsDlg::setCodePage(CodePage page)
{
    // The results hold their text as bytes, so a new code page needs no new comparison.
    m_codePage = page;
    FillResultList();
}

void CCompareResultsDlg::DoDataExchange(bool save)
{
    // Saving gives 0 or 1. Loading turns a stored 7 into 0, which clears the box and hides the
    // kind; a stored 2 stays and counts as shown.
    for (const CompareKind& kind : kCompareKinds) {
        QCheckBox* box = m_checkShow[kind.kind];
        int& flag = m_show[kind.kind];
        if (save) {
            flag = box->isChecked() ? 1 : 0;
        } else {
            // A check box holds 0, 1 or 2; anything else is taken as 0.
            if (flag < 0 || flag > 2)
                flag = 0;
            box->setChecked(flag != 0);
        }
    }
}

void CCompareResultsDlg::OnShowOption()
{
    DoDataExchange(true);
    // The five options in one write of the settings file.
    std::vector<SettingsFile::IntEntry> values;
    for (const CompareKind& kind : kCompareKinds)
        values.emplace_back(kind.settingsKey, m_show[kind.kind]);
    m_settings.writeProfileInts(kCompareSection, values);
    FillResultList();
}

void CCompareResultsDlg::FillResultList()
{
    // Painting is held back while the rows are rebuilt, then done once at the end.
    m_listResults->setUpdatesEnabled(false);
    m_listResults->clear();
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        const CCompareResult& result = m_results[i];
        const CompareKind* kind = findCompareKind(result.m_nKind);
        // An unknown kind is left out, as is one switched off. With result 1 of three hidden this
        // way, row 1 of the list holds result 2, which is why the index is stored in the item.
        if (!kind || m_show[kind->kind] == 0)
            continue;
        auto* item = new QListWidgetItem(shownLine(result.m_strText, m_codePage));
        // The line of m_results that the row shows.
        item->setData(Qt::UserRole, static_cast<int>(i));
        m_listResults->addItem(item);
    }
    m_listResults->setUpdatesEnabled(true);
    m_listResults->viewport()->update();
}

void CCompareResultsDlg::keyPressEvent(QKeyEvent* event)
{
    // With no default button, Enter dismisses the window as Escape does.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // Enter on the number pad comes with KeypadModifier, hence the two values accepted above;
        // with Shift or Ctrl held the key goes to QDialog.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            close();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
