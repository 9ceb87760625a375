/*
 * Checks how the editor reads its command line, first in process through EditorCommandLine::parse
 * and then by running the built program. The parse test compares action, files, platform and text
 * for a table of argument lists. The process tests clear the display variables first, so they show
 * which answers come before a window system is needed. They tell the outcomes apart by exit code:
 * 0 for help and version, 2 for a usage mistake, 1 when the output or the display fails.
 */
#include "gui/app/editorcommandline.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = EditorCommandLine::Action;

TEST(EditorCommandLine, ReadsFilesOptionsAndMistakes)
{
    // The first argument is the program name, as in argv, so a list of one means a run without
    // files. For help, version and mistakes the expected files are empty even when a name was
    // given: "-h a.bin" yields help and no file. The value after -platform is reported in
    // platform, while the one after -style shows up in neither field.
    const struct {
        const char* label;
        QStringList arguments;
        Action action;
        QStringList files;
        QString platform;
    } cases[] = {
        {"nothing", {"halquorv"}, Action::run, {}, {}},
        {"files", {"halquorv", "a.bin", "dir/B.BIN", "/abs/c.bin"}, Action::run, {"a.bin", "dir/B.BIN", "/abs/c.bin"},
         {}},
        {"a name with spaces", {"halquorv", "my game/QUORVALD.BIN"}, Action::run, {"my game/QUORVALD.BIN"}, {}},
        {"a file after --", {"halquorv", "--", "-x.bin", "--help"}, Action::run, {"-x.bin", "--help"}, {}},
        {"Qt's -platform", {"halquorv", "-platform", "offscreen", "a.bin"}, Action::run, {"a.bin"}, "offscreen"},
        {"Qt's -style", {"halquorv", "-style", "fusion"}, Action::run, {}, {}},
        {"--help", {"halquorv", "--help"}, Action::help, {}, {}},
        {"-h", {"halquorv", "-h", "a.bin"}, Action::help, {}, {}},
        {"--version", {"/usr/bin/halquorv", "--version"}, Action::version, {}, {}},
        {"an unknown option", {"halquorv", "--bogus"}, Action::usageError, {}, {}},
        {"an unknown short option", {"halquorv", "-x", "a.bin"}, Action::usageError, {}, {}},
        {"a missing value", {"halquorv", "a.bin", "-platform"}, Action::usageError, {}, {}},
        {"a value to --help", {"halquorv", "--help=yes"}, Action::usageError, {}, {}},
    };
    for (const auto& c : cases) {
        const EditorCommandLine line = EditorCommandLine::parse(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.label;
        EXPECT_EQ(line.files, c.files) << c.label;
        EXPECT_EQ(line.platform, c.platform) << c.label;
        // The text is what gets printed instead of opening the editor, so a run must leave it
        // empty and the other actions must end it with a newline.
        if (c.action == Action::run)
            EXPECT_TRUE(line.text.isEmpty()) << c.label;
        else
            EXPECT_TRUE(line.text.endsWith(QLatin1Char('\n'))) << c.label;
    }

    const EditorCommandLine help = EditorCommandLine::parse({"/usr/bin/halquorv", "--help"});
    EXPECT_TRUE(help.text.startsWith("Usage: halquorv [options] [FILE...]\n")) << help.text.toStdString();
    for (const char* item : {"-h, --help", "--version", "FILE"})
        EXPECT_TRUE(help.text.contains(QLatin1String(item))) << item;
    // Qt's own options work but are not offered.
    EXPECT_FALSE(help.text.contains("platform"));

    // HALQUORV_VERSION has to be a string literal, because it is joined here with its neighbours
    // at compile time.
    EXPECT_EQ(EditorCommandLine::parse({"halquorv", "--version"}).text, "halquorv " HALQUORV_VERSION "\n");
    EXPECT_EQ(EditorCommandLine::parse({"./halquorv", "--bogus"}).text,
              "halquorv: Unknown option 'bogus'.\nTry 'halquorv --help' for more information.\n");
}

// The editor run as a process, with no window system in its environment.
ProcessResult runWithoutDisplay(std::vector<std::string> arguments, std::vector<std::string> environment = {})
{
    // env handles its -u options before the NAME=value words, so a variable removed here can be
    // set again through environment. The first word without an equals sign is the command, so the
    // editor's path must follow the assignments and come before its own arguments.
    std::vector<std::string> argv{"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.push_back(HALQUORV_EDITOR_PATH);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv);
}

TEST(EditorCommandLine, HelpVersionAndMistakesNeedNoDisplay)
{
    ProcessResult r = runWithoutDisplay({"--help"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    EXPECT_EQ(r.out.rfind("Usage: halquorv [options] [FILE...]\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos);
    EXPECT_EQ(r.err, "");

    r = runWithoutDisplay({"--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "halquorv " HALQUORV_VERSION "\n");
    EXPECT_EQ(r.err, "");

    // An output that cannot be written fails them.
    for (const char* option : {"--help", "--version"}) {
        // The words after the script become $0 and $1, here the editor's path and the option. exec
        // replaces the shell, so the exit code is the editor's own, and a write to /dev/full fails
        // with ENOSPC.
        const ProcessResult full = runProcess({"/bin/sh", "-c", "exec env -u DISPLAY \"$0\" \"$1\" > /dev/full",
                                               HALQUORV_EDITOR_PATH, option});
        EXPECT_EQ(full.exitCode, 1) << option;
        EXPECT_NE(full.err.find("halquorv: standard output: No space left on device"), std::string::npos)
            << option << ": " << full.err;
    }

    r = runWithoutDisplay({"--bogus", "a.bin"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "halquorv: Unknown option 'bogus'.\nTry 'halquorv --help' for more information.\n");
}

TEST(EditorCommandLine, WithoutADisplayTheEditorSaysSoAndExitsOne)
{
    // The outcome must be the same with and without a file. This test never creates q.bin, yet the
    // missing display is what gets reported.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"q.bin"}}) {
        const ProcessResult r = runWithoutDisplay(arguments);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("halquorv: no display to open the editor on", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
    }

    // A display that does not answer, or a window system that Qt lacks: Qt's
    // own reason, then the editor's line, and exit 1 rather than an abort.
    const std::vector<std::string> broken[] = {{"DISPLAY=:987"}, {"QT_QPA_PLATFORM=nosuchplatform"}};
    for (const auto& environment : broken) {
        const ProcessResult r = runWithoutDisplay({}, environment);
        EXPECT_EQ(r.exitCode, 1) << environment[0] << ": " << r.err;
        EXPECT_EQ(r.out, "") << environment[0];
        EXPECT_NE(r.err.find("halquorv: the window system could not be started.\n"), std::string::npos)
            << environment[0] << ": " << r.err;
    }
}

} // namespace
