// The upgrade screen for the garage's dinosaur: bars, prices, buy and free buttons, overall level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class UIImageColorChanger;
class RexUpgradeManager;
class UnwantedHelper;

class UpgradeHandler : public platform::Component {
  public:
    static inline platform::Ref<UpgradeHandler> instance;

    platform::Ref<UIImageColorChanger> biteBar;
    platform::Ref<UIImageColorChanger> speedBar;
    platform::Ref<UIImageColorChanger> boostBar;
    platform::Ref<UIImageColorChanger> radarBar;
    platform::Ref<UIImageColorChanger> menuBar;
    platform::Ref<platform::Slider> menuslider;
    // Each price and free text sits on or under the button it labels.
    platform::Ref<platform::StyledText> biteamountText;
    platform::Ref<platform::StyledText> speedAmountText;
    platform::Ref<platform::StyledText> boostamountText;
    platform::Ref<platform::StyledText> RadaramountText;
    platform::Ref<platform::StyledText> MenuRexLeveText;
    platform::Ref<platform::StyledText> biteFreeText;
    platform::Ref<platform::StyledText> speedfreeText;
    platform::Ref<platform::StyledText> boostfreeText;
    platform::Ref<platform::StyledText> RadarfreeText;
    std::string maxtext = "MAX";
    std::string FREEtext = "FREE";
    int32_t biteamount = 0;
    int32_t speedAmount = 0;
    int32_t boostamount = 0;
    int32_t Radaramount = 0;
    platform::Ref<platform::GameObject> LevelContant;  // the screen content of the in-run mode
    platform::Ref<RexUpgradeManager> rexUpgradeManager;
    platform::Ref<UnwantedHelper> unwantedHelper;
    bool isForGame = false;  // opened during a run
    // The games service's upgrade achievements, by dinosaur index; the scene sets the live ones.
    std::array<std::string, 12> PlayerUpgradAchivementKeysArray = {
        "CgkIdgEAIQ00000008", "CgkIdgEAIQ00000016", "CgkIdgEAIQ00000025", "CgkIdgEAIQ00000031",
        "CgkIdgEAIQ00000040", "CgkIdgEAIQ00000047", "CgkIdgEAIQ00000055", "CgkIdgEAIQ00000063",
        "CgkIdgEAIQ00000071", "CgkIdgEAIQ00000079", "CgkIdgEAIQ00000087", "CgkIdgEAIQ00000095"};

    void OnStart() override;

    void UpdateAmounts();
    void UpdateButtonsText();
    void UpdateBars();
    void OnUpdateRequied();
    // Buys one level of ability `ability` (1 bite, 2 speed, 3 boost, 4 radar) with coins.
    void UpgradeAbility(int32_t ability);
    // One level without coins (the free-upgrade reward).
    void UpgradeAbilityFree(int32_t ability);
    void OnUpdateRequiedInGame(bool val);
    void ResetOnUpdateRequiedInGame();
    void ResetisForGame() { isForGame = false; }
    void ActivateDeactivateLevelContant(bool val);

    static void Messages(platform::MessageTable& t);

  private:
    int32_t Shown() const;  // the garage's dinosaur, 0 without a garage
};

}  // namespace game
