// The CLI's floor: a C++ program linked as halquorv-cli is (the C++ runtime
// as shared libraries) that only reads files. With one file it copies it to
// standard output, as cat does; with two it compares them, as cmp does.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

std::string contents(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2) {
        std::cout << contents(argv[1]);
        return std::cout ? 0 : 1;
    }
    if (argc == 3)
        return contents(argv[1]) == contents(argv[2]) ? 0 : 1;
    std::cerr << "usage: bench_cat_cpp FILE [OTHER]\n";
    return 2;
}
