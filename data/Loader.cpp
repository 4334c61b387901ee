#include "data/Loader.hpp"

#include <glm/gtc/quaternion.hpp>

#include "data/Builders.hpp"
#include "data/DinosaurTables.hpp"
#include "data/Dinosaurs.hpp"
#include "data/Hud.hpp"
#include "data/Level.hpp"
#include "data/ScreenLayout.hpp"
#include "menus/Loading.hpp"
#include "menus/LoadingScreenManager.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/TerrainCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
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

// The wait as a bar filling up to the next scene.
class LoadingBar : public Component {
  public:
    Ref<Slider> bar;
    void OnUpdate() override {
        const Loading* loading = Loading::instance.Get();
        Slider* s = bar.Get();
        if (!loading || !s) return;
        if (!(start_ > 0.f)) start_ = loading->loadindtime;
        if (start_ > 0.f) s->SetValueWithoutNotify(1.f - loading->loadindtime / start_);
    }

  private:
    float start_ = 0.f;
};

// A dinosaur of the garage standing in a picture, `height` units tall, facing `turn` degrees.
void Dinosaur(GameObject& picture, int index, glm::vec3 at, float height, float turn) {
    GameObject& root = Child(picture, "Dinosaur" + std::to_string(index));
    root.transform().SetPosition(at);
    root.transform().SetRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.f, 1.f, 0.f)));
    root.transform().SetLocalScale(
        glm::vec3(height / kColliders[static_cast<size_t>(index)].height));
    BuildDinosaurBody(Child(root, "Model"), index);
}

// A stretch of the level's own ground: its hills, from `corner` along +x and +z.
void Ground(GameObject& picture, glm::vec2 corner, int samples, float cell) {
    GameObject& ground = Child(picture, "Ground");
    ground.transform().SetPosition({corner.x, 0.f, corner.y});
    auto& field = ground.AddComponent<TerrainCollider>();
    field.resolutionX = field.resolutionZ = samples;
    field.cellSizeX = field.cellSizeZ = cell;
    field.heights.resize(static_cast<size_t>(samples) * static_cast<size_t>(samples));
    for (int z = 0; z < samples; ++z)
        for (int x = 0; x < samples; ++x)
            field.heights[static_cast<size_t>(z * samples + x)] = GroundHeight(
                corner.x + cell * static_cast<float>(x), corner.y + cell * static_cast<float>(z));
}

void Building(GameObject& picture, glm::vec3 at, glm::vec3 size) {
    GameObject& b = Child(picture, "Building");
    b.transform().SetPosition(at + glm::vec3(0.f, size.y * 0.5f, 0.f));
    b.AddComponent<BoxCollider>().size = size;
}

// The loading screen's pictures: scenes of the game built from its own pieces (the level's
// hills, the city's blocks, the garage's dinosaurs), each seen by its own camera.
void BuildPicture(GameObject& picture, int which) {
    GameObject& eye = Child(picture, "Camera");
    auto& lens = eye.AddComponent<Camera>();
    lens.fieldOfView = 50.f;
    lens.farClipPlane = 600.f;
    if (which == 0) {
        // A pack on the meadow, the giant in front.
        Ground(picture, {-60.f, -40.f}, 31, 4.f);
        Dinosaur(picture, 11, {0.f, 0.f, 0.f}, 6.f, 200.f);
        Dinosaur(picture, 1, {-7.f, 0.f, 6.f}, 3.6f, 150.f);
        Dinosaur(picture, 7, {7.f, 0.f, 5.f}, 4.2f, 230.f);
        Dinosaur(picture, 0, {-2.5f, 0.f, -5.f}, 1.8f, 170.f);
        eye.transform().SetPosition({4.f, 4.5f, -21.f});
        eye.transform().LookAt({0.f, 3.2f, 0.f});
    } else if (which == 1) {
        // Through the city's streets.
        Ground(picture, {-60.f, -60.f}, 31, 4.f);
        for (int i = 0; i < 4; ++i) {
            const float z = 10.f + 14.f * static_cast<float>(i);
            Building(picture, {-12.f, 0.f, z}, {9.f, 10.f + 4.f * static_cast<float>(i % 3), 11.f});
            Building(picture, {12.f, 0.f, z}, {9.f, 16.f - 3.f * static_cast<float>(i % 2), 11.f});
        }
        Dinosaur(picture, 5, {-2.f, 0.f, 8.f}, 5.f, 145.f);
        Dinosaur(picture, 9, {3.f, 0.f, 16.f}, 4.f, 215.f);
        eye.transform().SetPosition({3.f, 5.f, -13.f});
        eye.transform().LookAt({0.f, 3.5f, 12.f});
    } else {
        // Up the level's highest hill.
        Ground(picture, {-140.f, 0.f}, 41, 4.f);
        const glm::vec3 at(-50.f, 0.f, 40.f);
        auto on = [](glm::vec3 p) { return glm::vec3(p.x, GroundHeight(p.x, p.z), p.z); };
        Dinosaur(picture, 3, on(at), 4.5f, 210.f);
        Dinosaur(picture, 8, on(at + glm::vec3(-9.f, 0.f, 8.f)), 5.f, 160.f);
        Dinosaur(picture, 2, on(at + glm::vec3(8.f, 0.f, 10.f)), 3.5f, 240.f);
        eye.transform().SetPosition(on(at + glm::vec3(8.f, 0.f, -16.f)) + glm::vec3(0.f, 3.f, 0.f));
        eye.transform().LookAt(on(at + glm::vec3(-3.f, 0.f, 6.f)) + glm::vec3(0.f, 2.5f, 0.f));
    }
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
    int which = 0;
    for (const char* picture : kLoadingPictures) {
        GameObject& p = Child(screen, picture, false);
        BuildPicture(p, which++);
        loading.objectsToActivate.emplace_back(p);
    }
    // The game's name over the picture, the wait's bar and the records under it.
    auto& title = Child(screen, "Title").AddComponent<StyledText>();
    title.text = kGameTitle;
    title.fontSize = 84.f;
    auto& wait = Child(screen, "LoadingBar").AddComponent<Slider>();
    wait.SetInteractable(false);
    screen.AddComponent<LoadingBar>().bar = wait;
    auto& backing = Child(screen, "RecordsBacking").AddComponent<Image>();
    backing.color = Color{0.05f, 0.07f, 0.12f, 0.7f};
    loading.highScoreText = Label(screen, "HighScoreText");
    loading.survivalTimeText = Label(screen, "SurvivalTimeText");
    loading.bestKillsText = Label(screen, "BestKillsText");
    canvas.AddComponent<LoadingScreenOpener>().screen = screen;

    w.CreateObject("Loader").AddComponent<Loading>();
    ApplyScreenLayout(w);
}

}  // namespace game::data
