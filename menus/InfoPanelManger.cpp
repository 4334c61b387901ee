#include "menus/InfoPanelManger.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"

namespace game {

void InfoPanelManger::MenuToResult() {
    if (platform::GameObject* cam = Camera.Get()) {
        if (auto* animator = cam->GetComponent<platform::Animator>())
            animator->SetTrigger("InfoCame");
        else
            platform::Log::Warning("InfoPanelManger: the menu camera has no animator.");
    }
    if (Mainpanel) Mainpanel->SetActive(false);
    if (ResultPanel)
        ResultPanel->SetActive(true);
    else
        platform::Log::Error("InfoPanelManger: ResultPanel is not set.");
}

}  // namespace game
