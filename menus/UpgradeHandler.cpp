/*
 * Paints the upgrade screen from RexUpgradeManager and passes upgrades to it, for the dinosaur
 * that CarGarageHandler currently shows. A repaint has three steps: prices are copied into the
 * amount fields, button texts and states are set from those fields and the levels, then the bars
 * and overall level are drawn. A successful coin or free upgrade runs the same repaint. The
 * in-game opening also switches the player off and the screen content on, and isForGame tells the
 * matching reset whether to undo that.
 */
#include "menus/UpgradeHandler.hpp"

#include <string>

#include "menus/CarGarageHandler.hpp"
#include "menus/RexUpgradeManager.hpp"
#include "menus/UIImageColorChanger.hpp"
#include "menus/UnwantedHelper.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Button.hpp"
#include "player/PlayerSpawner.hpp"
#include "run/AchivementManger.hpp"

namespace game {

namespace {
// Four abilities at this level add up to 20, and half of that is the 10 that UpdateBars treats as
// fully upgraded.
constexpr int32_t kTopLevel = 5;
// Has to match the length of PlayerUpgradAchivementKeysArray, which is indexed with the result of
// Shown.
constexpr int32_t kDinosaurs = 12;
constexpr const char* kNoPrice = "-";  // a level the cost list does not price

// Reaches the button through its label, so no separate button reference is needed; a missing text
// or button is skipped.
void SetInteractable(const platform::Ref<platform::StyledText>& t, bool on) {
    if (platform::StyledText* text = t.Get())
        if (auto* b = text->gameObject().GetComponentInParent<platform::Button>())
            b->SetInteractable(on);
}
void SetText(const platform::Ref<platform::StyledText>& t, const std::string& value) {
    if (platform::StyledText* text = t.Get()) text->text = value;
}
}  // namespace

void UpgradeHandler::Messages(platform::MessageTable& t) {
    t.Add("UpgradeAbility", &UpgradeHandler::UpgradeAbility);
    t.Add("UpgradeAbilityFree", &UpgradeHandler::UpgradeAbilityFree);
    t.Add("OnUpdateRequied", &UpgradeHandler::OnUpdateRequied);
    t.Add("OnUpdateRequiedInGame", &UpgradeHandler::OnUpdateRequiedInGame);
    t.Add("ResetOnUpdateRequiedInGame", &UpgradeHandler::ResetOnUpdateRequiedInGame);
    t.Add("ResetisForGame", &UpgradeHandler::ResetisForGame);
    t.Add("ActivateDeactivateLevelContant", &UpgradeHandler::ActivateDeactivateLevelContant);
}

void UpgradeHandler::OnStart() {
    instance = *this;
    unwantedHelper = gameObject().GetComponentInChildren<UnwantedHelper>(true);
}

// Always returns an index from 0 to 11, so callers use it without checking. An out-of-range
// selection falls back to 0 with a warning on each call.
int32_t UpgradeHandler::Shown() const {
    const CarGarageHandler* garage = CarGarageHandler::instance.Get();
    if (!garage) return 0;
    if (garage->current < 0 || garage->current >= kDinosaurs) {
        platform::Log::Warning("UpgradeHandler: the garage shows dinosaur " +
                               std::to_string(garage->current) +
                               ", not one of 0 to 11; using dinosaur 0.");
        return 0;
    }
    return garage->current;
}

// Without a manager the amounts keep their previous values.
void UpgradeHandler::UpdateAmounts() {
    const RexUpgradeManager* m = rexUpgradeManager.Get();
    if (!m) return;
    const int32_t i = Shown();
    biteamount = m->ReturnAmount(i, 1);
    speedAmount = m->ReturnAmount(i, 2);
    boostamount = m->ReturnAmount(i, 3);
    Radaramount = m->ReturnAmount(i, 4);
}

void UpgradeHandler::UpdateButtonsText() {
    const RexUpgradeManager* m = rexUpgradeManager.Get();
    if (!m) return;
    const int32_t i = Shown();
    struct Row {
        int32_t code;
        int32_t price;
        const platform::Ref<platform::StyledText>& priceText;
        const platform::Ref<platform::StyledText>& freeText;
    };
    // Prices are copied into the rows here, so UpdateAmounts has to run first or the buttons show
    // the previous dinosaur's prices.
    const Row rows[] = {{1, biteamount, biteamountText, biteFreeText},
                        {2, speedAmount, speedAmountText, speedfreeText},
                        {3, boostamount, boostamountText, boostfreeText},
                        {4, Radaramount, RadaramountText, RadarfreeText}};
    for (const Row& r : rows) {
        const std::optional<std::string> key = m->GetabilityKey(i, r.code);
        const int32_t level = key ? m->GetUpgradeLevel(*key) : 0;
        // At level 3 with a price of 200 the texts read "200" and "FREE" and both buttons work.
        // Without a price the first reads "-" and is disabled, while the free one still works. At
        // level 5 both read "MAX" and are disabled.
        if (level < kTopLevel) {
            const bool priced = m->HasCost(i, r.code);
            SetText(r.priceText, priced ? std::to_string(r.price) : kNoPrice);
            SetText(r.freeText, FREEtext);
            SetInteractable(r.priceText, priced);
        } else {
            SetText(r.priceText, maxtext);
            SetInteractable(r.priceText, false);
            SetText(r.freeText, maxtext);
        }
        SetInteractable(r.freeText, level < kTopLevel);
    }
}

void UpgradeHandler::UpdateBars() {
    const RexUpgradeManager* m = rexUpgradeManager.Get();
    if (!m) return;
    const int32_t i = Shown();
    // Listed in ability code order, because the loop picks the bar for a code at position code -
    // 1.
    const platform::Ref<UIImageColorChanger>* bars[] = {&biteBar, &speedBar, &boostBar, &radarBar};
    int32_t sum = 0;
    for (int32_t code = 1; code <= 4; ++code) {
        const std::optional<std::string> key = m->GetabilityKey(i, code);
        const int32_t level = key ? m->GetUpgradeLevel(*key) : 0;
        if (UIImageColorChanger* bar = bars[code - 1]->Get()) bar->ChangeImagesColor(level);
        sum += level;
    }
    // Integer division rounds down: levels 5, 5, 5 and 4 add up to 19 and give 9, so with levels
    // capped at 5 only four full abilities reach 10.
    int32_t n = sum / 2;
    if (platform::Slider* slider = menuslider.Get()) {
        slider->SetMaxValue(10.f);
        slider->SetValue(static_cast<float>(n));
    }
    if (UIImageColorChanger* bar = menuBar.Get()) bar->ChangeImagesColor(n);
    if (n == 10) {
        try {
            // An absent achievement manager throws here; the painting goes on without it.
            AchivementManger::instance->UnlockAchievement(
                PlayerUpgradAchivementKeysArray[static_cast<size_t>(i)]);
            SetText(MenuRexLeveText, maxtext);
        } catch (...) {
        }
    } else {
        // Raises only the label: a dinosaur with no upgrades reads "LVL1", while the slider and
        // menu bar above were already given 0.
        if (n <= 0) n = 1;
        SetText(MenuRexLeveText, "LVL" + std::to_string(n));
    }
    platform::Log::Info(std::to_string(n) + "barsamountforRex is");
}

void UpgradeHandler::OnUpdateRequied() {
    UpdateAmounts();
    UpdateButtonsText();
    UpdateBars();
}

void UpgradeHandler::UpgradeAbility(int32_t ability) {
    RexUpgradeManager* m = rexUpgradeManager.Get();
    // A missing manager counts as a refused purchase, and the screen is repainted only when the
    // upgrade went through.
    const bool ok = m && m->UpgradeAbilityForCoins(Shown(), ability);
    platform::Log::Info(std::string("sucess status") + (ok ? "True" : "False"));
    if (ok)
        OnUpdateRequied();
    else
        platform::Log::Info("Upgrade failed: Not enough coins or max level reached.");
}

void UpgradeHandler::UpgradeAbilityFree(int32_t ability) {
    RexUpgradeManager* m = rexUpgradeManager.Get();
    // Same path as the coin purchase, but through the manager's free call.
    const bool ok = m && m->UpgradeAbilityForFree(Shown(), ability);
    platform::Log::Info(std::string("sucess status") + (ok ? "True" : "False"));
    if (ok)
        OnUpdateRequied();
    else
        platform::Log::Info("Upgrade failed: Not enough coins or max level reached.");
}

// The player is switched off and the content shown whatever val is; val only decides whether
// ResetOnUpdateRequiedInGame will undo it.
void UpgradeHandler::OnUpdateRequiedInGame(bool val) {
    isForGame = val;
    if (PlayerSpawner* spawner = PlayerSpawner::instance.Get())
        spawner->CurrenPlayerAndCamActive(false);
    ActivateDeactivateLevelContant(true);
    UpdateAmounts();
    UpdateButtonsText();
    UpdateBars();
    if (UnwantedHelper* helper = unwantedHelper.Get()) helper->ToggleObjects(false);
}

void UpgradeHandler::ResetOnUpdateRequiedInGame() {
    // Does nothing unless the screen was opened with true. The flag is cleared below, so a second
    // call has no effect either.
    if (!isForGame) return;
    if (PlayerSpawner* spawner = PlayerSpawner::instance.Get())
        spawner->CurrenPlayerAndCamActive(true);
    ActivateDeactivateLevelContant(false);
    isForGame = false;
    if (UnwantedHelper* helper = unwantedHelper.Get()) helper->ToggleObjects(true);
}

void UpgradeHandler::ActivateDeactivateLevelContant(bool val) {
    if (platform::GameObject* content = LevelContant.Get()) content->SetActive(val);
}

}  // namespace game
