#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <string_view>

// A text that a table or the core marks for translation (QT_TRANSLATE_NOOP,
// HALQUORV_TEXT), in the user's language as the translation of `context`
// gives it; without a translation, the text itself.
inline QString translated(const char* context, std::string_view text)
{
    return QCoreApplication::translate(context, QByteArray(text.data(), qsizetype(text.size())).constData());
}
