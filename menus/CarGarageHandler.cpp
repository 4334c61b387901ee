#include "menus/CarGarageHandler.hpp"

#include <optional>
#include <string>

#include "menus/CameraPath.hpp"
#include "menus/MenuManager.hpp"
#include "menus/RexNameManger.hpp"
#include "menus/UIParcitcleManager.hpp"
#include "menus/UpgradeHandler.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"
#include "state/PlayerManager.hpp"
#include "state/StringKeys.hpp"

namespace game {

namespace {
void SetActive(const platform::Ref<platform::GameObject>& o, bool on) {
    if (platform::GameObject* g = o.Get()) g->SetActive(on);
}
void SetTextActive(const platform::Ref<platform::StyledText>& t, bool on) {
    if (platform::StyledText* text = t.Get()) text->gameObject().SetActive(on);
}
void SetText(const platform::Ref<platform::StyledText>& t, std::string value) {
    if (platform::StyledText* text = t.Get()) text->text = std::move(value);
}
}  // namespace

void CarGarageHandler::Messages(platform::MessageTable& t) {
    t.Add("NextButton", static_cast<void (CarGarageHandler::*)()>(&CarGarageHandler::NextButton));
    t.Add("LoadPrev", static_cast<void (CarGarageHandler::*)()>(&CarGarageHandler::LoadPrev));
    t.Add("ButtomRexButton", &CarGarageHandler::ButtomRexButton);
    t.Add("UnlockButton", &CarGarageHandler::UnlockButton);
    t.Add("GemsUnlockButton", &CarGarageHandler::GemsUnlockButton);
    t.Add("SelectButton", &CarGarageHandler::SelectButton);
    t.Add("GamePlay", &CarGarageHandler::GamePlay);
    t.Add("PanelCashFalse", &CarGarageHandler::PanelCashFalse);
    t.Add("LoadContant", &CarGarageHandler::LoadContant);
    t.Add("AllFalse", &CarGarageHandler::AllFalse);
}

// Puts a stored or passed index into range: with 5 dinosaurs, 4 stays 4, while 5 and -1 are both
// logged and become 0. With an empty carlist it still returns 0, which is then no valid index, so
// callers that index the list test for empty themselves.
int32_t CarGarageHandler::Checked(int32_t index, const char* what) const {
    if (index >= 0 && static_cast<size_t>(index) < carlist.size()) return index;
    platform::Log::Warning("CarGarageHandler: " + std::string(what) + " " + std::to_string(index) +
                           " is not a dinosaur of the garage (0 to " +
                           std::to_string(static_cast<int>(carlist.size()) - 1) +
                           "); showing dinosaur 0.");
    return 0;
}

// Dinosaur 0 is free and needs no stored mark. The others count as unlocked only when their CarKey
// holds exactly 1, the value Unlock writes.
bool CarGarageHandler::IsUnlocked(int32_t index) const {
    if (index == 0) return true;
    if (index < 0 || static_cast<size_t>(index) >= carlist.size()) return false;
    return platform::Prefs::GetInt(carlist[static_cast<size_t>(index)].CarKey, 0) == 1;
}

void CarGarageHandler::OnStart() {
    if (CarGarageHandler* live = instance.Get(); live && live != this) {
        platform::Destroy(gameObject());
        return;
    }
    instance = *this;
    current = 0;
    // A stored request to go straight into play with a given dinosaur. The flag is cleared before
    // GamePlay so that it works once and the next start shows the garage as usual.
    if (platform::Prefs::GetInt(StringKeys::Key_ChangeTo, 0) != 0) {
        current =
            Checked(platform::Prefs::GetInt(StringKeys::Key_ChangeNumber, 0), "Key_ChangeNumber");
        platform::Prefs::SetInt(StringKeys::Key_ChangeTo, 0);
        LoadContant(current);
        GamePlay();
        return;
    }
    SetActive(PrevButton, false);
    current =
        Checked(platform::Prefs::GetInt(StringKeys::Key_PlayerSelected, 0), "Key_PlayerSelected");
    LoadContant(current);
}

// Switches the wanted model on but hides no other; Step clears the others first and lets the old
// one walk off.
void CarGarageHandler::LoadContant(int32_t index) {
    if (carlist.empty()) {
        platform::Log::Warning("CarGarageHandler: the garage has no dinosaurs to show.");
        return;
    }
    index = Checked(index, "dinosaur");
    if (index >= 1) SetActive(PrevButton, true);
    if (index == 0) SetActive(PrevButton, false);
    const Cars& car = carlist[static_cast<size_t>(index)];
    SetActive(car.Car, true);
    SetText(TitleText, car.titile);
    SetText(PriceText, std::to_string(car.UnlockPrice));
    SetText(GemText, std::to_string(car.UnlockPriceGems));
    const bool unlocked = IsUnlocked(index);
    SetTextActive(PriceText, !unlocked);
    SetActive(ButtonUnlock, !unlocked);
    SetActive(ButtonUnlockGems, !unlocked);
    SetActive(ButtonBorow, !unlocked);
    SetActive(ButtonPlay, unlocked);
    RexNameManger* names = RexNameManger::instance.Get();
    if (!unlocked) {
        // The lock title goes by current and not by index, so current has to be set before the
        // call, as OnStart and Step do.
        if (names) names->ShowLockTitle(current);
        SetActive(SelectedImage, false);
        return;
    }
    if (UpgradeHandler* upgrades = UpgradeHandler::instance.Get()) upgrades->UpdateBars();
    if (names) names->HideLockTitle();
    if (index == platform::Prefs::GetInt(StringKeys::Key_PlayerSelected, 0))
        SetActive(SelectedImage, true);
}

void CarGarageHandler::AllFalse() {
    SetActive(SelectedImage, false);
    for (const Cars& car : carlist) SetActive(car.Car, false);
}

void CarGarageHandler::AllFalseExcept(int32_t keep) {
    SetActive(SelectedImage, false);
    for (size_t i = 0; i < carlist.size(); ++i)
        if (static_cast<int32_t>(i) != keep) SetActive(carlist[i].Car, false);
}

// With 5 dinosaurs and current at 2, going forward sends 2 from the centre to the left point and
// brings 3 from the right point to the centre; going back sends 2 off to the right and brings 1 in
// from the left.
void CarGarageHandler::Step(std::optional<int32_t> to, bool forward, bool moveIndicator) {
    SetActive(SelectedImage, false);
    current = Checked(current, "current");
    if (carlist.empty()) return;
    const int32_t last = static_cast<int32_t>(carlist.size()) - 1;
    // At an end the step is dropped and that arrow hidden. A later step the other way brings it
    // back: nextButton in this method, PrevButton in LoadContant.
    if (forward ? current >= last : current <= 0) {
        SetActive(forward ? nextButton : PrevButton, false);
        return;
    }
    const int32_t next = to ? Checked(*to, "dinosaur") : current + (forward ? 1 : -1);
    // Hides models still walking off from an earlier step but keeps the present one, which has yet
    // to leave and is switched off by its CameraPath when it gets to the side.
    AllFalseExcept(current);
    if (UIParcitcleManager* stage = UIParcitcleManager::instance.Get()) stage->AllFalse();
    // The old model walks off the far side while the new one comes in from the near one.
    AssignPositionTarget(1, forward ? 0 : 2, current);
    current = next;
    LoadContant(current);
    AssignPositionTarget(forward ? 2 : 0, 1, current);
    if (!forward) SetActive(nextButton, true);
    if (moveIndicator) buttomimageindicator(current);
}

void CarGarageHandler::NextButton() {
    Step(std::nullopt, true, true);
}

void CarGarageHandler::LoadPrev() {
    Step(std::nullopt, false, true);
}

void CarGarageHandler::NextButton(int32_t dino) {
    Step(dino, true, false);
}

void CarGarageHandler::LoadPrev(int32_t dino) {
    Step(dino, false, false);
}

void CarGarageHandler::ButtomRexButton(int32_t moveto) {
    moveto = Checked(moveto, "thumbnail");
    if (moveto == current) return;
    // The direction follows the index order, so a jump from 1 to 4 looks like one step forward.
    // These overloads leave the indicator alone, and it is moved once below.
    if (current < moveto)
        NextButton(moveto);
    else
        LoadPrev(moveto);
    buttomimageindicator(moveto);
}

void CarGarageHandler::buttomimageindicator(int32_t moveto) {
    platform::Transform* indicator = buttomimage.Get();
    if (!indicator) return;
    // The positions are a list apart from carlist, so an index the garage accepts still needs its
    // own check here.
    if (moveto < 0 || static_cast<size_t>(moveto) >= pointsButtomImage.size()) {
        platform::Log::Warning("CarGarageHandler: no indicator position for dinosaur " +
                               std::to_string(moveto) + ".");
        return;
    }
    indicator->SetPosition(pointsButtomImage[static_cast<size_t>(moveto)]);
}

void CarGarageHandler::AssignPositionTarget(int32_t initialposition, int32_t targetposition,
                                            int32_t dinonumber) {
    if (dinonumber < 0 || static_cast<size_t>(dinonumber) >= carlist.size()) return;
    platform::GameObject* model = carlist[static_cast<size_t>(dinonumber)].Car.Get();
    CameraPath* walker = model ? model->GetComponent<CameraPath>() : nullptr;
    if (!walker) {
        platform::Log::Warning("CarGarageHandler: dinosaur " + std::to_string(dinonumber) +
                               " has no walking model.");
        return;
    }
    if (platform::Transform* from = walker->ReturnPOINT(initialposition).Get())
        model->transform().SetPosition(from->position());
    walker->Moveto(targetposition);
}

void CarGarageHandler::Unlock(bool withGems) {
    if (carlist.empty()) return;
    current = Checked(current, "current");
    const Cars& car = carlist[static_cast<size_t>(current)];
    if (IsUnlocked(current)) {
        platform::Log::Info("CarGarageHandler: dinosaur " + std::to_string(current) +
                            " is unlocked already; nothing to pay.");
        return;
    }
    FinancialManager* wallet = FinancialManager::instance.Get();
    if (!wallet) {
        platform::Log::Warning("CarGarageHandler: no wallet; the dinosaur stays locked.");
        return;
    }
    const int32_t price = withGems ? car.UnlockPriceGems : car.UnlockPrice;
    if ((withGems ? wallet->gems : wallet->coins) < price) {
        SetActive(PanelLessCash, true);
        return;
    }
    {
        // The spend and the mark it pays for reach the disk together: a kill between two
        // commits would leave the price paid and the dinosaur locked.
        platform::OneCommit purchase;
        if (withGems)
            wallet->AddGems(-price);
        else
            wallet->AddCoins(-price);
        platform::Prefs::SetInt(car.CarKey, 1);
    }
    LoadContant(current);
    if (CashShow* cash = CashShow::instance.Get()) cash->UpdateText();
}

void CarGarageHandler::UnlockButton() {
    Unlock(false);
}

void CarGarageHandler::GemsUnlockButton() {
    Unlock(true);
}

void CarGarageHandler::PanelCashFalse() {
    SetActive(PanelLessCash, false);
}

void CarGarageHandler::SelectButton() {
    current = Checked(current, "current");
    platform::Prefs::SetInt(StringKeys::Key_PlayerSelected, current);
    SetActive(SelectedImage, true);
}

// Play starts with the dinosaur on show, not the one stored by SelectButton. PlayerManager gets
// the index before the menu starts play.
void CarGarageHandler::GamePlay() {
    current = Checked(current, "current");
    if (PlayerManager* player = PlayerManager::instance.Get())
        player->SetPlayerLevel(current);
    else
        platform::Log::Warning("CarGarageHandler: no PlayerManager to hand the dinosaur to.");
    if (MenuManager* menu = MenuManager::instance.Get())
        menu->GamePlay();
    else
        platform::Log::Warning("CarGarageHandler: no MenuManager; play does not start.");
}

}  // namespace game
