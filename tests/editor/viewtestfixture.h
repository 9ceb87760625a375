/*
 * Drives an editor view through its own controls, with mouse and key events instead of setters, so
 * the view's handlers run as they would for a user. SetUp loads the document first and then opens
 * a view on it. Views from open() share the fixture's document, prompts and options, so a test can
 * open a second one beside the first. The input helpers are static and take the view to act on.
 */
#pragma once

#include "gui/editor/quorvaldview.h"
#include "gui/editor/scenarioclipboard.h"
#include "gui/common/editoroptions.h"

#include "gui/document/quorvalddoc.h"
#include "support/loadeddoc.h"
#include "support/scriptedprompts.h"
#include "support/taggedtable.h"
#include "support/viewcontrols.h"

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

// Slot i is named "Slot i" and described "About slot i", every third one
// inactive; slot 0 is Alpha.
inline void fillTable(CQuorvaldDoc& doc)
{
    ScenarioTable table = taggedTable("Slot", {.description = [](int i) { return "About slot " + std::to_string(i); },
                                               .active = [](int i) { return i % 3 != 2; }});
    // Only the name changes: slot 0 keeps "About slot 0" and stays active, as 0 % 3 is 0. Slots 2,
    // 5, 8 and so on are the inactive ones.
    table[0].SetName("Alpha");
    loadTable(doc, table);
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
        // Qt gives keyboard focus only within the active window, so setFocus() in type() depends
        // on this.
        QApplication::setActiveWindow(v.get());
        return v;
    }

    static void select(CQuorvaldView& v, int row)
    {
        QListWidget* list = scenarioList(v);
        // The click goes to a point in the viewport, so a row that is scrolled out of sight has to
        // be brought in first.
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
            // The loop's ++i adds the last step: a pair at index 1 makes i 2 here and 3 for the
            // next round.
            i += length - 1;
            // Edit fields insert the event's text, so characters without a Qt key code can be
            // typed too.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
            QApplication::sendEvent(w, &release);
        }
    }

    static void setName(CQuorvaldView& v, const QString& text)
    {
        nameField(v)->selectAll();
        QTest::keyClick(nameField(v), Qt::Key_Delete);
        type(nameField(v), text);
    }

    // Line breaks go in as Return presses between the parts: "a\nb" is a, Return, b, and "a\n"
    // ends with a Return because its last part is empty.
    static void setDescription(CQuorvaldView& v, const QString& text)
    {
        descriptionField(v)->selectAll();
        QTest::keyClick(descriptionField(v), Qt::Key_Delete);
        const QStringList parts = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                QTest::keyClick(descriptionField(v), Qt::Key_Return);
            type(descriptionField(v), parts[i]);
        }
    }

    static void apply(CQuorvaldView& v) { QTest::mouseClick(applyButton(v), Qt::LeftButton); }

    static QStringList lines(const CQuorvaldView& v)
    {
        QStringList all;
        for (int i = 0; i < scenarioList(v)->count(); ++i)
            all.append(scenarioList(v)->item(i)->text());
        return all;
    }

    ScriptedPrompts prompts;
    // As start-up leaves them: Ignore case on, the clipboard format registered.
    EditorOptions options{true, scenarioclipboard::format()};
    CQuorvaldDoc doc;
    // Declared last so that it is destroyed first, while the document, prompts and options it was
    // built with still exist.
    std::unique_ptr<CQuorvaldView> view;
};
