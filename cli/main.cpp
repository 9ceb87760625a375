#include "cli/clitool.h"
#include "cli/commandline.h"

#include <csignal>
#include <iostream>
#include <variant>

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported
    // as a full disk, instead of the signal killing the tool in mid-save.
    std::signal(SIGXFSZ, SIG_IGN);

    Arguments arguments;
    const auto parsed = parseCommandLine(argc, argv, arguments, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;

    std::cout.sync_with_stdio(false);
    CliTool tool(std::cout, std::cerr, arguments.answer);
    tool.setJson(arguments.json);
    tool.setCodePage(arguments.codePage);
    const int status = std::get<const Subcommand*>(parsed)->run(tool, arguments);
    std::cout.flush();
    return status;
}
