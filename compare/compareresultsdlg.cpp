#include "compare/compareresultsdlg.h"

#include "gui/codepagetext.h"
#include "gui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The options' keys, in the order in which they are read and written.
constexpr const char* kShowMatch = "ShowMatch";
constexpr const char* kShowDeleted = "ShowDeleted";
constexpr const char* kShowAdded = "ShowAdded";
constexpr const char* kShowModified = "ShowModified";
constexpr const char* kShowMoved = "ShowMoved";

} // namespace

CCompareResultsDlg::CCompareResultsDlg(CompareOptionsStore& options, QWidget* parent)
    : QDialog(parent), m_options(options)
{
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
    label->setBuddy(m_listResults);

    auto* group = new QGroupBox(tr("Display options"), this);
    group->setAccessibleName(tr("Display options"));
    m_checkMatch = MakeCheckBox(tr("Show matching"), QStringLiteral("showMatch"), group);
    m_checkModified = MakeCheckBox(tr("Show modified"), QStringLiteral("showModified"), group);
    m_checkAdded = MakeCheckBox(tr("Show added"), QStringLiteral("showAdded"), group);
    m_checkDeleted = MakeCheckBox(tr("Show deleted"), QStringLiteral("showDeleted"), group);
    m_checkMoved = MakeCheckBox(tr("Show moved"), QStringLiteral("showMoved"), group);

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_checkMatch, 0, 0);
    grid->addWidget(m_checkModified, 1, 0);
    grid->addWidget(m_checkAdded, 0, 1);
    grid->addWidget(m_checkDeleted, 1, 1);
    grid->addWidget(m_checkMoved, 0, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_listResults, 1);
    layout->addWidget(group);

    setTabOrder(m_listResults, m_checkMatch);
    setTabOrder(m_checkMatch, m_checkModified);
    setTabOrder(m_checkModified, m_checkAdded);
    setTabOrder(m_checkAdded, m_checkDeleted);
    setTabOrder(m_checkDeleted, m_checkMoved);

    for (QCheckBox* box : {m_checkMatch, m_checkDeleted, m_checkAdded, m_checkModified, m_checkMoved})
        connect(box, &QCheckBox::clicked, this, &CCompareResultsDlg::OnShowOption);

    // 244 by 198 dialog units of the 8-point system font.
    resize(366, 322);
}

CCompareResultsDlg::~CCompareResultsDlg() = default;

void CCompareResultsDlg::OnInitDialog()
{
    m_bShowMatch = m_options.GetProfileInt(kCompareSection, kShowMatch, 1);
    m_bShowDeleted = m_options.GetProfileInt(kCompareSection, kShowDeleted, 1);
    m_bShowAdded = m_options.GetProfileInt(kCompareSection, kShowAdded, 1);
    m_bShowModified = m_options.GetProfileInt(kCompareSection, kShowModified, 1);
    m_bShowMoved = m_options.GetProfileInt(kCompareSection, kShowMoved, 1);
    DoDataExchange(false);
    FillResultList();
}

QString CCompareResultsDlg::Caption(const QString& reference, const QString& target)
{
    return tr("Comparison of %1 to %2").arg(reference, target);
}

CCompareResultsDlg* CCompareResultsDlg::Open(CompareOptionsStore& options, QWidget* owner,
                                             std::vector<CCompareResult> results, const QString& reference,
                                             const QString& target, CodePage page)
{
    auto* window = new CCompareResultsDlg(options, owner);
    window->m_codePage = page;
    window->m_results = std::move(results);
    window->OnInitDialog();
    window->setWindowTitle(Caption(reference, target));
    window->showNormal();
    return window;
}

void CCompareResultsDlg::SetCodePage(CodePage page)
{
    m_codePage = page;
    FillResultList();
}

void CCompareResultsDlg::DoDataExchange(bool save)
{
    const std::pair<QCheckBox*, int*> bindings[] = {
        {m_checkAdded, &m_bShowAdded},       {m_checkDeleted, &m_bShowDeleted}, {m_checkMatch, &m_bShowMatch},
        {m_checkModified, &m_bShowModified}, {m_checkMoved, &m_bShowMoved},
    };
    for (const auto& [box, flag] : bindings) {
        if (save) {
            *flag = box->isChecked() ? 1 : 0;
        } else {
            // A check box holds 0, 1 or 2; anything else is taken as 0.
            if (*flag < 0 || *flag > 2)
                *flag = 0;
            box->setChecked(*flag != 0);
        }
    }
}

void CCompareResultsDlg::OnShowOption()
{
    DoDataExchange(true);
    m_options.WriteProfileInt(kCompareSection, kShowMatch, m_bShowMatch);
    m_options.WriteProfileInt(kCompareSection, kShowDeleted, m_bShowDeleted);
    m_options.WriteProfileInt(kCompareSection, kShowAdded, m_bShowAdded);
    m_options.WriteProfileInt(kCompareSection, kShowModified, m_bShowModified);
    m_options.WriteProfileInt(kCompareSection, kShowMoved, m_bShowMoved);
    FillResultList();
}

void CCompareResultsDlg::FillResultList()
{
    m_listResults->setUpdatesEnabled(false);
    m_listResults->clear();
    for (const CCompareResult& result : m_results) {
        int flag = 0;
        switch (result.m_nKind) {
        case CCompareResult::kindMatch:
            flag = m_bShowMatch;
            break;
        case CCompareResult::kindDeleted:
            flag = m_bShowDeleted;
            break;
        case CCompareResult::kindAdded:
            flag = m_bShowAdded;
            break;
        case CCompareResult::kindModified:
            flag = m_bShowModified;
            break;
        case CCompareResult::kindMoved:
            flag = m_bShowMoved;
            break;
        default:
            break;
        }
        if (flag != 0)
            m_listResults->addItem(CodePageText::toUnicode(result.m_strText, m_codePage));
    }
    m_listResults->setUpdatesEnabled(true);
    m_listResults->viewport()->update();
}

void CCompareResultsDlg::keyPressEvent(QKeyEvent* event)
{
    // With no buttons, Enter dismisses the window as Escape does.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            close();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
