#include <iostream>

#include "app/Runner.hpp"
#include "data/Settings.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = game::data::TakeCatalogueOption(args)) {
        std::cerr << "dinogame: " << *error << "\n" << app::Usage();
        return 2;
    }
    return app::Main(args, std::cout, std::cerr);
}
