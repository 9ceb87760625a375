#pragma once

#include "gui/editoroptions.h"
#include "editor/quorvaldview.h"
#include "editor/scenarioclipboard.h"

#include "scenario/quorvalddoc.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Slot i is named "Slot i", every third one inactive; slot 0 is Alpha.
inline void fillTable(CQuorvaldDoc& doc)
{
    for (int i = 0; i < MAX_SCENARIOS - 2; ++i) {
        SCENARIO& s = doc.GetScenario(i);
        s.SetName("Slot " + std::to_string(i));
        s.SetDescription("About slot " + std::to_string(i));
        s.bActive = (i % 3 == 2) ? 0 : 1;
    }
    doc.GetScenario(0).SetName("Alpha");
}

class View : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillTable(doc);
        view = open();
    }

    std::unique_ptr<CQuorvaldView> open()
    {
        auto v = std::make_unique<CQuorvaldView>(doc, prompts, options);
        v->OnInitialUpdate();
        v->show();
        QApplication::setActiveWindow(v.get());
        return v;
    }

    static void select(CQuorvaldView& v, int row)
    {
        QListWidget* list = v.m_listScenarios;
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // Types text the way a keyboard does, character by character.
    static void type(QWidget* w, const QString& text)
    {
        w->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character outside the BMP is one key press of two code units.
            const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
            const QString c = text.mid(i, length);
            i += length - 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
            QApplication::sendEvent(w, &release);
        }
    }

    static void setName(CQuorvaldView& v, const QString& text)
    {
        v.m_editName->selectAll();
        QTest::keyClick(v.m_editName, Qt::Key_Delete);
        type(v.m_editName, text);
    }

    static void setDescription(CQuorvaldView& v, const QString& text)
    {
        v.m_editDescription->selectAll();
        QTest::keyClick(v.m_editDescription, Qt::Key_Delete);
        const QStringList parts = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                QTest::keyClick(v.m_editDescription, Qt::Key_Return);
            type(v.m_editDescription, parts[i]);
        }
    }

    static void apply(CQuorvaldView& v) { QTest::mouseClick(v.m_btnApply, Qt::LeftButton); }

    static QStringList lines(const CQuorvaldView& v)
    {
        QStringList all;
        for (int i = 0; i < v.m_listScenarios->count(); ++i)
            all.append(v.m_listScenarios->item(i)->text());
        return all;
    }

    ScriptedPrompts prompts;
    // As start-up leaves them: Ignore case on, the clipboard format registered.
    EditorOptions options{true, ScenarioClipboard::Format()};
    CQuorvaldDoc doc;
    std::unique_ptr<CQuorvaldView> view;
};
