#include "data/NextScene.hpp"

#include "data/Scenes.hpp"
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
        players->SetPlayerLevel(StoredSelection());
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
