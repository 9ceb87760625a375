#pragma once

#include "gui/app/childframe.h"
#include "gui/app/documentmanager.h"
#include "gui/app/mainframe.h"
#include "core/app/recentfilelist.h"
#include "gui/editor/quorvaldview.h"
#include "gui/editor/scenarioclipboard.h"
#include "gui/common/editoroptions.h"
#include "gui/document/quorvalddoc.h"
#include "core/scenario/scenariofile.h"
#include "support/modaldialog.h"
#include "support/scriptedprompts.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"
#include "support/viewcontrols.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// A main window on scripted prompts, and scenario files made in a temporary folder.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.show();
        frame.activateWindow();
    }

    QString write(const std::string& name, const std::string& tag = "Map")
    {
        const std::string path = dir.file(name);
        writeBytes(path, scenarioFileImage(taggedTable(tag)));
        return QString::fromStdString(path);
    }

    CQuorvaldDoc* open(const QString& path) { return docs().OpenDocumentFile(path); }

    DocumentManager& docs() { return frame.docManager(); }

    CQuorvaldView* activeView() { return docs().activeFrame() ? docs().activeFrame()->view() : nullptr; }

    // Deletes the windows whose close went through.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Renames slot `slot` in the active view and applies.
    void edit(int slot, const QString& name)
    {
        CQuorvaldView* v = activeView();
        ASSERT_NE(v, nullptr);
        scenarioList(*v)->setCurrentRow(slot);
        nameField(*v)->setText(name);
        QTest::mouseClick(applyButton(*v), Qt::LeftButton);
    }

    TempDir dir;
    ScriptedPrompts prompts;
    // As start-up leaves them: Ignore case on, the clipboard format registered.
    EditorOptions options{true, scenarioclipboard::format()};
    RecentFileList recentFiles;
    CMainFrame frame{prompts, options, recentFiles};
};
