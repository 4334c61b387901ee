#include "state/StringKeys.hpp"

#include "state/HashedStorageKey.hpp"

namespace game {
namespace {
std::array<std::string, 13> LevelKeys(const std::string& suffix) {
    std::array<std::string, 13> keys;
    for (int i = 0; i < 12; ++i)
        keys[i] = HashedStorageKey("Level" + std::to_string(i + 1) + suffix);
    keys[12] = HashedStorageKey("Level3" + suffix);
    return keys;
}
}  // namespace

const std::string StringKeys::Key_LevelType = HashedStorageKey("Key_LevelType");
const std::string StringKeys::Key_CashtOTAL = HashedStorageKey("Key_CashtOTAL");
const std::string StringKeys::Key_PlayerSelected = HashedStorageKey("Key_PlayerSelected");
const std::string StringKeys::Key_Restart = HashedStorageKey("Key_Restart");
const std::string StringKeys::Key_Challenge = HashedStorageKey("Key_Survival");
const std::string StringKeys::Key_Loop = HashedStorageKey("Key_Loop");
const std::string StringKeys::Key_Challenge_Overall = HashedStorageKey("Key_Survival_Overall");
const std::string StringKeys::Key_Loop_Overall = HashedStorageKey("Key_Loop_Overall");
const std::string StringKeys::Key_Loop_Sound = HashedStorageKey("Key_Sound");
const std::string StringKeys::Key_Is_Splash = HashedStorageKey("Key_Sound");
const std::string StringKeys::Key_Loading = HashedStorageKey("Key_Loading");
const std::string StringKeys::Key_Timer = HashedStorageKey("Key_Timer");
const std::string StringKeys::Key_Time = HashedStorageKey("Key_Time");
const std::string StringKeys::Key_Envoirment = HashedStorageKey("Key_Envoirment");
const std::string StringKeys::Key_Cars = HashedStorageKey("Key_Cars");
const std::string StringKeys::Key_Custom_Cars = HashedStorageKey("Key_Custom_Cars");
const std::string StringKeys::Key_UI = HashedStorageKey("Key_UI");
const std::string StringKeys::Key_Wapone = HashedStorageKey("Key_Wapone");
const std::string StringKeys::Key_ChangeTo = HashedStorageKey("Key_ChangeTo");
const std::string StringKeys::Key_ChangeNumber = HashedStorageKey("Key_ChangeNumber");
const std::string StringKeys::Key_Survival = HashedStorageKey("Key_Survival");
const std::string StringKeys::Key_Survival_OverAll = HashedStorageKey("Key_Survival_OverAll");
const std::string StringKeys::Key_GamePlay_Complete = HashedStorageKey("Key_GamePlay_Complete");
const std::string StringKeys::Key_Level_TypeOverAll = HashedStorageKey("Key_Level_TypeOverAll");
const std::array<std::string, 13> StringKeys::Key_Levels = LevelKeys("");
const std::array<std::string, 13> StringKeys::Key_Levels_Max = LevelKeys("_Max");

}  // namespace game
