/*
 * Builds the scene the mission tests share and drives the player through it. BuildMissions comes
 * first, since it sets the pointers the other helpers use. MakeFight and Rotation then wire
 * objects while they are switched off, so that their components start complete. Enter and Leave
 * move the player and run a frame, Catch plays a whole kill, and Enemies, Tagged and Popup read
 * the outcome.
 */
#include "tests/world/missions/MissionScene.hpp"

namespace mission_test {

using platform::GameObject;
using platform::Template;

namespace {

// A prey template as the level's carry it: the hunt's pieces and the idle-loop player with
// seven clips, the idle one last.
Template FightPrey(const Template& base) {
    // The lambda keeps base by reference, so the template passed in must outlive the one returned.
    return {"FightPrey", [&base](GameObject& root) {
                base.build(root);
                auto& clips = root.AddComponent<platform::Animation>();
                clips.playAutomatically = false;
                // The order fixes the indexes the tests use: Walk is 1 and Idle, the last, is 6.
                for (const char* name : {"Eat", "Walk", "Roar", "Run", "Attack", "Death", "Idle"})
                    clips.AddClip(platform::AnimationClip{name, 1.f, false, {}});
                // Added after the clips, so they are all in place when the idle-loop player
                // arrives.
                root.AddComponent<game::AnimationController>();
            }};
}

}  // namespace

MissionTest::MissionTest() {
    // Opened before any scene exists, so a test can store numbers first and let BuildMissions load
    // them.
    platform::SaveKit::Open(tw.dataDir() / platform::SaveKit::kFileName);
    fightPreyT = FightPrey(preyT);
}

MissionTest::~MissionTest() {
    // The save kit is shared by the whole process. Closing it lets the next test open its own
    // file.
    platform::SaveKit::Close();
}

void MissionTest::BuildMissions() {
    Build({.prey = 0, .enemies = 0});
    // The spawner gets a pointer to the fixture's member, which has to stay in place while the
    // scene spawns.
    spawner->DinosSpawner = {&fightPreyT};

    GameObject& popup = Obj("PopupPanel", &hud->transform(), false);
    Obj("Message", &popup.transform()).AddComponent<platform::StyledText>();
    hud->PopupPanel = popup;
    popupPanel = &popup;

    GameObject& musicObj = Obj("Music");
    musicObj.AddComponent<platform::AudioSource>();
    music = &musicObj.AddComponent<game::SoundManager>();
    music->backgroundMusic = {"Background", 60.f};
    music->fightSound = {"Fight", 30.f};

    GameObject& missions = Obj("Missions");
    GameObject& bannerObj = Obj("Banner", nullptr, false);
    GameObject& image = Obj("Image", &bannerObj.transform());
    GameObject& text = Obj("Text", &bannerObj.transform());
    auto& display = missions.AddComponent<game::MissionTextDisplay>();
    display.imageComponent = image.AddComponent<platform::Image>();
    display.textComponent = text.AddComponent<platform::StyledText>();
    display.textdisplay = bannerObj;
    banner = &display;

    // Off until the bar and the label are set: the manager loads and shows its numbers once it is
    // switched on.
    GameObject& levelObj = Obj("PlayerLevel", nullptr, false);
    levels = &levelObj.AddComponent<game::PlayerLevelManager>();
    bar = &Obj("Bar", &levelObj.transform()).AddComponent<platform::Image>();
    levelLabel = &Obj("Label", &levelObj.transform()).AddComponent<platform::Text>();
    levels->experienceBar = *bar;
    levels->textlvl = *levelLabel;
    levelObj.SetActive(true);

    radar = &Obj("Radar").AddComponent<game::RadarManger>();

    GameObject& me = Obj("Player");
    me.SetTag("Player");
    // 300 units from a fight at the default z of 100, so no area is entered by accident.
    me.transform().SetPosition({0.f, 0.f, -200.f});
    auto& body = me.AddComponent<platform::Rigidbody>();
    // Kinematic and without gravity, the body stays where Enter and Leave put it.
    body.isKinematic = true;
    body.useGravity = false;
    me.AddComponent<platform::BoxCollider>();
    player = &me.AddComponent<game::PlayerFightController>();
    tw.Frame();
}

GameObject& MissionTest::MakeFight(const FightOptions& o) {
    GameObject& fight = Obj(o.name, nullptr, false);
    fight.transform().SetPosition(o.at);
    auto& m = fight.AddComponent<game::FightManager>();
    // Equal limits make the drawn count exact.
    m.minEnemies = m.maxEnemies = o.enemies;
    m.isTurturial = o.tutorial;
    m.isGenrator = o.respawning;
    GameObject& points = Obj("Points", &fight.transform());
    points.transform().SetPosition(o.at);
    // The tree is two deep, with A1 under A, so a search of direct children alone would miss a
    // point.
    GameObject& a = Obj("A", &points.transform());
    a.transform().SetPosition(o.at + glm::vec3(3.f, 0.f, 0.f));
    Obj("B", &points.transform()).transform().SetPosition(o.at + glm::vec3(-3.f, 0.f, 0.f));
    Obj("A1", &a.transform()).transform().SetPosition(o.at + glm::vec3(3.f, 0.f, 3.f));
    m.pointObject = points;

    GameObject& area = Obj("Area", &fight.transform());
    area.transform().SetPosition(o.at);
    auto& volume = area.AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    // The area is centred on the fight's position, the very spot Enter moves the player to.
    volume.size = {10.f, 4.f, 10.f};
    auto& trigger = area.AddComponent<game::FightAreaTrigger>();
    trigger.isTurturial = o.tutorial;
    // Each call starts the list again, so a test that makes several fights can check only the last
    // one's beacons.
    beacons.clear();
    for (int i = 0; i < o.beacons; ++i) {
        GameObject& b = Obj("Beacon" + std::to_string(i), &fight.transform());
        trigger.objectsToActivate.emplace_back(b);
        beacons.push_back(&b);
    }
    if (o.tutorial) {
        hint = &Obj("Hint", nullptr, false);
        trigger.tuturialObjects = *hint;
    }
    return fight;
}

game::FightManager& MissionTest::On(GameObject& fight) {
    fight.SetActive(true);
    return *fight.GetComponent<game::FightManager>();
}

// Keeps the given order, which decides the spare: the last one.
game::OverallMissionProgress& MissionTest::Rotation(std::vector<GameObject*> missions) {
    GameObject& o = Obj("Rotation", nullptr, false);
    auto& r = o.AddComponent<game::OverallMissionProgress>();
    for (GameObject* m : missions) r.activeMissions.emplace_back(*m);
    o.SetActive(true);
    return r;
}

game::TutorialManager& MissionTest::Tutorial(int steps, const std::string& key) {
    GameObject& o = Obj("Tutorial", nullptr, false);
    auto& t = o.AddComponent<game::TutorialManager>();
    t.tutorialkey = key;
    GameObject& panel = Obj("TutorialPanel", nullptr, false);
    t.TutorialPanel = panel;
    for (int i = 0; i < steps; ++i)
        t.tutorialSteps.emplace_back(Obj("Step" + std::to_string(i), &panel.transform()));
    // The meter and the radar are used unchecked, so the scene must be built before a tutorial is
    // made.
    t.hungerManger = *meter;
    t.radarManger = *radar;
    o.SetActive(true);
    return t;
}

void MissionTest::Enter(const game::FightManager& fight) {
    // A jump, not a walk: the frame after it lets the physics report the overlap. The fight must
    // be switched on by then.
    player->transform().SetPosition(fight.transform().position());
    tw.Frame();
}

void MissionTest::Leave() {
    player->transform().SetPosition({0.f, 0.f, -200.f});
    tw.Frame();
}

void MissionTest::Catch(GameObject& enemy) {
    // Report, removal, then death, all in one call. The fight hears of the same enemy more than
    // once and must still count it once.
    player->RemoveDeadEnemy(enemy);
    enemy.GetComponent<game::EnemyDeactivator>()->Deactivate();
    Kill(*enemy.GetComponent<game::EnemyDemageHandler>());
}

// Skips entries whose object is gone, so the size is the number still there, not the length of the
// live list.
std::vector<GameObject*> MissionTest::Enemies(const game::FightManager& fight) const {
    std::vector<GameObject*> out;
    for (const auto& e : *fight.enemyLive)
        if (GameObject* o = e.Get()) out.push_back(o);
    return out;
}

int MissionTest::Tagged(const std::string& tag) const {
    int n = 0;
    // Objects already due for destruction still turn up in the search and are left out. Each
    // remaining one adds 1.
    for (GameObject* o : platform::World::Current().FindGameObjectsWithTag(tag))
        n += !o->destroyPending();
    return n;
}

std::string MissionTest::Popup() const {
    // A hidden pop-up reads as empty even if an old message is still in it.
    if (!popupPanel->activeSelf()) return "";
    return popupPanel->GetComponentInChildren<platform::StyledText>(true)->text;
}

}  // namespace mission_test
