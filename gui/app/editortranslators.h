#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// The editor's texts and Qt's own (its dialogs' buttons and labels, key
// names) in the user's language, for as long as this lives: the editor's
// translation for the first of the locale's languages that has one, and
// Qt's translation of the same language. English, the language of the
// texts themselves, needs none, and a language before it wins.
class EditorTranslators {
public:
    // Needs the application object; `locale` is the user's, as LANGUAGE and
    // LC_MESSAGES (or LC_ALL, LANG) name it.
    explicit EditorTranslators(const QLocale& locale = QLocale::system());

    // The language of the editor's texts ("de"); empty for English.
    QString language() const;
    // Whether Qt's own texts are translated too.
    bool translatesQt() const { return !m_qt.isEmpty(); }

    // The folder of the editor's translations (halquorv_de.qm): the
    // program's folder's ../share/halquorv/translations, the same in the
    // build tree and installed.
    static QString folder();

private:
    QTranslator m_qt;
    QTranslator m_editor;
};
