// The in-run HUD: takes over the camera and the dinosaur, runs death, the save-me countdown, the
// revives and the hand-over to the results, and shows the run's pop-ups and panels.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class UIManager : public platform::Component {
  public:
    static inline platform::Ref<UIManager> instance;
    // Written by the older save-me operations; nothing reads it.
    static inline bool dieall = false;

    platform::Ref<platform::GameObject> levelcompleteplane;
    platform::Ref<platform::GameObject> levelfaildplane;
    platform::Ref<platform::GameObject> DoubleRewardPanel;
    platform::Ref<platform::Text> cashText;
    platform::Ref<platform::Text> coinstext;
    platform::Ref<platform::GameObject> PopupPanel;  // holds a styled text label
    float FuelTime = 300.f;
    bool isfuelOver = false;
    int32_t Cash = 0;  // older in-run cash; added to the stored total when the HUD goes
    const platform::Template* coinsImage = nullptr;
    const platform::Template* ArtifactImage = nullptr;
    const platform::Template* daimondImage = nullptr;
    platform::Ref<platform::GameObject> FreeReviveButton;
    platform::Ref<platform::GameObject> UIPanelLevelUpContent;
    platform::Ref<platform::GameObject> PlayerCamera;
    platform::Ref<platform::GameObject> Maincam;
    platform::Ref<platform::GameObject> starwingPanel;
    platform::Ref<platform::Transform> Player;
    platform::Ref<platform::GameObject> SaveMePanel;
    platform::Ref<platform::GameObject> MainPanel;  // parent of the pop-ups
    bool issaveme = false;
    bool isAttackButtonEnabled = false;
    bool islevelendDoubleReward = false;
    float SaveMeTime = 10.f;               // seconds left in the save-me countdown
    float levelendDoubleRewardTime = 4.f;  // seconds left on the double-reward panel
    platform::Ref<platform::GameObject> SettingPanel;
    platform::Ref<platform::GameObject> SettingButton;
    const platform::Template* scoreImage = nullptr;
    platform::Ref<platform::GameObject> TimePanel;
    platform::Ref<platform::GameObject> TouchRig;
    platform::Ref<platform::GameObject> Mainpanel;  // the in-run HUD panel, not MainPanel
    platform::Ref<platform::GameObject> AttackButton;
    platform::Ref<platform::GameObject> CantEatPanel;
    platform::Ref<platform::GameObject> FightPanel;  // holds a slider
    platform::Ref<platform::Text> CantEatText;
    platform::Ref<platform::Text> gemtext;
    platform::Ref<platform::GameObject> Rain;
    int32_t gemtoRevive = 1;
    bool isDead = false;
    int32_t hunCompleteReward = 0;  // coins waiting on the double-reward panel

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // --- life cycle ---
    void AssignPlayerCamera(platform::Ref<platform::GameObject> playercam);
    void AssignPlayer(platform::Ref<platform::Transform> playertrance);
    void PlayerDie();
    void ShowTimePanel();
    void HideTimePanel();
    void SaveMeOver();
    void PlayerRevive();
    void PlayerGemRevive();
    void UpdateGemText();
    void RewardClaimed();
    void GamplaytoResult();
    void OnDeath();

    // --- pop-ups and panels ---
    void AddCoins(int32_t C);
    void AddCoins(int32_t C, platform::Ref<platform::GameObject> parent);
    void AddGems();
    void AddArtifact(platform::Sprite img, int32_t coins);
    void Addscore(int32_t s);
    void OnDinoHunt(int32_t score);
    void FightpanelShow(int32_t total, int32_t current);
    void FightpanelHide();
    void AttackOn();
    void AttackOff();
    void AttackMiss();
    void OnLevelComplete();
    void OnLevelFaild();
    void PopupMessage(std::string txt);
    void PopupPanelfalse();
    void ShowCantEat(std::string dino);
    void ShowstarwingPanel();
    void HidestarwingPanel();
    void DoubleRewarPanelShow(int32_t totalamount);
    void DoubleRewarAward();

    // --- older in-run cash, fuel and settings operations ---
    void CashAdd(int32_t cash);
    void ResetTimeCash();
    void ResetTime();
    void SaveMeCash();
    void HideSavePanel();
    void OnSaveMe();
    void SaveMeHadler();
    void SaveMeButtonFree() {}
    void RefillFuel();
    void RefuelFree();
    void ShowSettingPanel();
    void HideSettingPanel();

    static void Messages(platform::MessageTable& t);

  private:
    // The tutorial is marked done by a run's end when it was not yet.
    void MarkTutorial();
    // A pop-up from a template under a parent; the empty handle when either is missing.
    platform::Ref<platform::GameObject> PopUp(const platform::Template* popup,
                                              const platform::Ref<platform::GameObject>& parent,
                                              const char* what);
    void CountDown();
    void DoubleRewardStep();
};

}  // namespace game
