/*
 * Runs the dialog that picks two scenario tables and hands them to a results window. The two sides
 * share one set of methods: `referenceSide` and `targetSide` wrap each side's controls and members
 * in a `Side`, which `browse`, `checkSide` and `sideTable` work on without knowing which it is.
 * The stored names and document pointers are the state, and `UpdateData` moves the names to and
 * from the fields. Compare takes over the typed names, checks both sides, fetches the tables and
 * only then opens the window and closes the dialog.
 */
#include "gui/compare/comparedlg.h"

#include "core/compare/filefilter.h"
#include "gui/common/userprompts.h"
#include "gui/common/widgets.h"
#include "gui/compare/comparedfile.h"
#include "gui/compare/compareresultsdlg.h"
#include "gui/compare/selectdocdlg.h"
#include "gui/document/quorvalddoc.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <unistd.h>

#include <utility>
#include <vector>

// One side of the comparison: its controls, name, stored document and the
// words of its checks.
struct CCompareDlg::Side {
    QLineEdit* edit;
    QRadioButton* document;
    // References to the dialog's members, so a choice made through a `const Side&` is still stored
    // in the dialog; a Side must not outlive it.
    QString& name;
    QPointer<CQuorvaldDoc>& doc;
    QString cannotRead;
    QString notOpen;
};

namespace {

// The kinds of document the file browser offers: the editor has one. Its
// name is shown translated.
const std::vector<DocumentFileType> kDocumentTypes = {
    {QT_TRANSLATE_NOOP("CCompareDlg", "Quorvald Files (*.bin)"), ".bin"}};

// True when the file can be opened for reading, as the C library's access() says.
bool canRead(const QString& name)
{
    // The C string handed to access() ends at the first null character, so "a.bin" followed by one
    // and more text would be tested as "a.bin".
    if (name.contains(QChar(0)))
        return false;
    return ::access(QFile::encodeName(name).constData(), R_OK) == 0;
}

// One side's group: the name field above, the mode and the Browse button
// below. `key` names the controls ("Reference": editReference,
// radioReferenceDocument, radioReferenceFile, btnBrowseReference).
QGroupBox* makeSide(const QString& title, const QString& key, QWidget* parent, QLineEdit*& edit,
                    QRadioButton*& document, QRadioButton*& file, QPushButton*& browse)
{
    auto* group = new QGroupBox(title, parent);
    group->setAccessibleName(title);
    edit = makeLineEdit(title, QStringLiteral("edit") + key, group);
    // Radio buttons exclude each other among those with the same parent; giving each side its own
    // group keeps the two modes independent.
    document = makeRadio(QObject::tr("Document"), QStringLiteral("radio%1Document").arg(key), group);
    file = makeRadio(QObject::tr("File"), QStringLiteral("radio%1File").arg(key), group);
    browse = makeButton(QObject::tr("Browse"), QStringLiteral("btnBrowse") + key, group);

    auto* row = new QHBoxLayout;
    row->addWidget(document);
    row->addWidget(file);
    row->addStretch(1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(edit);
    layout->addLayout(row);
    return group;
}

} // namespace

CCompareDlg::CCompareDlg(const CompareServices& services, QWidget* parent) : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("IDD_COMPARE"));
    setWindowTitle(tr("Select file to compare"));
    // This replaces the whole set of flags, so Qt::Dialog has to be named again.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    QGroupBox* reference = makeSide(tr("Reference file"), QStringLiteral("Reference"), this, m_editReference,
                                    m_radioReferenceDocument, m_radioReferenceFile, m_btnBrowseReference);
    QGroupBox* target = makeSide(tr("Target file"), QStringLiteral("Target"), this, m_editTarget,
                                 m_radioTargetDocument, m_radioTargetFile, m_btnBrowseTarget);

    m_btnCompare = makeButton(tr("Compare"), QStringLiteral("btnCompare"), this);
    // makeButton turned auto-default off for all the buttons here, so this is the one that Enter
    // presses from a field.
    m_btnCompare->setDefault(true);
    m_btnCancel = makeButton(tr("Cancel"), QStringLiteral("btnCancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnCompare);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reference);
    layout->addWidget(target);
    layout->addLayout(buttons);

    // Each call links one pair, building a chain; a control added in between needs the links on
    // both its sides changed.
    setTabOrder(m_editReference, m_radioReferenceDocument);
    setTabOrder(m_radioReferenceDocument, m_radioReferenceFile);
    setTabOrder(m_radioReferenceFile, m_btnBrowseReference);
    setTabOrder(m_btnBrowseReference, m_editTarget);
    setTabOrder(m_editTarget, m_radioTargetDocument);
    setTabOrder(m_radioTargetDocument, m_radioTargetFile);
    setTabOrder(m_radioTargetFile, m_btnBrowseTarget);
    setTabOrder(m_btnBrowseTarget, m_btnCompare);
    setTabOrder(m_btnCompare, m_btnCancel);

    connect(m_btnBrowseReference, &QPushButton::clicked, this, &CCompareDlg::OnBrowseReference);
    connect(m_btnBrowseTarget, &QPushButton::clicked, this, &CCompareDlg::OnBrowseTarget);
    connect(m_btnCompare, &QPushButton::clicked, this, &CCompareDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // 154 by 141 dialog units of the 8-point system font.
    resize(231, 229);
}

CCompareDlg::~CCompareDlg() = default;

CCompareDlg::Side CCompareDlg::referenceSide()
{
    // Filled by position: the two message texts are both QString, so swapping them would compile
    // and show the wrong message.
    return {m_editReference,
            m_radioReferenceDocument,
            m_strReference,
            m_pReferenceDoc,
            tr("Cannot read the reference file you specified."),
            tr("The reference document you specified is not currently open.")};
}

CCompareDlg::Side CCompareDlg::targetSide()
{
    return {m_editTarget,
            m_radioTargetDocument,
            m_strTarget,
            m_pTargetDoc,
            tr("Cannot read the target file you specified."),
            tr("The target document you specified is not currently open.")};
}

void CCompareDlg::OnInitDialog()
{
    m_radioReferenceDocument->setChecked(true);
    m_radioTargetDocument->setChecked(true);
    UpdateData(false);
    m_editReference->setFocus(Qt::OtherFocusReason);
}

int CCompareDlg::DoModal()
{
    // Without this step neither mode would be checked, and the later tests would treat both sides
    // as files.
    OnInitDialog();
    return exec();
}

void CCompareDlg::UpdateData(bool save)
{
    if (save) {
        m_strReference = m_editReference->text();
        m_strTarget = m_editTarget->text();
    } else {
        m_editReference->setText(m_strReference);
        m_editTarget->setText(m_strTarget);
    }
}

void CCompareDlg::OnBrowseReference() { browse(referenceSide()); }

void CCompareDlg::OnBrowseTarget() { browse(targetSide()); }

void CCompareDlg::browse(const Side& side)
{
    if (side.document->isChecked()) {
        CSelectDocDlg chooser(m_services.openDocuments(), this);
        // The chooser starts from the current choice; name and document are replaced together on
        // acceptance, and both stay on a cancel.
        chooser.m_strSelected = side.name;
        chooser.m_pSelectedDoc = side.doc;
        if (chooser.DoModal() == QDialog::Accepted) {
            side.name = chooser.m_strSelected;
            side.doc = chooser.m_pSelectedDoc;
        }
    } else {
        // A copy, since the names are translated in place and the constant must keep the source
        // texts that tr() looks up.
        std::vector<DocumentFileType> types = kDocumentTypes;
        for (DocumentFileType& type : types)
            type.filterName = tr(type.filterName.c_str()).toStdString();
        std::string filter;
        std::string defaultExtension;
        BuildFileFilter(types, filter, defaultExtension);
        QStringList filters;
        for (const std::string& entry : nameFiltersFromFileFilter(filter))
            filters.append(QString::fromStdString(entry));
        const auto chosen = m_services.prompts.chooseOpenFile(
            this, {tr("Open"), filters, QString(), QString::fromStdString(defaultExtension)});
        if (chosen) {
            // A document chosen earlier must not stay paired with the file's name; after a switch
            // back to Document mode the side then fails the not-open check.
            side.doc = nullptr;
            side.name = QFileInfo(*chosen).absoluteFilePath();
        }
    }
    // Both fields show the stored names again; typed text not yet taken
    // over by a Compare is replaced.
    UpdateData(false);
}

// Always returns false, so that a check can show its message and fail in one statement; a null
// `focus` leaves the focus alone.
bool CCompareDlg::refuse(QLineEdit* focus, const QString& text)
{
    m_services.prompts.message(this, text);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

bool CCompareDlg::checkSide(const Side& side)
{
    if (side.name.isEmpty())
        return refuse(side.edit, tr("You must specify a file to compare to"));
    if (!side.document->isChecked() && !canRead(side.name))
        return refuse(side.edit, side.cannotRead);
    // The QPointer turns null when its document is destroyed, so one closed since it was chosen is
    // caught here. Passing this check is what lets `sideTable` dereference the pointer.
    if (side.document->isChecked() && !side.doc)
        return refuse(nullptr, side.notOpen);
    return true;
}

// The result points into the open document or into `fromFile`, so the caller keeps both alive
// while using it.
const ScenarioTable* CCompareDlg::sideTable(const Side& side, std::optional<ScenarioTable>& fromFile)
{
    // A side in File mode is the named file as it is on disk, even when a
    // document was chosen for it before the mode was switched.
    if (side.document->isChecked())
        return &side.doc->table();
    fromFile = readComparedFile(m_services, this, side.name);
    return fromFile ? &*fromFile : nullptr;
}

void CCompareDlg::OnOK()
{
    UpdateData(true);
    const Side reference = referenceSide();
    const Side target = targetSide();
    // The target is checked only once the reference has passed, so a press reports a single
    // problem.
    if (!checkSide(reference) || !checkSide(target))
        return;
    // The names are compared letter for letter whatever the modes, so "A.bin" and "a.bin" count as
    // two files.
    if (m_strReference == m_strTarget) {
        refuse(nullptr, tr("Cannot compare a file to itself."));
        return;
    }

    // A file that cannot be read has been reported by the reader, and the
    // dialog stays open for another try.
    std::optional<ScenarioTable> referenceFile;
    std::optional<ScenarioTable> targetFile;
    const ScenarioTable* referenceTable = sideTable(reference, referenceFile);
    if (!referenceTable)
        return;
    const ScenarioTable* targetTable = sideTable(target, targetFile);
    if (!targetTable)
        return;

    // A side in Document mode stays its document, which Copy can change.
    const auto sideOf = [](const Side& side, const ScenarioTable& table) {
        // A null document marks the side as a plain file; the results window then offers no copy
        // into it, even if a document had been chosen before the mode was switched.
        return CompareSide{side.name, side.document->isChecked() ? side.doc : nullptr, table};
    };
    // `open` takes both sides by value, so the window doesn't depend on the tables read above,
    // which end with this method.
    CCompareResultsDlg::open(m_services.settings, m_services.resultsOwner, sideOf(reference, *referenceTable),
                             sideOf(target, *targetTable), m_services.codePage);
    accept();
}
