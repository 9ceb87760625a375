#pragma once

#include "core/scenario/scenariomerge.h"
#include "core/text/codepage.h"

#include <QDialog>
#include <QList>

#include <vector>

class QRadioButton;

// The modal dialog of a merge with the file on disk whose fields conflict:
// for each conflicting slot and field, the user's value ("Yours") beside the
// file's ("On disk"), one choice each, Yours chosen at first. The texts are
// shown through the chosen code page.
class MergeDialog : public QDialog {
    Q_OBJECT

public:
    // `name` is the document's title, for the caption "Merge NAME".
    MergeDialog(const QString& name, const std::vector<MergeConflict>& conflicts, CodePage page,
                QWidget* parent = nullptr);
    ~MergeDialog() override;

    // The side chosen for each conflict, in the conflicts' order.
    std::vector<MergeSide> choices() const;

    // "Use Yours for All" and "Use On Disk for All".
    void useForAll(MergeSide side);

private:
    struct Choice {
        QRadioButton* yours;
        QRadioButton* onDisk;
    };

    QList<Choice> m_choices;
};
