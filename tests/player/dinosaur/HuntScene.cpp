/*
 * Extends the dinosaur scene with what hunting needs. BuildHunt hands two hooks to BuildScene: one
 * gives every dinosaur a head with an aim and a trigger sphere for its reach, the other adds the
 * services and the HUD's fight and attack pieces to the content. Make and Artefact then place
 * targets at kAway, and Steps lets fixed steps pass so that a target moved into reach is noticed.
 * BuildHunt has to come first, since the targets are meant for the dinosaur it spawns.
 */
#include "tests/player/dinosaur/HuntScene.hpp"

namespace dino_test {

using platform::GameObject;

namespace {

GameObject& Under(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& o = parent.world().CreateObject(name, &parent.transform());
    o.SetActive(active);
    return o;
}

}  // namespace

void HuntTest::BuildHunt(int32_t playerLevel, int32_t triggerLevel) {
    SceneOptions o;
    o.playerLevel = playerLevel;
    // The level is captured by value because this hook is copied into the dinosaur templates,
    // which outlive the call.
    o.dinosaur = [triggerLevel](GameObject& root) {
        // The base fixture has already made the Jaw when this runs. Lifting it off the root lets a
        // test tell the jaw's position from the dinosaur's own.
        root.transform().Find("Jaw")->SetLocalPosition({0.f, 1.2f, 1.5f});
        GameObject& head = Under(root, "Head");
        head.transform().SetLocalPosition({0.f, 1.5f, 1.f});
        auto& solver = head.AddComponent<platform::AimIK>();
        auto& aim = head.AddComponent<game::AimController>();
        aim.aimIK = solver;
        GameObject& pin = Under(head, "Pin");
        // The pin lies one unit ahead of the head, at (0, 1.5, 2) as seen from the dinosaur.
        pin.transform().SetLocalPosition({0.f, 0.f, 1.f});
        aim.pin = pin.transform();

        GameObject& reach = Under(root, "AttackTrigger");
        reach.transform().SetLocalPosition(kReach);
        auto& sphere = reach.AddComponent<platform::SphereCollider>();
        sphere.radius = 1.5f;
        // As a trigger the sphere reports overlaps without pushing the prey away, so a target can
        // be placed inside the reach.
        sphere.isTrigger = true;
        auto& trigger = reach.AddComponent<game::RexAtackController>();
        trigger.DinoLevel = triggerLevel;
        trigger.BitePoint = Under(reach, "BitePoint").transform();
    };
    // Captures only the fixture, whose members receive the pointers that the tests read later.
    o.content = [this](GameObject& root) {
        GameObject& services = Under(root, "Services");
        results = &services.AddComponent<game::ResultManager>();
        services.AddComponent<game::ScoreSystem>();
        wallet = &services.AddComponent<game::FinancialManager>();
        ads = &services.AddComponent<game::AdsManager>();
        achievements = &services.AddComponent<game::AchivementManger>();
        names = &services.AddComponent<game::RexNameManger>();
        names->RexNames = {"Rex",   "Raptor", "Trike", "Stego",  "Ankylo", "Ptera",
                           "Spino", "Mosa",   "Dilo",  "Bronto", "Pachy",  "Alpha"};

        // hud is already set, because the base fixture calls this hook at the end of its own
        // content.
        GameObject& hudObject = hud->gameObject();
        attackButton = &Under(hudObject, "AttackButton", false);
        hud->AttackButton = *attackButton;
        // The prompt is a child of the inactive button, so it is inactive in the scene too until
        // the button is switched on.
        GameObject& promptObject = Under(*attackButton, "AttackPrompt");
        promptObject.AddComponent<platform::Image>();
        prompt = &promptObject.AddComponent<game::AttackImageController>();
        fightPanel = &Under(hudObject, "FightPanel", false);
        fightBar = &fightPanel->AddComponent<platform::Slider>();
        hud->FightPanel = *fightPanel;
        cantEatPanel = &Under(hudObject, "CantEatPanel", false);
        hud->CantEatPanel = *cantEatPanel;
        cantEatText = &Under(*cantEatPanel, "CantEatText").AddComponent<platform::Text>();
        hud->CantEatText = *cantEatText;
        hud->MainPanel = Under(hudObject, "MainPanel");
    };
    // Both hooks must be in place before this call, as it builds the content and spawns the
    // dinosaur at once.
    BuildScene(o);
}

// Each option adds or leaves out one piece, so a test can make a target that lacks just the
// component it is about.
GameObject& HuntTest::Make(const Huntable& h) {
    GameObject* made = nullptr;
    platform::Template t{h.tag, [&](GameObject& root) {
                             // The builder hands out the new object through this pointer.
                             // Instantiate has run it by the time made is dereferenced below.
                             made = &root;
                             root.SetTag(h.tag);
                             root.AddComponent<platform::BoxCollider>();
                             if (h.deactivator) {
                                 auto& d = root.AddComponent<game::EnemyDeactivator>();
                                 d.isBigDino = h.big;
                                 d.isMissionDino = h.mission;
                             }
                             if (h.damage) {
                                 auto& life = root.AddComponent<game::EnemyDemageHandler>();
                                 life.Life = h.life;
                                 life.DinoLevel = h.dinoLevel;
                                 // The enemy flag and the tag are independent: the tag "Enemy"
                                 // alone does not set isenemy, so a test that wants a full enemy
                                 // gives both.
                                 life.isenemy = h.enemy;
                             }
                             // Only targets tagged Enemy get an attack point, one unit above their
                             // origin; for other tags targetReturn has no effect.
                             if (h.tag == "Enemy" && h.targetReturn) {
                                 GameObject& point = Under(root, "AttackPoint");
                                 point.transform().SetLocalPosition({0.f, 1.f, 0.f});
                                 root.AddComponent<game::TargetReturn>().AttackPoint =
                                     point.transform();
                             }
                             // bigHandler counts only together with big. The head with its aim
                             // comes along with the handler, so leaving out the handler removes
                             // both.
                             if (h.big && h.bigHandler) {
                                 root.AddComponent<game::BigDinoHandler>();
                                 Under(root, "Head").AddComponent<game::AimController>();
                             }
                         }};
    // Made away from the dinosaur, so that contact begins only when the test asks for it.
    tw->Instantiate(t, kAway, glm::quat(1, 0, 0, 0));
    return *made;
}

GameObject& HuntTest::Artefact(int32_t coins, int colliders) {
    GameObject* made = nullptr;
    platform::Template t{"Artefact", [&](GameObject& root) {
                             made = &root;
                             root.SetTag("Artefact");
                             for (int i = 0; i < colliders; ++i) {
                                 auto& box = root.AddComponent<platform::BoxCollider>();
                                 // The boxes are shifted by 0.1 each: three of them sit at heights
                                 // 0, 0.1 and 0.2. They overlap, so one artefact can touch the
                                 // trigger with several colliders at once.
                                 box.center = {0.f, 0.1f * static_cast<float>(i), 0.f};
                             }
                             auto& pay = root.AddComponent<game::CoinScore>();
                             pay.coins = coins;
                             pay.imag = platform::Sprite{"Skull"};
                         }};
    tw->Instantiate(t, kAway, glm::quat(1, 0, 0, 0));
    return *made;
}

void HuntTest::Steps(int n) {
    // A frame need not contain exactly one fixed step, so the goal is a step count: at step 10,
    // Steps(2) runs frames until the count is at least 12. It stops only between frames and may
    // pass the goal; with 0 it runs none.
    const uint64_t until = tw->fixedStepCount() + static_cast<uint64_t>(n);
    while (tw->fixedStepCount() < until) tw.Frame();
}

game::RexAtackController* HuntTest::Trigger() const {
    GameObject* d = Dinosaur();
    // The search includes children because the controller sits on the AttackTrigger child and not
    // on the dinosaur itself.
    return d ? d->GetComponentInChildren<game::RexAtackController>() : nullptr;
}

// Null when there is no dinosaur, no trigger or no bite point set, so a caller has one check to
// make.
platform::Transform* HuntTest::BitePoint() const {
    game::RexAtackController* t = Trigger();
    return t ? t->BitePoint.Get() : nullptr;
}

}  // namespace dino_test
