#include <iostream>

#include "app/Runner.hpp"

int main(int argc, char** argv) {
    app::Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = app::ParseArgs(args, options)) {
        std::cerr << "dinogame: " << *error << "\n" << app::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }
    if (!options.headless) {
        std::cerr << "dinogame: the desktop window is not available yet; run with --headless\n";
        return 2;
    }
    return app::Run(options, std::cout);
}
