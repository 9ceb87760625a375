// Any command line, its arguments split at NUL bytes, as halquorv-cli
// parses it (parsing only: nothing is run). The parser never crashes or
// throws; it ends the program with 0 after help or the version on standard
// output, or 2 after a message and a usage line on standard error; or it
// names a command of the table whose options hold values of their lists.
#include "cli/commandline.h"
#include "core/compare/comparekinds.h"
#include "core/scenario/scenariofile.h"
#include "fuzz/fuzzsupport.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> words {"halquorv-cli"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 24; ++i) {
        if (data[i] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (!word.empty() && words.size() < 24)
        words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    Arguments arguments;
    std::ostringstream out, err;
    const auto parsed = parseCommandLine(static_cast<int>(words.size()), argv.data(), arguments, out, err);
    if (const int* status = std::get_if<int>(&parsed)) {
        if (*status == 0) {
            require(!out.str().empty() && err.str().empty());
        } else {
            require(*status == 2);
            require(out.str().empty());
            require(startsWith(err.str(), "halquorv-cli: "));
            require(err.str().find("\nUsage: halquorv-cli ") != std::string::npos);
            require(err.str().back() == '\n');
        }
        return 0;
    }
    const Subcommand* command = std::get<const Subcommand*>(parsed);
    require(command != nullptr && out.str().empty() && err.str().empty());
    const std::string_view name = command->name;
    require(std::find(words.begin() + 1, words.end(), std::string(name)) != words.end());
    if (name == "set")
        require(arguments.slot >= 0 && arguments.slot < MAX_SCENARIOS);
    if (name == "set" && arguments.change.active)
        require(*arguments.change.active == 0 || *arguments.change.active == 1);
    for (const int slot : arguments.slots)
        require(slot >= 0 && slot < MAX_SCENARIOS);
    if (name == "export")
        require(!hasScenarioExtension(arguments.target));
    if (name == "compare") {
        require(!arguments.kinds.empty());
        for (const int kind : arguments.kinds)
            require(findCompareKind(kind) != nullptr);
    }
    require(arguments.encoding.empty() || arguments.encoding == "raw" || arguments.encoding == "utf-8");
    if (name == "check")
        require(!arguments.files.empty()); // an empty word is a file name too, refused when it is read
    return 0;
}
