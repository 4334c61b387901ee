// The hashed preferences keys of the game's shared key names.
#pragma once

#include <array>
#include <string>

namespace game {

// Filled during static initialisation, in this order; read them from game code, not from
// another file's static initialisers.
class StringKeys {
  public:
    StringKeys() = delete;

    static const std::string Key_LevelType;
    static const std::string Key_CashtOTAL;
    static const std::string Key_PlayerSelected;
    static const std::string Key_Restart;
    static const std::string Key_Challenge;  // same text as Key_Survival
    static const std::string Key_Loop;
    static const std::string Key_Challenge_Overall;
    static const std::string Key_Loop_Overall;
    static const std::string Key_Loop_Sound;
    static const std::string Key_Is_Splash;  // same text as Key_Loop_Sound
    static const std::string Key_Loading;
    static const std::string Key_Timer;
    static const std::string Key_Time;
    static const std::string Key_Envoirment;
    static const std::string Key_Cars;
    static const std::string Key_Custom_Cars;
    static const std::string Key_UI;
    static const std::string Key_Wapone;
    static const std::string Key_ChangeTo;
    static const std::string Key_ChangeNumber;
    static const std::string Key_Survival;
    static const std::string Key_Survival_OverAll;
    static const std::string Key_GamePlay_Complete;
    static const std::string Key_Level_TypeOverAll;
    // Level1 .. Level12, then Level3 again.
    static const std::array<std::string, 13> Key_Levels;
    static const std::array<std::string, 13> Key_Levels_Max;
    static constexpr int survivalmax = 10;
    static constexpr int time = 10;
};

}  // namespace game
