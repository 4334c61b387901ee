// Developer switches of the world; all off in a player's build. The app may set them from the
// user's settings file.
#pragma once

namespace game {

struct DeveloperSettings {
    // The keyboard test weapon (SelWeaponeSystem) on objects that carry it. Default false.
    bool testWeapon = false;

    static const DeveloperSettings& Current();
    static void Set(DeveloperSettings settings);
    static void Reset() { Set(DeveloperSettings{}); }
};

}  // namespace game
