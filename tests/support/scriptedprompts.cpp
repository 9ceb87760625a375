#include "support/scriptedprompts.h"

#include <gtest/gtest.h>

UserPrompts::Answer ScriptedPrompts::ask(QWidget*, const QString& text, const QString& caption, Buttons buttons,
                                         Icon icon)
{
    asked.push_back({text, caption.isEmpty() ? appTitle() : caption, buttons, icon, {}});
    if (whileAsking)
        whileAsking();
    if (buttons == Buttons::ok)
        return Answer::ok;
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return buttons == Buttons::yesNo ? Answer::no : Answer::cancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedPrompts::choose(QWidget*, const QString& text, const QString& caption, Icon icon,
                            const QStringList& offered, int defaultChoice)
{
    asked.push_back({text, caption.isEmpty() ? appTitle() : caption, Buttons::ok, icon, offered, defaultChoice});
    if (choices.empty()) {
        ADD_FAILURE() << "unscripted choice: " << text.toStdString();
        return -1;
    }
    const QString choice = choices.front();
    choices.pop_front();
    const auto index = offered.indexOf(choice);
    EXPECT_GE(index, 0) << "no button " << choice.toStdString();
    return static_cast<int>(index);
}

std::optional<QString> ScriptedPrompts::chooseOpenFile(QWidget*, const FileDialogRequest& request)
{
    fileDialogs.push_back({request.caption, request.initialPath, request.filters, request.defaultSuffix, false});
    return nextFile(request.caption);
}

std::optional<ChosenFile> ScriptedPrompts::chooseSaveFile(QWidget*, const FileDialogRequest& request)
{
    fileDialogs.push_back({request.caption, request.initialPath, request.filters, request.defaultSuffix, true});
    const auto file = nextFile(request.caption);
    if (!file)
        return std::nullopt;
    int filter = 0;
    if (!saveFilters.empty()) {
        filter = saveFilters.front();
        saveFilters.pop_front();
    }
    return ChosenFile{*file, filter};
}

std::optional<QString> ScriptedPrompts::nextFile(const QString& caption)
{
    if (files.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << caption.toStdString();
        return std::nullopt;
    }
    const QString file = files.front();
    files.pop_front();
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList all;
    for (const Asked& a : asked)
        all.append(a.text);
    return all;
}

void ScriptedPrompts::clear()
{
    asked.clear();
    fileDialogs.clear();
}
