#include "data/NextScene.hpp"

#include <string>

#include "data/Scenes.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderSettings.hpp"
#include "state/PlayerManager.hpp"

using namespace platform;

namespace game::data {
namespace {

constexpr Color kNextLoopAmbient{0.36f, 0.34f, 0.42f, 1.f};

// The next loop is a level, not a menu: once every manager has started, play begins with the
// selected dinosaur.
class NextLoopStart : public Component {
  public:
    void OnStart() override {
        MenuManager* menu = MenuManager::instance.Get();
        PlayerManager* players = PlayerManager::instance.Get();
        if (!menu || !players) {
            Log::Error("NextLoopStart: the scene has no MenuManager or PlayerManager.");
            return;
        }
        // The restart road may have entered play already.
        if (menu->GameContant && menu->GameContant->activeSelf()) return;
        int dinosaur = StoredSelection();
        // The select button marks any dinosaur shown, locked or not; a locked one is played
        // only through an unlock or a rewarded ad, never for free by going on to the next loop.
        CarGarageHandler* garage = CarGarageHandler::instance.Get();
        if (garage && !garage->IsUnlocked(dinosaur)) {
            Log::Warning("NextLoopStart: the selected dinosaur " + std::to_string(dinosaur) +
                         " is locked; dinosaur 0 plays.");
            dinosaur = 0;
        }
        // The garage's dinosaur is the one being played (the in-run upgrade screen reads it).
        if (garage) garage->current = dinosaur;
        players->SetPlayerLevel(dinosaur);
        menu->GamePlay();
    }
};

}  // namespace

void BuildNextScene(World& w) {
    BuildMainScene(w);
    RenderSettings::SetAmbientLight(kNextLoopAmbient);
    // Last: its start comes after the menu's and the garage's.
    w.CreateObject("NextLoop").AddComponent<NextLoopStart>();
}

}  // namespace game::data
