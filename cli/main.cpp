#include "cli/clitool.h"
#include "cli/commandline.h"
#include "cli/outputbuffer.h"

#include <csignal>
#include <iostream>
#include <unistd.h>
#include <variant>

namespace {

int run(int argc, char** argv)
{
    Arguments arguments;
    const auto parsed = parseCommandLine(argc, argv, arguments, std::cout, std::cerr);
    // Help and version are output too, which may fail to be written.
    if (const int* status = std::get_if<int>(&parsed))
        return CliTool(std::cout, std::cerr).finishOutput(*status);

    CliTool tool(std::cout, std::cerr, arguments.answer);
    tool.setJson(arguments.json);
    tool.setCodePage(arguments.codePage);
    const int status = std::get<const Subcommand*>(parsed)->run(tool, arguments);
    return tool.finishOutput(status);
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported
    // as a full disk, instead of the signal killing the tool in mid-save.
    std::signal(SIGXFSZ, SIG_IGN);

    // Standard output through a buffer that knows why a write failed.
    OutputBuffer output(STDOUT_FILENO);
    std::streambuf* const standardBuffer = std::cout.rdbuf(&output);
    const int status = run(argc, argv);
    std::cout.rdbuf(standardBuffer);
    return status;
}
