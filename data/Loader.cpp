/*
 * Builds the loader scene in one pass: a camera, the record components, then a canvas whose
 * loading screen starts inactive. The screen's manager gets its pictures and labels before
 * anything shows it; an opener on the canvas switches it on from its own start. The countdown
 * object follows, and the screen layout is applied last, over the finished scene.
 */
#include "data/Loader.hpp"

#include "data/Builders.hpp"
#include "data/Hud.hpp"
#include "data/ScreenLayout.hpp"
#include "menus/Loading.hpp"
#include "menus/LoadingScreenManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "run/ScoreSystem.hpp"
#include "run/SurvialTimer.hpp"
#include "state/PlayerManager.hpp"

using namespace platform;

namespace game::data {
namespace {

// The loading screen waits for the scene's start: the record keepers register only then, and
// the screen fills its labels when it is switched on.
class LoadingScreenOpener : public Component {
  public:
    Ref<GameObject> screen;
    void OnStart() override {
        if (GameObject* s = screen.Get()) s->SetActive(true);
    }
};

Text& Label(GameObject& parent, const char* name) {
    auto& label = Child(parent, name).AddComponent<Text>();
    label.text = "0";
    return label;
}

}  // namespace

void BuildLoaderScene(World& w) {
    w.CreateObject("LoaderCamera").AddComponent<Camera>();

    // The player's records as stored, for the loading screen's labels.
    GameObject& records = w.CreateObject("Records");
    records.AddComponent<PlayerManager>();
    records.AddComponent<ScoreSystem>();
    records.AddComponent<SurvialTimer>().keyforsurvival = kBestSurvivalKey;

    GameObject& canvas = w.CreateObject("LoaderCanvas");
    canvas.AddComponent<Canvas>();
    GameObject& screen = Child(canvas, "LoadingScreen", false);
    auto& loading = screen.AddComponent<LoadingScreenManager>();
    // Each picture starts hidden, and one string serves as both its object name and its sprite
    // name.
    for (const char* picture : kLoadingPictures) {
        GameObject& p = Child(screen, picture, false);
        p.AddComponent<Image>().sprite = Sprite{picture};
        loading.objectsToActivate.emplace_back(p);
    }
    loading.highScoreText = Label(screen, "HighScoreText");
    loading.survivalTimeText = Label(screen, "SurvivalTimeText");
    loading.bestKillsText = Label(screen, "BestKillsText");
    // The opener sits on the active canvas: on the inactive screen itself its OnStart would not
    // run, and the screen would stay hidden.
    canvas.AddComponent<LoadingScreenOpener>().screen = screen;

    w.CreateObject("Loader").AddComponent<Loading>();
    ApplyScreenLayout(w);
}

}  // namespace game::data
