#include <iostream>

#include "app/Runner.hpp"
#ifdef DG_DESKTOP
#include "app/Desktop.hpp"
#endif

int main(int argc, char** argv) {
#ifdef DG_DESKTOP
    const app::WindowMain window = &app::RunWindow;
#else
    const app::WindowMain window = nullptr;
#endif
    return app::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, window);
}
