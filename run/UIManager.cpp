/*
 * Runs the in-run panels and carries the run from death or time-out to a revival or to the
 * results. Other components are reached through their shared instances, and where one is absent
 * the remaining steps of an operation mostly still run. OnUpdate drives two countdowns: one pays
 * out a pending mission reward, the other ends the run unless it is stopped in time. Coins and
 * gems go straight to the wallet, while Cash is a separate sum that joins a stored total when this
 * component is destroyed. The camera has to be assigned before the dinosaur.
 */
#include "run/UIManager.hpp"

#include <string>

#include "AdsManager/AdsManager.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/FollowCamera.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "player/HungerManger.hpp"
#include "player/RexController.hpp"
#include "run/FireBotton.hpp"
#include "run/ResultManager.hpp"
#include "run/ScoreSystem.hpp"
#include "run/SurvialTimer.hpp"
#include "run/Timer.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"
#include "state/StringKeys.hpp"
#include "world/TutorialManager.hpp"

namespace game {

using platform::GameObject;
using platform::Log;
using platform::Ref;

namespace {

// A panel the scene left out is named once per call rather than failing the whole operation.
void Show(const Ref<GameObject>& panel, bool on, const char* field) {
    // The reference is resolved once, so a panel that has been destroyed is treated like one that
    // was never set.
    if (GameObject* o = panel.Get()) {
        o->SetActive(on);
        return;
    }
    Log::Warning(std::string("UIManager: ") + field + " is not set.");
}

void SetText(const Ref<platform::Text>& label, std::string text, const char* field) {
    if (platform::Text* t = label.Get()) {
        t->text = std::move(text);
        return;
    }
    Log::Warning(std::string("UIManager: ") + field + " is not set.");
}

// The dinosaur's body, or null once it is gone: a destroyed dinosaur counts as absent.
RexController* Body(const Ref<platform::Transform>& player) {
    // Null also comes back when the object is there but carries no RexController, so callers need
    // just one test.
    platform::Transform* t = player.Get();
    return t ? t->gameObject().GetComponent<RexController>() : nullptr;
}

void RefreshBalances() {
    if (CashShow* show = CashShow::instance.Get())
        show->UpdateText();
    else
        Log::Error("UIManager: no CashShow in the scene; the balance texts are not refreshed.");
}

}  // namespace

void UIManager::OnCreate() {
    // The price of a gem revive starts again at 1 with each new UIManager; it has to be set before
    // the label is written from it.
    gemtoRevive = 1;
    UpdateGemText();
    instance = *this;
    Cash = 0;
    isfuelOver = false;
}

void UIManager::OnUpdate() {
    DoubleRewardStep();
    CountDown();
}

// Adds this run's Cash to the stored total. The sum is made in 64 bits and clamped, so a total
// near INT32_MAX stops there instead of turning negative.
void UIManager::OnDestroy() {
    const int total = platform::Prefs::GetInt(StringKeys::Key_CashtOTAL, 0);
    const int64_t sum = static_cast<int64_t>(total) + Cash;
    const int32_t clamped =
        sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
    platform::Prefs::SetInt(StringKeys::Key_CashtOTAL, clamped);
}

// --- life cycle ---

void UIManager::AssignPlayerCamera(Ref<GameObject> playercam) {
    // The menu camera goes off before the player's camera is taken over. AssignPlayer reads
    // PlayerCamera, so this call has to come first.
    if (GameObject* menuCam = Maincam.Get()) menuCam->SetActive(false);
    PlayerCamera = std::move(playercam);
}

// Hangs the rain on the dinosaur and points the follow camera at it. Without a camera the rain is
// still placed, but nothing follows the dinosaur.
void UIManager::AssignPlayer(Ref<platform::Transform> playertrance) {
    Player = std::move(playertrance);
    platform::Transform* body = Player.Get();
    if (!body) {
        Log::Error("UIManager: AssignPlayer was given no dinosaur.");
        return;
    }
    if (GameObject* rain = Rain.Get()) {
        platform::Transform& r = rain->transform();
        r.SetParent(body);
        r.SetLocalPosition(body->localPosition());
        // This world position replaces the local one set just before: the rain sits 40 units above
        // the dinosaur and, as its child, moves with it.
        r.SetPosition(body->position() + glm::vec3(0.f, 40.f, 0.f));
        rain->SetActive(true);
    }
    GameObject* cam = PlayerCamera.Get();
    if (!cam) {
        Log::Error(
            "UIManager: the dinosaur arrived before its camera; the camera does not follow it.");
        return;
    }
    if (auto* follow = cam->GetComponent<platform::FollowCamera>()) {
        follow->SetEnabled(true);
        follow->target = Player;
    } else {
        Log::Warning("UIManager: the player camera has no follow camera.");
    }
}

// Raising isDead also stops the survival clock, which checks it every frame. The save-me countdown
// is not started here; ShowTimePanel does that.
void UIManager::PlayerDie() {
    isDead = true;
    Show(Mainpanel, false, "Mainpanel");
    Show(TouchRig, false, "TouchRig");
    if (RexController* rex = Body(Player))
        rex->OnDeath();
    else
        Log::Warning("UIManager: no dinosaur to play the death on.");
}

// Arms CountDown, which from the next update takes time off SaveMeTime. Timer calls this when its
// clock runs out.
void UIManager::ShowTimePanel() {
    Show(TimePanel, true, "TimePanel");
    issaveme = true;
}

// Hides the panel and nothing more: the countdown goes on until SaveMeOver or ResetTime clears
// issaveme.
void UIManager::HideTimePanel() {
    Show(TimePanel, false, "TimePanel");
}

// Disarms the countdown and refills it to 10 s, so the next one starts in full.
void UIManager::SaveMeOver() {
    SaveMeTime = 10.f;
    if (GameObject* p = SaveMePanel.Get()) p->SetActive(false);
    issaveme = false;
}

// The countdown is stopped first so that it cannot end the run after the revival. The dinosaur and
// the meter are then restored independently: the absence of one does not hold back the other.
void UIManager::PlayerRevive() {
    SaveMeOver();
    Show(Mainpanel, true, "Mainpanel");
    Show(TouchRig, true, "TouchRig");
    if (RexController* rex = Body(Player))
        rex->Revive();
    else
        Log::Warning("UIManager: no dinosaur to revive.");
    if (HungerManger* meter = HungerManger::instance.Get())
        meter->StarwingReward();
    else
        Log::Error("UIManager: no HungerManger in the scene; the meter is not refilled.");
    HideTimePanel();
    // Lets the survival clock run again.
    isDead = false;
}

// Sells a revival for gems at a price that rises by 1 each time. At price 1 a wallet needs 2 gems
// to pass the check; the next revival costs 2 and needs 3.
void UIManager::PlayerGemRevive() {
    FinancialManager* wallet = FinancialManager::instance.Get();
    if (!wallet) {
        Log::Error("UIManager: no FinancialManager in the scene; no gem revive.");
        return;
    }
    // A balance equal to the price is refused.
    if (!(wallet->gems > gemtoRevive)) return;
    wallet->AddGems(-gemtoRevive);
    RefreshBalances();
    SaveMeOver();
    PlayerRevive();
    // Raised only after a completed purchase, so a refused attempt leaves the price alone.
    gemtoRevive += 1;
    UpdateGemText();
}

void UIManager::UpdateGemText() {
    if (platform::Text* t = gemtext.Get()) t->text = std::to_string(gemtoRevive);
}

void UIManager::RewardClaimed() {
    Show(FreeReviveButton, false, "FreeReviveButton");
}

// The end of the countdown reaches this twice, once through GamplaytoResult and once directly; a
// key that is already set makes the second call return early.
void UIManager::MarkTutorial() {
    // The tutorial's own key, read and written alike.
    TutorialManager* tutorial = TutorialManager::instance.Get();
    // The fallback key lets a tutorial already marked under it pass quietly when there is no
    // TutorialManager; nothing is written under the fallback.
    const std::string key = tutorial ? tutorial->tutorialkey : "TutorialCompleted";
    if (platform::Prefs::GetInt(key, 0) != 0) return;
    if (!tutorial) {
        Log::Error("UIManager: no TutorialManager in the scene; the tutorial is not marked done.");
        return;
    }
    platform::Prefs::SetInt(key, 1);
}

// Closes the run's books: best score and best time are stored first, then the results are filled,
// and the menu is switched last so that it opens on finished figures. Each part works without the
// others, with a score or time of 0 standing in for an absent source.
void UIManager::GamplaytoResult() {
    ScoreSystem* score = ScoreSystem::instance.Get();
    SurvialTimer* clock = SurvialTimer::instance.Get();
    ResultManager* results = ResultManager::instance.Get();
    if (score)
        score->CheckForHighScore();
    else
        Log::Error("UIManager: no ScoreSystem in the scene; the score is not kept.");
    if (clock)
        clock->UpdateMax();
    else
        Log::Error("UIManager: no SurvialTimer in the scene; the survival time is not kept.");
    if (results) {
        results->UpdateScore(score ? score->Score : 0);
        const float seconds = clock ? clock->timer : 0.f;
        std::string shown;
        // The label's own text is reused so that the results show the very time the player last
        // saw; without a label the time is formatted afresh.
        if (clock)
            shown = clock->timertext ? clock->timertext->text
                                     : SurvialTimer::ConvertToTimeString(seconds);
        // Has to come before PaySurvivalBonus, which pays whatever survivalBonus holds at that
        // moment.
        results->UpdatesurvivalBonus(seconds, shown);
        // The bonus counts in the shown total, so the player gets it too.
        results->PaySurvivalBonus();
        results->UpdateTotalCoinText();
    } else {
        Log::Error("UIManager: no ResultManager in the scene; the results are not filled.");
    }
    if (MenuManager* menu = MenuManager::instance.Get())
        menu->GamplaytoResult();
    else
        Log::Error("UIManager: no MenuManager in the scene; the results are not shown.");
    MarkTutorial();
}

// Removes the dinosaur and its camera for good. Body then finds no dinosaur, so a later revival
// could only log a warning.
void UIManager::OnDeath() {
    if (platform::Transform* body = Player.Get()) platform::Destroy(body->gameObject());
    if (PlayerCamera) platform::Destroy(PlayerCamera);
}

// Runs only while issaveme is set, and ends the run when SaveMeTime reaches 0. The results are
// filled before the dinosaur is destroyed.
void UIManager::CountDown() {
    if (!issaveme) return;
    SaveMeTime -= platform::World::Current().deltaTime();
    if (SaveMeTime > 0.f) return;
    GamplaytoResult();
    MarkTutorial();
    OnDeath();
    // Refilled and disarmed together, so the results are not filled again on the next frame.
    SaveMeTime = 10.f;
    issaveme = false;
}

// --- pop-ups and panels ---

Ref<GameObject> UIManager::PopUp(const platform::Template* popup, const Ref<GameObject>& parent,
                                 const char* what) {
    // An empty result tells the caller to skip the label or image; the reward itself does not
    // depend on the pop-up.
    GameObject* under = parent.Get();
    if (!popup || !under) {
        Log::Warning(std::string("UIManager: no ") + what +
                     " pop-up (template or parent missing).");
        return {};
    }
    return platform::Instantiate(*popup, &under->transform());
}

// The short form puts the pop-up under MainPanel. It is also the one the message table offers.
void UIManager::AddCoins(int32_t C) {
    AddCoins(C, MainPanel);
}

// The pop-up is only for show: the wallet is paid even when the template or parent is missing. The
// balance texts are refreshed last so that they are read after the payment.
void UIManager::AddCoins(int32_t C, Ref<GameObject> parent) {
    if (Ref<GameObject> p = PopUp(coinsImage, parent, "coin")) {
        if (auto* label = p->GetComponentInChildren<platform::Text>(true))
            label->text = std::to_string(C);
    }
    if (FinancialManager* wallet = FinancialManager::instance.Get())
        wallet->AddCoins(C);
    else
        Log::Error("UIManager: no FinancialManager in the scene; " + std::to_string(C) +
                   " coins are lost.");
    RefreshBalances();
}

void UIManager::AddGems() {
    PopUp(daimondImage, MainPanel, "gem");
    if (FinancialManager* wallet = FinancialManager::instance.Get())
        wallet->AddGems(1);
    else
        Log::Error("UIManager: no FinancialManager in the scene; a gem is lost.");
    RefreshBalances();
}

// An artefact brings its own coin value and a fixed 1000 points. Both go through the usual
// operations, so coin and score pop-ups appear besides the artefact's.
void UIManager::AddArtifact(platform::Sprite img, int32_t coins) {
    if (Ref<GameObject> p = PopUp(ArtifactImage, MainPanel, "artefact")) {
        if (auto* image = p->GetComponentInChildren<platform::Image>(true))
            image->sprite = std::move(img);
    }
    AddCoins(coins);
    Addscore(1000);
}

// The pop-up shows the points just gained, while ScoreSystem keeps and shows the running score.
void UIManager::Addscore(int32_t s) {
    if (Ref<GameObject> p = PopUp(scoreImage, MainPanel, "score")) {
        if (auto* label = p->GetComponentInChildren<platform::Text>(true))
            label->text = std::to_string(s);
    }
    if (ScoreSystem* score = ScoreSystem::instance.Get())
        score->AddScore(s);
    else
        Log::Error("UIManager: no ScoreSystem in the scene; the score is not added.");
}

// Prey refills the meter by a fixed 10, whatever its score is worth.
void UIManager::OnDinoHunt(int32_t score) {
    if (HungerManger* meter = HungerManger::instance.Get())
        meter->HealthPlus(10.f);
    else
        Log::Error("UIManager: no HungerManger in the scene; the prey feeds nothing.");
    Addscore(score);
}

void UIManager::FightpanelShow(int32_t total, int32_t current) {
    GameObject* panel = FightPanel.Get();
    if (!panel) {
        Log::Warning("UIManager: FightPanel is not set.");
        return;
    }
    panel->SetActive(true);
    if (auto* slider = panel->GetComponentInChildren<platform::Slider>(true)) {
        // The maximum goes in before the value, so the value is set against this fight's range and
        // not the last one's.
        slider->SetMaxValue(static_cast<float>(total));
        slider->SetValue(static_cast<float>(current));
    }
}

void UIManager::FightpanelHide() {
    Show(FightPanel, false, "FightPanel");
}

void UIManager::AttackOn() {
    Show(AttackButton, true, "AttackButton");
    // Set even when the button is missing, so the flag follows the request and not what is on
    // screen.
    isAttackButtonEnabled = true;
}

void UIManager::AttackOff() {
    Show(AttackButton, false, "AttackButton");
    isAttackButtonEnabled = false;
}

// The button is withdrawn first, then the dinosaur is told; with no dinosaur only the button
// changes.
void UIManager::AttackMiss() {
    AttackOff();
    if (RexController* rex = Body(Player)) rex->AttackMissed();
}

// A finished mission gives 50 Cash and 50 more seconds. A scene without a Timer is passed over
// silently, since not every run need be timed.
void UIManager::OnLevelComplete() {
    CashAdd(50);
    if (Timer* clock = Timer::instance.Get()) clock->timer += 50.f;
    if (FireBotton* fire = FireBotton::instance.Get())
        fire->FireStop();
    else
        Log::Error("UIManager: no FireBotton in the scene.");
    Show(levelcompleteplane, true, "levelcompleteplane");
    Show(UIPanelLevelUpContent, true, "UIPanelLevelUpContent");
}

void UIManager::OnLevelFaild() {
    Show(Mainpanel, false, "Mainpanel");
    Show(TouchRig, false, "TouchRig");
    Show(levelfaildplane, true, "levelfaildplane");
}

// Returns before scheduling anything when there is no panel, so no hide call is left waiting.
void UIManager::PopupMessage(std::string txt) {
    GameObject* panel = PopupPanel.Get();
    if (!panel) {
        Log::Warning("UIManager: PopupPanel is not set.");
        return;
    }
    panel->SetActive(true);
    if (auto* label = panel->GetComponentInChildren<platform::StyledText>(true))
        label->text = std::move(txt);
    // The hide call is named by a string, which must stay the same as the entry in Messages.
    Invoke("PopupPanelfalse", 2.f);
}

void UIManager::PopupPanelfalse() {
    Show(PopupPanel, false, "PopupPanel");
}

void UIManager::ShowCantEat(std::string dino) {
    SetText(CantEatText, std::move(dino), "CantEatText");
    Show(CantEatPanel, true, "CantEatPanel");
}

void UIManager::ShowstarwingPanel() {
    Show(starwingPanel, true, "starwingPanel");
}
void UIManager::HidestarwingPanel() {
    Show(starwingPanel, false, "starwingPanel");
}

// Leaves the reward pending instead of paying it. DoubleRewardStep pays it plain when the wait
// runs out, or DoubleRewarAward pays it twice over if that comes first.
void UIManager::DoubleRewarPanelShow(int32_t totalamount) {
    islevelendDoubleReward = true;
    SetText(coinstext, std::to_string(totalamount), "coinstext");
    Show(DoubleRewardPanel, true, "DoubleRewardPanel");
    if (HungerManger* meter = HungerManger::instance.Get()) meter->StarwingReward();
    hunCompleteReward = totalamount;
    if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowMenuInterstitialAd();
}

// With 200 pending, the end of the wait pays 200. The amount, the wait and the flag are then reset
// for the next mission.
void UIManager::DoubleRewardStep() {
    if (!islevelendDoubleReward) return;
    levelendDoubleRewardTime -= platform::World::Current().deltaTime();
    if (levelendDoubleRewardTime > 0.f) return;
    AddCoins(hunCompleteReward);
    hunCompleteReward = 0;
    Show(DoubleRewardPanel, false, "DoubleRewardPanel");
    levelendDoubleRewardTime = 4.f;
    islevelendDoubleReward = false;
}

void UIManager::DoubleRewarAward() {
    // Lowering the flag first keeps DoubleRewardStep from also paying the plain amount.
    islevelendDoubleReward = false;
    // Paid once: a second pay-out of the same ad finds nothing pending.
    const int32_t pending = hunCompleteReward;
    hunCompleteReward = 0;
    if (pending != 0) {
        // Doubled in 64 bits: 200 becomes 400, while 1,500,000,000 would not fit and is cut to
        // INT32_MAX.
        const int64_t twice = static_cast<int64_t>(pending) * 2;
        AddCoins(twice > INT32_MAX ? INT32_MAX
                                   : (twice < INT32_MIN ? INT32_MIN : static_cast<int32_t>(twice)));
    }
    Show(DoubleRewardPanel, false, "DoubleRewardPanel");
    levelendDoubleRewardTime = 4.f;
}

// --- older in-run cash, fuel and settings operations ---

void UIManager::CashAdd(int32_t cash) {
    // Adds to the run's own Cash, not to the wallet; a negative amount lowers it, with the clamp
    // at both ends of the int32 range.
    const int64_t sum = static_cast<int64_t>(Cash) + cash;
    Cash = sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
    SetText(cashText, ":" + std::to_string(Cash), "cashText");
}

// Buys more time for 50 Cash. Exactly 50 is enough and leaves 0, unlike the gem revive, which
// needs more than its price.
void UIManager::ResetTimeCash() {
    if (Cash < 50) return;
    Cash -= 50;
    SetText(cashText, ":" + std::to_string(Cash), "cashText");
    ResetTime();
}

// Gives a fresh 300 s and clears isover, without which the Timer would stay halted. The save-me
// countdown is disarmed as well, or it would still end the run.
void UIManager::ResetTime() {
    if (Timer* clock = Timer::instance.Get()) {
        clock->timer = 300.f;
        clock->isover = false;
    }
    issaveme = false;
    SaveMeTime = 10.f;
    HideTimePanel();
}

// Takes the same price of 50 Cash, but only closes the save-me panel.
void UIManager::SaveMeCash() {
    if (Cash < 50) return;
    Cash -= 50;
    SetText(cashText, ":" + std::to_string(Cash), "cashText");
    HideSavePanel();
}

void UIManager::HideSavePanel() {
    Show(SaveMePanel, false, "SaveMePanel");
}

// Raises dieall, which stays set until SaveMeHadler clears it.
void UIManager::OnSaveMe() {
    Show(SaveMePanel, true, "SaveMePanel");
    dieall = true;
}

void UIManager::SaveMeHadler() {
    SaveMeOver();
    // MainPanel and Mainpanel are two separate fields: pop-ups hang under this one, while death
    // and revival switch the other.
    Show(MainPanel, true, "MainPanel");
    dieall = false;
}

void UIManager::RefillFuel() {
    FuelTime = 300.f;
    isfuelOver = false;
}

void UIManager::RefuelFree() {
    RefillFuel();
}

// The button and the panel take turns: opening hides the button, and HideSettingPanel brings it
// back.
void UIManager::ShowSettingPanel() {
    Show(SettingButton, false, "SettingButton");
    Show(SettingPanel, true, "SettingPanel");
}

void UIManager::HideSettingPanel() {
    Show(SettingButton, true, "SettingButton");
    Show(SettingPanel, false, "SettingPanel");
}

// Binds message names to methods. A sender refers to the string, so renaming a method must leave
// its string unchanged.
void UIManager::Messages(platform::MessageTable& t) {
    t.Add("PlayerDie", &UIManager::PlayerDie);
    t.Add("ShowTimePanel", &UIManager::ShowTimePanel);
    t.Add("HideTimePanel", &UIManager::HideTimePanel);
    t.Add("SaveMeOver", &UIManager::SaveMeOver);
    t.Add("PlayerRevive", &UIManager::PlayerRevive);
    t.Add("PlayerGemRevive", &UIManager::PlayerGemRevive);
    t.Add("UpdateGemText", &UIManager::UpdateGemText);
    t.Add("RewardClaimed", &UIManager::RewardClaimed);
    // AddCoins has two overloads; the cast picks the one that takes only an amount.
    t.Add("AddCoins", static_cast<void (UIManager::*)(int32_t)>(&UIManager::AddCoins));
    t.Add("AddGems", &UIManager::AddGems);
    t.Add("Addscore", &UIManager::Addscore);
    t.Add("OnDinoHunt", &UIManager::OnDinoHunt);
    t.Add("FightpanelHide", &UIManager::FightpanelHide);
    t.Add("AttackOn", &UIManager::AttackOn);
    t.Add("AttackOff", &UIManager::AttackOff);
    t.Add("AttackMiss", &UIManager::AttackMiss);
    t.Add("OnLevelComplete", &UIManager::OnLevelComplete);
    t.Add("OnLevelFaild", &UIManager::OnLevelFaild);
    t.Add("PopupMessage", &UIManager::PopupMessage);
    t.Add("PopupPanelfalse", &UIManager::PopupPanelfalse);
    t.Add("ShowCantEat", &UIManager::ShowCantEat);
    t.Add("ShowstarwingPanel", &UIManager::ShowstarwingPanel);
    t.Add("HidestarwingPanel", &UIManager::HidestarwingPanel);
    t.Add("DoubleRewarPanelShow", &UIManager::DoubleRewarPanelShow);
    t.Add("DoubleRewarAward", &UIManager::DoubleRewarAward);
    t.Add("CashAdd", &UIManager::CashAdd);
    t.Add("ResetTimeCash", &UIManager::ResetTimeCash);
    t.Add("ResetTime", &UIManager::ResetTime);
    t.Add("SaveMeCash", &UIManager::SaveMeCash);
    t.Add("HideSavePanel", &UIManager::HideSavePanel);
    t.Add("OnSaveMe", &UIManager::OnSaveMe);
    t.Add("SaveMeHadler", &UIManager::SaveMeHadler);
    t.Add("SaveMeButtonFree", &UIManager::SaveMeButtonFree);
    t.Add("RefillFuel", &UIManager::RefillFuel);
    t.Add("RefuelFree", &UIManager::RefuelFree);
    t.Add("ShowSettingPanel", &UIManager::ShowSettingPanel);
    t.Add("HideSettingPanel", &UIManager::HideSettingPanel);
}

}  // namespace game
