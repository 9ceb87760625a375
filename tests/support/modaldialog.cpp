#include "support/modaldialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

void answerNextModalDialog(std::function<void(QDialog*)> answer, DialogEnd end)
{
    QTimer::singleShot(0, [answer = std::move(answer), end] {
        const QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog to answer";
            return;
        }
        if (answer)
            answer(dialog);
        if (dialog && dialog->isVisible()) {
            if (end == DialogEnd::accept)
                dialog->accept();
            else
                dialog->reject();
        }
    });
}
