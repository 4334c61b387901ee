#include "data/Missions.hpp"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "data/Builders.hpp"
#include "data/Level.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/storage/SaveKit.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "player/HungerManger.hpp"
#include "player/RadarManger.hpp"
#include "run/UIManager.hpp"
#include "world/ExportFight/FightAreaTrigger.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/ExportFight/MissionTextDisplay.hpp"
#include "world/ExportFight/OverallMissionProgress.hpp"
#include "world/ExportFight/PlayerLevelManager.hpp"
#include "world/TutorialManager.hpp"

using namespace platform;

namespace game::data {

// Shows its mission on the banner whenever the rotation switches the mission on.
class MissionBanner : public Component {
  public:
    Sprite sprite;
    std::string text;

    void OnEnable() override {
        MissionTextDisplay* banner = MissionTextDisplay::instance.Get();
        if (!banner) return;
        banner->UpdateMissionDisplay(sprite, text);
        banner->textdisplayActive(true);
    }
};

void FightStepCaption::OnEnable() {
    if (GameObject* lines = caption.Get()) lines->SetActive(true);
    shown_ = -1;
    Show();
}

void FightStepCaption::OnDisable() {
    if (GameObject* lines = caption.Get()) lines->SetActive(false);
}

void FightStepCaption::Show() {
    StyledText* text = progress.Get();
    const FightManager* f = fight.Get();
    if (!text || !f) return;
    // Written when it changes, not each frame.
    const int count = f->ended() ? -2 : std::max(f->enemyCount, 0);
    if (count == shown_) return;
    shown_ = count;
    text->text = count == -2 ? "All caught! Well done."
                             : "then bite every sleeping prey: " + std::to_string(count) + " left";
}

namespace {

enum class Variant { Plain, Respawning, Tutorial };

struct MissionSpot {
    const char* name;
    float x, z;
    Variant variant;
    const char* sprite;
    const char* text;
};

// The rotation's missions, the last one the spare the draw never lands on: the respawning arena
// never ends, so it would hold the rotation up for good.
constexpr std::array<MissionSpot, 4> kMissions{{
    {"MissionMeadow", 32.f, -36.f, Variant::Plain, "MissionMeadow", "Catch the sleeping herd"},
    {"MissionRidge", -36.f, -24.f, Variant::Plain, "MissionRidge", "Clear the ridge"},
    {"MissionLake", -22.f, 46.f, Variant::Plain, "MissionLake", "Hunt by the lake"},
    {"MissionArena", 26.f, 62.f, Variant::Respawning, "MissionArena", "The endless hunt"},
}};
constexpr MissionSpot kTutorialFight{
    "TutorialFight", -26.f, 8.f, Variant::Tutorial, "MissionTutorial", "Your first hunt"};

// Spawn points round a fight's heart: four on a ring, one further out under the last. The
// points object, at the heart, is a point too.
constexpr std::array<glm::vec2, 4> kPointOffsets{
    {{8.f, 0.f}, {-7.f, 3.f}, {1.f, 8.f}, {-2.f, -7.f}}};
// The area is the heart: the prey sleep round it and wake when the player steps in.
constexpr float kAreaSize = 7.f;
constexpr float kAreaHeight = 8.f;
// The beacon over a fight's heart: a column of lights seen from across the level, gold for the
// tutorial's, purple for a mission's.
constexpr float kBeaconHeight = 6.f;
constexpr int kBeaconLights = 14;
constexpr float kBeaconSpacing = 1.8f;
constexpr Color kTutorialBeaconColor{1.f, 0.78f, 0.15f, 1.f};
constexpr Color kBeaconColor{0.75f, 0.4f, 1.f, 1.f};

glm::vec3 OnGround(float x, float z) {
    return {x, GroundHeight(x, z), z};
}

// A fight object (inactive) under `parent`: its points, its area and the beacon the area hides
// while the player is inside.
GameObject& BuildFight(GameObject& parent, const MissionSpot& m, GameObject* tutorialHint) {
    GameObject& fight = Child(parent, m.name, false);
    fight.transform().SetPosition(OnGround(m.x, m.z));
    auto& manager = fight.AddComponent<FightManager>();
    manager.isTurturial = m.variant == Variant::Tutorial;
    manager.isGenrator = m.variant == Variant::Respawning;

    GameObject& points = Child(fight, "Points");
    points.transform().SetPosition(OnGround(m.x, m.z));
    GameObject* last = nullptr;
    for (size_t i = 0; i < kPointOffsets.size(); ++i) {
        const float x = m.x + kPointOffsets[i].x, z = m.z + kPointOffsets[i].y;
        GameObject& p = Child(points, "Point" + std::to_string(i));
        p.transform().SetPosition(OnGround(x, z));
        last = &p;
    }
    // One point further out, in the hierarchy under the last.
    GameObject& deep = Child(*last, "PointFar");
    deep.transform().SetPosition(OnGround(m.x - 3.f, m.z - 10.f));
    manager.pointObject = points;

    GameObject& beacon = Child(fight, "Beacon");
    const bool tutorial = m.variant == Variant::Tutorial;
    beacon.SetTag(tutorial ? kTutorialBeaconTag : kBeaconTag);
    beacon.transform().SetPosition(OnGround(m.x, m.z) + glm::vec3(0.f, kBeaconHeight, 0.f));
    for (int i = 0; i < kBeaconLights; ++i) {
        GameObject& light = Child(beacon, "BeaconLight" + std::to_string(i));
        light.transform().SetPosition(
            OnGround(m.x, m.z) + glm::vec3(0.f, 1.f + kBeaconSpacing * static_cast<float>(i), 0.f));
        // Glowing blobs drifting up the column; each light at its own pace, so that the column
        // shimmers rather than blinking as one.
        auto& glow = light.AddComponent<ParticleEmitter>();
        glow.color = tutorial ? kTutorialBeaconColor : kBeaconColor;
        glow.count = 2;
        glow.speed = 0.3f;
        glow.size = 1.5f;
        glow.lifetime = 1.2f + 0.13f * static_cast<float>(i);
        glow.gravity = -1.f;
    }

    GameObject& area = Child(fight, "FightArea");
    area.transform().SetPosition(OnGround(m.x, m.z));
    auto& volume = area.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.center = {0.f, kAreaHeight * 0.5f, 0.f};
    volume.size = {kAreaSize, kAreaHeight, kAreaSize};
    auto& trigger = area.AddComponent<FightAreaTrigger>();
    trigger.objectsToActivate = {beacon};
    trigger.isTurturial = m.variant == Variant::Tutorial;
    if (tutorialHint) trigger.tuturialObjects = *tutorialHint;

    if (m.variant != Variant::Tutorial) {
        auto& banner = fight.AddComponent<MissionBanner>();
        banner.sprite = Sprite{m.sprite};
        banner.text = m.text;
    }
    return fight;
}

StyledText& Caption(GameObject& parent, const char* name, const char* text) {
    auto& label = Child(parent, name).AddComponent<StyledText>();
    label.text = text;
    return label;
}

// A tutorial step on the panel with its text and, unless a fight moves it on, a next button.
GameObject& Step(GameObject& panel, TutorialManager& tutorial, const char* name, const char* text,
                 bool withNext) {
    GameObject& step = Child(panel, name, false);
    Caption(step, "Text", text);
    if (withNext)
        Child(step, "NextButton")
            .AddComponent<Button>()
            .onClick.AddBinding(Ref<Component>(tutorial), "NextStep");
    return step;
}

void BuildTutorial(GameObject& game, GameObject& canvas, GameObject& missions, UIManager& hud) {
    Transform* found = game.transform().Find("Tutorial");
    GameObject& holder = found ? found->gameObject() : Child(game, "Tutorial");
    auto* tutorial = holder.GetComponent<TutorialManager>();
    if (!tutorial) tutorial = &holder.AddComponent<TutorialManager>();

    GameObject& panel = Child(canvas, "TutorialPanel", false);
    GameObject& pointer = Child(panel, "HandPointer");
    GameObject& move =
        Step(panel, *tutorial, "StepMove", "Walk: stick or W A S D. Run: hold Shift.", true);
    // The first next also takes the hand pointer away.
    move.GetComponentInChildren<Button>(true)->onClick.AddBinding(Ref<Component>(*tutorial),
                                                                  "HideAllUnwanted");
    GameObject& bite =
        Step(panel, *tutorial, "StepBite", "Run into prey to bite; J attacks enemies.", true);
    // The tutorial fight is a step itself: shown, it places its prey; its end moves on. Its
    // lines on the panel say where to go and count the catches; the hint its area shows goes
    // with them, so it does not outlast the fight.
    GameObject& fightLines =
        Step(panel, *tutorial, "StepFight", "Follow the gold arrow to the beacon,", false);
    GameObject& hint = Child(fightLines, "FightHint", false);
    Caption(hint, "Text", "Bite and grab every sleeping prey!");
    GameObject& fight = BuildFight(missions, kTutorialFight, &hint);
    auto& lines = fight.AddComponent<FightStepCaption>();
    lines.caption = fightLines;
    lines.progress = Caption(fightLines, "Progress", "");
    lines.fight = fight.GetComponent<FightManager>();
    GameObject& done =
        Step(panel, *tutorial, "StepDone", "Well done! Missions earn you experience.", true);

    tutorial->tutorialSteps = {move, bite, fight, done};
    tutorial->TutorialPanel = panel;
    tutorial->UnwadedObjects = {pointer};
    tutorial->hungerManger = hud.GetComponent<HungerManger>();
    tutorial->radarManger = hud.GetComponent<RadarManger>();
}

}  // namespace

void BuildMissions(GameObject& game, UIManager& hud) {
    GameObject& canvas = hud.gameObject();
    GameObject& missions = Child(game, "Missions");

    // The banner, hidden until a mission shows it.
    GameObject& bannerObject = Child(canvas, "MissionBanner", false);
    auto& banner = missions.AddComponent<MissionTextDisplay>();
    banner.imageComponent = Child(bannerObject, "MissionImage").AddComponent<Image>();
    banner.textComponent = Child(bannerObject, "MissionText").AddComponent<StyledText>();
    banner.textdisplay = bannerObject;

    // The player level: the experience bar and the level label.
    GameObject& levelObject = Child(canvas, "PlayerLevel");
    auto& levels = levelObject.AddComponent<PlayerLevelManager>();
    auto& bar = Child(levelObject, "ExperienceBar").AddComponent<Image>();
    bar.sprite = Sprite{"ExperienceBar"};
    bar.size = {240.f, 18.f};
    levels.experienceBar = bar;
    auto& label = Child(levelObject, "LevelText").AddComponent<Text>();
    label.text = "1";
    levels.textlvl = label;

    BuildTutorial(game, canvas, missions, hud);

    // Made after the tutorial's fight, so that a start draws only among these.
    auto& rotation = missions.AddComponent<OverallMissionProgress>();
    for (const MissionSpot& m : kMissions)
        rotation.activeMissions.emplace_back(BuildFight(missions, m, nullptr));
}

void DescribeMissions(std::ostream& out) {
    if (const PlayerLevelManager* levels = PlayerLevelManager::instance.Get())
        out << "player level: " << PlayerLevelManager::ShownLevel(levels->playerLevel)
            << ", experience " << levels->experiencePoints << " of "
            << levels->experiencePointsPerLevelUp << "\n";
    out << "save kit: " << PlayerLevelManager::kLevelKey << " "
        << (SaveKit::KeyExists(PlayerLevelManager::kLevelKey)
                ? std::to_string(SaveKit::LoadInt(PlayerLevelManager::kLevelKey))
                : std::string("(none)"))
        << ", " << PlayerLevelManager::kExperienceKey << " "
        << (SaveKit::KeyExists(PlayerLevelManager::kExperienceKey)
                ? std::to_string(SaveKit::LoadInt(PlayerLevelManager::kExperienceKey))
                : std::string("(none)"))
        << "\n";
}

}  // namespace game::data
