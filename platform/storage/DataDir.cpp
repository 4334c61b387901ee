/*
 * Picks the data directory from the environment, falls back to the user's account entry, and
 * creates it.
 */
#include "platform/storage/DataDir.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/Log.hpp"

namespace platform {
namespace {
// An unset, empty or relative value does not count (relative XDG paths are to be ignored).
const char* AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : nullptr;
}
}  // namespace

std::filesystem::path DefaultDataDir() {
    std::filesystem::path dir;
    if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME")) {
        dir = std::filesystem::path(xdg) / "dinogame";
    } else {
        const char* home = AbsoluteEnv("HOME");
        if (!home) {
            // Without a usable HOME the password database gives the home directory; failing that,
            // the path is relative to the working directory.
            const passwd* pw = ::getpwuid(::getuid());
            home = pw && pw->pw_dir ? pw->pw_dir : ".";
        }
        dir = std::filesystem::path(home) / ".local" / "share" / "dinogame";
    }
    std::error_code ec;
    // An existing directory is no error. A failure is logged and the path is returned anyway, so
    // callers can't take its existence for granted.
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("Storage: could not create " + dir.string() + " (" + ec.message() + ")");
    return dir;
}

}  // namespace platform
