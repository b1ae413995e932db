/*
 * Maps the command line to an exit code: 2 with the usage on stderr for a bad option, 0 for help,
 * otherwise Run's result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::cerr << "daynight: " << error << "\n" << app::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::Usage();
        return 0;
    }
    return app::Run(*options);
}
