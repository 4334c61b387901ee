# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Bullet through CMake's find module (its CONFIG files carry broken relative paths).
find_package(Bullet MODULE REQUIRED)
add_library(dg_bullet INTERFACE)
target_include_directories(dg_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(dg_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ships no CMake config: headers under recastnavigation/, one library each.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(dg_recast INTERFACE)
target_include_directories(dg_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(dg_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
