/*
 * Turns the command line into a run: a catalogue option error ends it with code 2, otherwise
 * app::Main gets the arguments and a window function, null without DG_DESKTOP.
 */
#include <iostream>

#include "app/Runner.hpp"
#include "data/Settings.hpp"
#ifdef DG_DESKTOP
#include "app/Desktop.hpp"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = game::data::TakeCatalogueOption(args)) {
        std::cerr << "dinogame: " << *error << "\n" << app::Usage();
        return 2;
    }
#ifdef DG_DESKTOP
    const app::WindowMain window = &app::RunWindow;
#else
    const app::WindowMain window = nullptr;
#endif
    return app::Main(args, std::cout, std::cerr, window);
}
