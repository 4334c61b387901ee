#include "menus/BorrowHelper.hpp"

namespace game {

void BorrowHelper::Messages(platform::MessageTable& t) {
    t.Add("ActivatePlayButtonAndDeactivateOthers",
          &BorrowHelper::ActivatePlayButtonAndDeactivateOthers);
}

void BorrowHelper::OnCreate() {
    // A handle to a previous scene's helper reads as empty, so a reload registers afresh.
    if (BorrowHelper* live = Instance.Get(); live && live != this) {
        platform::Destroy(gameObject());
        return;
    }
    Instance = *this;
}

void BorrowHelper::ActivatePlayButtonAndDeactivateOthers() {
    if (platform::GameObject* play = playButton.Get()) play->SetActive(true);
    for (const platform::Ref<platform::GameObject>& o : gameObjects)
        if (platform::GameObject* g = o.Get()) g->SetActive(false);
}

}  // namespace game
