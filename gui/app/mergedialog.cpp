/*
 * Asks the user to settle each conflict of a merge, showing both values as text beside a pair of
 * radio buttons. The constructor builds one group per conflict and records its two buttons in
 * m_choices, in the order of the conflicts. From then on the radio buttons are the only record of
 * the decision: useForAll() sets them in bulk and choices() reads them back. The conflicts are
 * needed only during construction, since the labels hold their own text.
 */
#include "gui/app/mergedialog.h"

#include "gui/common/codepagetext.h"
#include "gui/common/widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <string>

namespace {

QString fieldTitle(MergeField field)
{
    switch (field) {
    case MergeField::name:
        return QObject::tr("Name");
    case MergeField::description:
        return QObject::tr("Description");
    case MergeField::flag:
        break;
    }
    return QObject::tr("Active");
}

// A value as the form would show it; a flag byte other than 0 and 1 is named,
// since two such values may differ while both are active.
QString shownValue(MergeField field, const MergeValue& value, CodePage page)
{
    if (field == MergeField::flag) {
        // The field decides which type the value has to hold; std::get throws
        // std::bad_variant_access if the two disagree.
        const int flag = std::get<std::uint8_t>(value);
        if (flag == 0)
            return QObject::tr("Inactive");
        if (flag == 1)
            return QObject::tr("Active");
        return QObject::tr("Active (flag %1)").arg(flag);
    }
    // Descriptions take their own conversion for a text control, while names are only converted
    // through the code page.
    const std::string& text = std::get<std::string>(value);
    return field == MergeField::description ? codepagetext::descriptionToControl(text, page)
                                            : codepagetext::toUnicode(text, page);
}

// The value beside its choice; named after it ("yoursValue", "onDiskValue").
QLabel* valueLabel(const QString& text, QRadioButton* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(buddy->objectName() + QStringLiteral("Value"));
    // Scenario text is shown literally, so that a value containing something like "<b>" is not
    // rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setBuddy(buddy);
    return label;
}

} // namespace

MergeDialog::MergeDialog(const QString& name, const std::vector<MergeConflict>& conflicts, CodePage page,
                         QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("mergeDialog"));
    setWindowTitle(tr("Merge %1").arg(name));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* intro = new QLabel(tr("Your version and the file on disk both changed these fields. "
                                "Choose which value to keep for each."),
                             this);
    intro->setWordWrap(true);

    // Created without a parent; the scroll area takes ownership when setWidget() is called below.
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    for (std::size_t i = 0; i < conflicts.size(); ++i) {
        const MergeConflict& conflict = conflicts[i];
        // The slot number is padded to two digits, so slot 7 with a name conflict is titled "Slot
        // 07: Name".
        auto* group = new QGroupBox(
            tr("Slot %1: %2").arg(conflict.slot, 2, 10, QLatin1Char('0')).arg(fieldTitle(conflict.field)), list);
        group->setObjectName(QStringLiteral("conflict%1").arg(i));
        group->setAccessibleName(group->title());
        Choice choice{makeRadio(tr("Yours"), QStringLiteral("yours"), group),
                      makeRadio(tr("On disk"), QStringLiteral("onDisk"), group)};
        // A button group per conflict makes its two radios exclusive, so a choice here leaves the
        // other conflicts alone.
        auto* buttons = new QButtonGroup(group);
        buttons->addButton(choice.yours);
        buttons->addButton(choice.onDisk);
        choice.yours->setChecked(true);

        auto* grid = new QGridLayout(group);
        grid->addWidget(choice.yours, 0, 0);
        grid->addWidget(choice.onDisk, 0, 1);
        grid->addWidget(valueLabel(shownValue(conflict.field, conflict.mine, page), choice.yours, group), 1, 0);
        grid->addWidget(valueLabel(shownValue(conflict.field, conflict.theirs, page), choice.onDisk, group), 1, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        listLayout->addWidget(group);
        // Appended once per conflict, so entry i belongs to conflicts[i]; choices() relies on this
        // order.
        m_choices.append(choice);
    }
    // Takes up the spare height, so that a few groups stay together at the top instead of
    // spreading out.
    listLayout->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("conflicts"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);

    QPushButton* allYours = makeButton(tr("Use Yours for All"), QStringLiteral("btnUseYours"), this);
    QPushButton* allOnDisk = makeButton(tr("Use On Disk for All"), QStringLiteral("btnUseOnDisk"), this);
    QPushButton* ok = makeButton(tr("OK"), QStringLiteral("btnOK"), this);
    ok->setDefault(true);
    QPushButton* cancel = makeButton(tr("Cancel"), QStringLiteral("btnCancel"), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(allYours);
    buttonRow->addWidget(allOnDisk);
    buttonRow->addStretch(1);
    buttonRow->addWidget(ok);
    buttonRow->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttonRow);

    // The bulk buttons only set the radios and leave the dialog open, so single conflicts can
    // still be changed before OK.
    connect(allYours, &QPushButton::clicked, this, [this] { useForAll(MergeSide::mine); });
    connect(allOnDisk, &QPushButton::clicked, this, [this] { useForAll(MergeSide::theirs); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(dialogUnitsX(this, 320), dialogUnitsY(this, 240));
}

MergeDialog::~MergeDialog() = default;

// Reads the radios as they stand, even after Cancel, so the caller has to look at the dialog's
// result before using the sides.
std::vector<MergeSide> MergeDialog::choices() const
{
    std::vector<MergeSide> sides;
    sides.reserve(static_cast<std::size_t>(m_choices.size()));
    for (const Choice& choice : m_choices)
        sides.push_back(choice.onDisk->isChecked() ? MergeSide::theirs : MergeSide::mine);
    return sides;
}

void MergeDialog::useForAll(MergeSide side)
{
    // Checking one radio of a pair unchecks the other through their button group, so nothing has
    // to be cleared here.
    for (const Choice& choice : m_choices)
        (side == MergeSide::theirs ? choice.onDisk : choice.yours)->setChecked(true);
}
