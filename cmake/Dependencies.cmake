# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Bullet through CMake's find module (its CONFIG files carry broken relative paths).
find_package(Bullet MODULE REQUIRED)
add_library(dg_bullet INTERFACE)
target_include_directories(dg_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(dg_bullet INTERFACE ${BULLET_LIBRARIES})
