#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The one child of `parent`, at any depth, of type T with the object name
// `name`. A control that is missing or named twice stops the run at once:
// every check after it would read the wrong widget.
template <class T>
T* findControl(const QObject& parent, const QString& name)
{
    const QList<T*> found = parent.findChildren<T*>(name);
    if (found.size() != 1)
        qFatal("%s: %lld controls named \"%s\" of the type asked for, not one",
               qPrintable(parent.objectName()), static_cast<long long>(found.size()), qPrintable(name));
    return found.front();
}
