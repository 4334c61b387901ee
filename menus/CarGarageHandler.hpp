// The garage: browse the dinosaurs as walking models, unlock, select and play the one shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/math/Vector.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

class SmoothRotation;

// One dinosaur of the garage, in garage order.
struct Cars {
    platform::Ref<platform::GameObject> Car;  // the garage model, with a CameraPath
    std::string titile;
    int32_t UnlockStatus = 0;  // unused: the lock state lives in the store
    int32_t UnlockPrice = 0;
    int32_t UnlockPriceGems = 0;
    std::string CarKey;  // store key of the unlock mark, verbatim; 1 = unlocked
};

class CarGarageHandler : public platform::Component {
  public:
    static inline platform::Ref<CarGarageHandler> instance;

    std::vector<platform::Vector3> pointsButtomImage;  // indicator position by dinosaur index
    platform::Ref<platform::Transform> buttomimage;    // the thumbnail indicator
    std::vector<float> DinoRotationValue;              // unused
    platform::Ref<platform::StyledText> TitleText;
    platform::Ref<platform::StyledText> PriceText;
    platform::Ref<platform::StyledText> GemText;
    // Each button object below carries a platform::Button bound to the named operation.
    platform::Ref<platform::GameObject> ButtonUnlock;      // UnlockButton
    platform::Ref<platform::GameObject> ButtonUnlockGems;  // GemsUnlockButton
    platform::Ref<platform::GameObject> nextButton;        // NextButton
    platform::Ref<platform::GameObject> PrevButton;        // LoadPrev
    platform::Ref<platform::GameObject> PanelLessCash;     // short balance; PanelCashFalse closes
    platform::Ref<platform::GameObject> ButtonPlay;        // GamePlay
    platform::Ref<platform::GameObject> ButtonBorow;       // rewarded-ad borrow button
    platform::Ref<platform::GameObject> SelectedImage;     // the selected mark
    platform::Ref<SmoothRotation> smoothRotation;          // unused here
    int32_t current = 0;                                   // the dinosaur index shown
    std::vector<Cars> carlist;

    void OnStart() override;

    void LoadContant(int32_t index);
    void AllFalse();
    void AllFalseExcept(int32_t current);
    void NextButton();
    void LoadPrev();
    void NextButton(int32_t dino);
    void LoadPrev(int32_t dino);
    void ButtomRexButton(int32_t moveto);
    void buttomimageindicator(int32_t moveto);
    void AssignPositionTarget(int32_t initialposition, int32_t targetposition, int32_t dinonumber);
    void UnlockButton();
    void GemsUnlockButton();
    void PanelCashFalse();
    // Stores `current` as the selected dinosaur; the selected mark on.
    void SelectButton();
    // Plays the dinosaur shown, locked (borrowed) or not.
    void GamePlay();
    int32_t GetCurrent() const { return current; }

    // Whether dinosaur `index` is unlocked: 0 always, others by the int under their key.
    bool IsUnlocked(int32_t index) const;

    static void Messages(platform::MessageTable& t);

  private:
    // `index` inside carlist, else a log line naming `what` and 0.
    int32_t Checked(int32_t index, const char* what) const;
    // To `to`, or one step on without it.
    void Step(std::optional<int32_t> to, bool forward, bool moveIndicator);
    void Unlock(bool withGems);
};

// An older form of the Cars record as a component; nothing uses it.
class ItemSpecification : public platform::Component {
  public:
    platform::Ref<platform::GameObject> Car;
    std::string titile;
    int32_t UnlockStatus = 0;
    int32_t UnlockPrice = 0;
    std::string CarKey;

    ItemSpecification() = default;
    ItemSpecification(platform::Ref<platform::GameObject> car, std::string title, int32_t price,
                      std::string key)
        : Car(car), titile(std::move(title)), UnlockPrice(price), CarKey(std::move(key)) {}
};

}  // namespace game
