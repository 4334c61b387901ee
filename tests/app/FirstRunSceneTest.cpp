// The main scene's pieces that guide a first run: the tutorial fight's step and the beacons the
// arrows point at, the roar's flash, the death clip on the body, the save-me countdown, the
// run's settings, the results, and a player camera that lets a jump be seen and keeps a fall
// in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "data/Dinosaurs.hpp"
#include "data/Hud.hpp"
#include "data/Missions.hpp"
#include "data/Roar.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/services/FollowCamera.hpp"
#include "platform/services/TargetArrows.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/StyledText.hpp"
#include "player/HungerManger.hpp"
#include "player/PlayerSpawner.hpp"
#include "player/RexController.hpp"
#include "player/TrexButtonController.hpp"
#include "run/ResultManager.hpp"
#include "run/UIManager.hpp"
#include "state/GameSettings.hpp"
#include "tests/app/MainSceneFixture.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/TutorialManager.hpp"

namespace {

using platform::GameObject;

class FirstRunSceneTest : public app_test::MainSceneFixture {
  protected:
    FirstRunSceneTest() { tw->Module<platform::InputModule>().SetSource(&input); }
    ~FirstRunSceneTest() override { tw->Module<platform::InputModule>().SetSource(nullptr); }

    // The object at `path` ('/' between names) under `root`.
    GameObject* Under(GameObject& root, std::string_view path) {
        platform::Transform* t = &root.transform();
        while (t && !path.empty()) {
            const size_t slash = path.find('/');
            t = t->Find(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return t ? &t->gameObject() : nullptr;
    }
    // Degrees the model is turned away from standing upright.
    static float Tilt(const GameObject& model) {
        const glm::vec3 up = model.transform().rotation() * glm::vec3(0.f, 1.f, 0.f);
        return glm::degrees(std::acos(std::clamp(up.y, -1.f, 1.f)));
    }

    platform::ScriptedInput input;
};

TEST_F(FirstRunSceneTest, TheDeathClipLaysTheBodyDownAndARevivalStandsItUp) {
    GameObject& dinosaur = Spawn();
    GameObject* model = Under(dinosaur, "Model");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->GetComponent<game::data::DeathPose>(), nullptr);
    tw.Seconds(0.5f);
    EXPECT_LT(Tilt(*model), 1.f) << "standing";

    Hud().PlayerDie();
    tw.Seconds(0.3f);
    const float falling = Tilt(*model);
    EXPECT_GT(falling, 5.f);
    EXPECT_LT(falling, 75.f) << "it topples, it does not snap down";
    tw.Seconds(1.f);
    EXPECT_NEAR(Tilt(*model), 80.f, 1.f) << "lying on its side";
    tw.Seconds(3.f);
    EXPECT_NEAR(Tilt(*model), 80.f, 1.f) << "dead stays down";

    Hud().PlayerRevive();
    tw.Seconds(2.f);
    EXPECT_LT(Tilt(*model), 1.f) << "back on its feet";
}

TEST_F(FirstRunSceneTest, TheSaveMePanelCountsTheRunsCountdownInWholeSeconds) {
    Spawn();
    tw.Seconds(0.5f);
    auto* meter = InGame<game::HungerManger>();
    meter->Current = 0.f;
    tw.Frame();
    ASSERT_TRUE(Hud().issaveme);
    GameObject* countdown = Under(*Hud().TimePanel, "Countdown");
    ASSERT_TRUE(countdown && countdown->activeInHierarchy());
    const auto* text = countdown->GetComponent<platform::StyledText>();
    ASSERT_NE(text, nullptr);
    for (const auto& [seconds, shown] :
         {std::pair{0.5f, "9"}, std::pair{1.f, "8"}, std::pair{6.f, "2"}, std::pair{1.9f, "0"}}) {
        tw.Seconds(seconds);
        ASSERT_TRUE(Hud().issaveme);
        EXPECT_EQ(text->text, std::to_string(static_cast<int>(Hud().SaveMeTime)));
        EXPECT_EQ(text->text, shown);
    }
    // The prices beside the buttons.
    EXPECT_EQ(Hud().gemtext->text, "1");
    EXPECT_TRUE(Under(*Hud().TimePanel, "GemReviveButton/PriceCaption"));
    EXPECT_TRUE(Under(*Hud().TimePanel, "FreeReviveButton/PriceCaption"));
}

TEST_F(FirstRunSceneTest, TheRoarFlashIsSeeThroughAndFadesWithinMoments) {
    Spawn();
    tw.Seconds(0.5f);
    auto* controls = game::TrexButtonController::instance.Get();
    GameObject* flash = Under(Hud().gameObject(), "RoarFlash");
    ASSERT_TRUE(flash);
    auto* picture = flash->GetComponent<platform::Image>();
    ASSERT_TRUE(picture);
    for (int roar = 0; roar < 2; ++roar) {
        SCOPED_TRACE(roar);
        controls->OnRoarButtonEnter();
        tw.Frame();
        ASSERT_TRUE(flash->activeInHierarchy());
        EXPECT_TRUE(picture->enabled());
        EXPECT_GT(picture->color.a, 0.3f);
        EXPECT_LE(picture->color.a, game::data::kFlashAlpha);
        tw.Seconds(game::data::kFlashSeconds * 0.5f);
        EXPECT_NEAR(picture->color.a, game::data::kFlashAlpha * 0.5f, 0.05f);
        tw.Seconds(game::data::kFlashSeconds * 0.5f + 0.05f);
        EXPECT_TRUE(controls->abilityStatus) << "the roar goes on";
        EXPECT_FALSE(picture->enabled()) << "the flash is over";
        EXPECT_EQ(picture->color.a, 0.f);
        controls->OnRoarButtonExit();
        tw.Frame();
    }
}

TEST_F(FirstRunSceneTest, TheRunsSettingsSwitchTheSoundTheMenuSettingsShow) {
    Spawn();
    game::GameSettings* settings = game::GameSettings::Instance.Get();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->soundEnabled);
    Hud().ShowSettingPanel();
    tw.Frame();
    GameObject* switchObject = Under(*Hud().SettingPanel, "SoundSlider");
    ASSERT_TRUE(switchObject && switchObject->activeInHierarchy());
    auto* own = switchObject->GetComponent<platform::Slider>();
    EXPECT_EQ(own->value(), 1.f) << "shows the stored setting";
    own->Drag(0.f);
    tw.Frame();
    EXPECT_FALSE(settings->soundEnabled);
    EXPECT_EQ(settings->soundSlider->value(), 0.f) << "the menu's switch shows it too";
    EXPECT_EQ(platform::Prefs::GetInt("SoundEnabled", 1), 0);
    // Changed from the menu's side, the run's switch shows it when the panel opens again.
    Hud().HideSettingPanel();
    settings->soundSlider->SetValue(1.f);
    Hud().ShowSettingPanel();
    tw.Frame();
    EXPECT_EQ(own->value(), 1.f);
}

TEST_F(FirstRunSceneTest, TheResultsOfferNoDoubleRewardThatNothingPays) {
    Load();
    tw.Frame();
    auto* results = game::ResultManager::instance.Get();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->ResulDoubleRewardButton);
    EXPECT_FALSE(results->ResulDoubleRewardButton->activeSelf());
}

// The tutorial's fight step has its own lines on the panel, shown while the fight is, which
// count the prey still to catch.
TEST_F(FirstRunSceneTest, TheTutorialFightStepSaysWhereToGoAndCountsThePrey) {
    platform::Prefs::SetInt("TutorialCompleted", 0);
    Spawn();
    auto* tutorial = game::TutorialManager::instance.Get();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->tutorialSteps.size(), 4u);
    GameObject& fight = *tutorial->tutorialSteps[2];
    auto* lines = fight.GetComponent<game::data::FightStepCaption>();
    ASSERT_NE(lines, nullptr);
    GameObject& caption = *lines->caption;
    EXPECT_FALSE(caption.activeInHierarchy());
    tutorial->NextStep();
    tutorial->NextStep();
    tw.Frame();
    ASSERT_TRUE(fight.activeInHierarchy());
    EXPECT_TRUE(caption.activeInHierarchy());
    const auto* where =
        caption.transform().Find("Text")->gameObject().GetComponent<platform::StyledText>();
    EXPECT_NE(where->text.find("beacon"), std::string::npos) << where->text;
    auto* manager = fight.GetComponent<game::FightManager>();
    ASSERT_GT(manager->enemyCount, 0);
    EXPECT_EQ(lines->progress->text,
              "then bite every sleeping prey: " + std::to_string(manager->enemyCount) + " left");
    manager->enemyCount -= 1;
    tw.Frame();
    EXPECT_EQ(lines->progress->text,
              "then bite every sleeping prey: " + std::to_string(manager->enemyCount) + " left");
    manager->EndFight();
    tw.Frame();
    EXPECT_EQ(lines->progress->text, "All caught! Well done.");
    tw.Seconds(5.5f);  // the tutorial moves on
    EXPECT_FALSE(fight.activeInHierarchy());
    EXPECT_FALSE(caption.activeInHierarchy());
}

// Every fight has a beacon: a tall column of lights over its heart, tagged for the off-screen
// arrows, which draw on the HUD towards it (gold for the tutorial's fight, purple for missions).
TEST_F(FirstRunSceneTest, EveryFightHasABeaconTheEdgeArrowsPointAt) {
    platform::Prefs::SetInt("TutorialCompleted", 0);
    Spawn();
    auto* tutorial = game::TutorialManager::instance.Get();
    tutorial->NextStep();
    tutorial->NextStep();
    tw.Seconds(0.2f);
    int tutorialBeacons = 0, missionBeacons = 0;
    for (const game::FightManager* fight :
         GameContent().GetComponentsInChildren<game::FightManager>(true)) {
        GameObject* beacon = Under(fight->gameObject(), "Beacon");
        ASSERT_TRUE(beacon) << fight->gameObject().name();
        const bool tutorialFight = fight->isTurturial;
        EXPECT_EQ(beacon->tag(),
                  tutorialFight ? game::data::kTutorialBeaconTag : game::data::kBeaconTag);
        float top = -1e9f;
        int lights = 0;
        for (const platform::Transform* t : beacon->transform().children())
            if (t->gameObject().GetComponent<platform::ParticleEmitter>()) {
                ++lights;
                top = std::max(top, t->position().y - fight->transform().position().y);
            }
        EXPECT_GE(lights, 8);
        EXPECT_GT(top, 20.f) << "seen over the hills";
        (tutorialFight ? tutorialBeacons : missionBeacons) += 1;
    }
    EXPECT_EQ(tutorialBeacons, 1);
    EXPECT_GE(missionBeacons, 1);

    auto* arrows = tw->FindObjectOfType<platform::TargetArrows>();
    ASSERT_NE(arrows, nullptr);
    ASSERT_TRUE(arrows->isActiveAndEnabled()) << "switched on with the player camera";
    EXPECT_NE(arrows->gameObject().GetComponentInParent<platform::Canvas>(), nullptr);
    ASSERT_EQ(arrows->tags.size(), arrows->sprites.size());
    bool towardsTutorial = false;
    for (const platform::TargetArrows::Arrow& a : arrows->arrows())
        towardsTutorial =
            towardsTutorial || (a.visible && arrows->tags[static_cast<size_t>(a.tagIndex)] ==
                                                 game::data::kTutorialBeaconTag);
    EXPECT_TRUE(towardsTutorial) << "an arrow towards the tutorial fight";
    int drawn = 0;
    for (const platform::Transform* t : arrows->transform().children())
        if (auto* image = t->gameObject().GetComponent<platform::Image>();
            image && image->enabled() && t->gameObject().activeInHierarchy())
            ++drawn;
    EXPECT_GE(drawn, 1) << "drawn on the HUD";
}

// The player camera is slow to follow the dinosaur up and down, so a jump is seen rising on
// the screen instead of lifting the view with it; it still comes along in the end.
TEST_F(FirstRunSceneTest, ThePlayerCameraLetsAJumpRiseOnTheScreen) {
    GameObject& dinosaur = Spawn();
    tw.Seconds(1.f);
    game::UIManager& hud = Hud();
    const platform::Camera* lens = hud.PlayerCamera->GetComponent<platform::Camera>();
    ASSERT_NE(lens, nullptr);
    const float ground = dinosaur.transform().position().y;
    const float cameraStart = lens->transform().position().y;
    const float screenStart = lens->WorldToViewportPoint(dinosaur.transform().position()).y;
    input.Press("Jump");
    float peak = ground, cameraAtPeak = cameraStart, highestOnScreen = screenStart;
    for (int i = 0; i < 90; ++i) {
        tw.Frame();
        const float y = dinosaur.transform().position().y;
        const glm::vec3 seen = lens->WorldToViewportPoint(dinosaur.transform().position());
        EXPECT_GT(seen.y, 0.f);
        EXPECT_LT(seen.y, 1.f) << "the dinosaur stays in view";
        highestOnScreen = std::max(highestOnScreen, seen.y);
        if (y > peak) {
            peak = y;
            cameraAtPeak = lens->transform().position().y;
        }
    }
    ASSERT_GT(peak - ground, 0.5f) << "it jumped";
    // A quick follow took two thirds of the hop along and left it 5 % of the screen to rise.
    EXPECT_LT(cameraAtPeak - cameraStart, 0.45f * (peak - ground)) << "the view lags the jump";
    EXPECT_GT(highestOnScreen - screenStart, 0.07f) << "the jump rises on the screen";
    tw.Seconds(3.f);
    EXPECT_NEAR(lens->transform().position().y - dinosaur.transform().position().y,
                cameraStart - ground, 0.2f)
        << "back at its height once the dinosaur has landed";
}

}  // namespace

// A fall from a roof outruns the camera's slow vertical follow: every dinosaur's camera keeps
// its feet in view all the way down, at the window's rate and at others.
TEST(PlayerCameraFallTest, AFallingDinosaurStaysInViewOfItsCamera) {
    for (const int index : {0, 5, 11})
        for (const float frameTime : {1 / 30.f, 1 / 60.f, 1 / 144.f}) {
            SCOPED_TRACE(::testing::Message()
                         << "dinosaur " << index << ", " << frameTime << " s frames");
            testing_support::TestWorld tw(frameTime);
            GameObject& target = tw->CreateObject("Dinosaur");
            target.transform().SetPosition({0.f, 30.f, 0.f});
            const platform::Template& camera = *game::data::PlayerCameraTemplates()[index];
            GameObject* cam = tw->Instantiate(camera).Get();
            ASSERT_NE(cam, nullptr);
            cam->GetComponent<platform::FollowCamera>()->target = &target.transform();
            const auto* lens = cam->GetComponent<platform::Camera>();
            tw.Frame();
            float speed = 0.f, lowest = 1.f;
            while (target.transform().position().y > 0.f) {
                speed += 20.f * frameTime;  // the dinosaurs' gravity
                const float y = std::max(target.transform().position().y - speed * frameTime, 0.f);
                target.transform().SetPosition({0.f, y, 0.f});
                tw.Frame();
                lowest =
                    std::min(lowest, lens->WorldToViewportPoint(target.transform().position()).y);
            }
            EXPECT_GT(lowest, 0.f) << "the feet never drop below the view";
        }
}
