/*
 * Tries the locale's languages in order of preference and lets the editor's translation that loads
 * decide the language of Qt's.
 */
#include "gui/app/editortranslators.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

EditorTranslators::EditorTranslators(const QLocale& locale)
{
    // With French before German and only a German file, the French load fails and German is tried
    // next; with English between them the loop ends there and m_editor stays empty.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        if (language.language() == QLocale::English || language.language() == QLocale::C)
            break;
        if (m_editor.load(language, QStringLiteral("halquorv"), QStringLiteral("_"), folder()))
            break;
    }
    if (m_editor.isEmpty())
        return;
    // Qt's first, so that the editor's own texts are looked up before it.
    if (m_qt.load(QLocale(m_editor.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
    QCoreApplication::installTranslator(&m_editor);
}

QString EditorTranslators::language() const { return m_editor.isEmpty() ? QString() : m_editor.language(); }

QString EditorTranslators::folder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/halquorv/translations"));
}
