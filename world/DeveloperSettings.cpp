/*
 * Keeps one settings value for the whole process, built on first use.
 */
#include "world/DeveloperSettings.hpp"

namespace game {

namespace {
DeveloperSettings& Stored() {
    static DeveloperSettings settings;
    return settings;
}
}  // namespace

// Returns a reference to the stored value, so a caller that keeps it sees later Set calls.
const DeveloperSettings& DeveloperSettings::Current() {
    return Stored();
}

void DeveloperSettings::Set(DeveloperSettings settings) {
    Stored() = settings;
}

}  // namespace game
