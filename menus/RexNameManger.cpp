/*
 * Looks up names, lock texts and lock pictures by dinosaur index and switches the two title
 * blocks. ShowLockTitle and HideLockTitle set both blocks to opposite states, while
 * ShowUnLockTitle touches the unlock block alone.
 */
#include "menus/RexNameManger.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"

namespace game {

void RexNameManger::Messages(platform::MessageTable& t) {
    t.Add("ShowLockTitle", &RexNameManger::ShowLockTitle);
    t.Add("HideLockTitle", &RexNameManger::HideLockTitle);
    t.Add("ShowUnLockTitle", &RexNameManger::ShowUnLockTitle);
}

std::string RexNameManger::ReturnMyName(int dinolevel) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (dinolevel < 0 || static_cast<size_t>(dinolevel) >= RexNames.size()) return {};
    return RexNames[static_cast<size_t>(dinolevel)];
}

void RexNameManger::ShowLockTitle(int dinolevel) {
    if (platform::GameObject* lock = LockTitle.Get()) {
        lock->SetActive(true);
        const bool inRange = dinolevel >= 0;
        const auto i = static_cast<size_t>(dinolevel);
        // The garage fills it while its panel may still be hidden.
        if (auto* text = lock->GetComponentInChildren<platform::StyledText>(true);
            text && inRange && i < RexInfo.size())
            text->text = RexInfo[i];
        // Text and picture are checked separately, as their tables may differ in length: with 5
        // texts and 3 pictures, index 4 sets the text and leaves the picture as it was.
        if (auto* image = lock->GetComponentInChildren<platform::Image>(true);
            image && inRange && i < RexImage.size())
            image->sprite = RexImage[i];
    }
    // Runs even when LockTitle is not set.
    if (platform::GameObject* unlock = UnlockTiltle.Get()) unlock->SetActive(false);
}

void RexNameManger::HideLockTitle() {
    if (platform::GameObject* unlock = UnlockTiltle.Get()) unlock->SetActive(true);
    if (platform::GameObject* lock = LockTitle.Get()) lock->SetActive(false);
}

void RexNameManger::ShowUnLockTitle(bool val) {
    if (platform::GameObject* unlock = UnlockTiltle.Get()) unlock->SetActive(val);
}

}  // namespace game
