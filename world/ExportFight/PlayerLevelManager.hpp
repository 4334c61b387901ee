// Experience from mission fights and the player level it raises, shown as a bar and a label and
// kept in the save kit's file.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class PlayerLevelManager : public platform::Component {
  public:
    static inline platform::Ref<PlayerLevelManager> instance;

    static constexpr const char* kLevelKey = "PlayerLevel";
    static constexpr const char* kExperienceKey = "ExperiencePoints";

    int32_t playerLevel = 0;  // 0-based, shown one higher
    int32_t experiencePoints = 0;
    int32_t experiencePointsPerLevelUp = 2500;
    platform::Ref<platform::Image> experienceBar;
    platform::Ref<platform::Text> textlvl;
    bool isTestLevelUp = false;
    bool ResetTestLevelUp = false;

    void OnCreate() override { instance = *this; }
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;  // the test switches

    void AddExperience(int32_t amount);
    void LevelUp();
    void LoadGameData();
    void SaveGameData();
    void UpdateText();
    void UpdateBar();

    // The number shown for a 0-based level: one higher, in a wider type, since a stored level
    // may stand at the int's limit.
    static int64_t ShownLevel(int32_t level) { return int64_t{level} + 1; }

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
