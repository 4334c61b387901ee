#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/FollowCamera.hpp"
#include "player/CamStarter.hpp"
#include "tests/player/dinosaur/DinosaurScene.hpp"

namespace {

using dino_test::DinosaurTest;
using platform::LogCapture;
using platform::LogLevel;

TEST_F(DinosaurTest, TheCameraStartsAndIsWiredInBeforeTheDinosaurExists) {
    BuildScene({.playerLevel = 3});

    // Before the camera's start nothing of the dinosaur existed and the controls had no camera.
    EXPECT_FALSE(handOff.cameraSawDinosaur);
    EXPECT_FALSE(handOff.cameraSawCamMain);
    // When the dinosaur started, the controls and the HUD already held the camera.
    EXPECT_TRUE(handOff.dinosaurSawCamMain);
    EXPECT_TRUE(handOff.dinosaurSawHudCamera);
    EXPECT_EQ(handOff.dinosaurStarts, 1);

    // Both references are dereferenced below, so a failed spawn has to stop the test here.
    ASSERT_TRUE(spawner->came);
    ASSERT_TRUE(spawner->currentPlayer);
    // Level 3 is used as the index unchanged, so the same 3 shows up in both object names.
    EXPECT_EQ(spawner->current, 3);
    EXPECT_EQ(spawner->came->name(), "PlayerCamera 3");
    EXPECT_EQ(spawner->currentPlayer->name(), "Dinosaur 3");
    EXPECT_EQ(tw->FindGameObjectsWithTag("Player").size(), 1u);
    // A null parent means both objects sit at the root of the world, not under the spawner.
    EXPECT_EQ(spawner->came->transform().parent(), nullptr);
    EXPECT_EQ(spawner->currentPlayer->transform().parent(), nullptr);
}

TEST_F(DinosaurTest, TheHandOffPointsEveryHolderAtTheCameraAndTheDinosaur) {
    BuildScene();
    platform::GameObject& cam = *spawner->came;
    // Some holders keep the camera object, others its Camera component or its transform, so the
    // checks compare against different pointers of one object.
    auto* lens = cam.GetComponent<platform::Camera>();

    EXPECT_EQ(controls->CamMain.Get(), &cam);
    EXPECT_EQ(hud->PlayerCamera.Get(), &cam);
    EXPECT_FALSE(menuCamera->activeSelf());
    EXPECT_EQ(arrows->camera.Get(), lens);
    EXPECT_TRUE(arrows->enabled());
    EXPECT_TRUE(arrows->gameObject().activeSelf());
    EXPECT_EQ(arrowsText->cam.Get(), lens);
    EXPECT_TRUE(arrowsText->enabled());

    // The dinosaur's start: the controls, the HUD and the tint take it.
    EXPECT_EQ(controls->Player.Get(), Body());
    EXPECT_EQ(Legs()->playerCamera.Get(), &cam.transform());
    EXPECT_EQ(cam.GetComponent<platform::FollowCamera>()->target.Get(), &Dinosaur()->transform());
    EXPECT_EQ(hud->Player.Get(), &Dinosaur()->transform());
    EXPECT_EQ(tint->skinnedMeshRenderer.Get(),
              Dinosaur()->GetComponentInChildren<platform::SkinnedMeshRenderer>());
    EXPECT_EQ(controls->orignalspeed, 6.f);
    EXPECT_EQ(controls->BoosTspeed, 11.f);
    EXPECT_FALSE(Body()->Death);
    EXPECT_EQ(Body()->BiteForce, 20);
}

struct BadIndex {
    int32_t level;
    int cameras, dinosaurs;
    bool cameraSpawned;
    const char* line;
};

void PrintTo(const BadIndex& c, std::ostream* os) {
    *os << "level=" << c.level << " cameras=" << c.cameras << " dinosaurs=" << c.dinosaurs;
}

class BadIndexTest : public DinosaurTest, public testing::WithParamInterface<BadIndex> {};

TEST_P(BadIndexTest, SpawnsNothingSaysSoAndTheControlsStayIdle) {
    const BadIndex& c = GetParam();
    // The capture has to exist before the scene is built, because the error is logged during the
    // build.
    LogCapture log;
    BuildScene(
        {.playerLevel = c.level, .cameraTemplates = c.cameras, .dinosaurTemplates = c.dinosaurs});
    // Extra frames show that the failed spawn is not retried: the line must still be there exactly
    // once.
    tw.Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, c.line), 1u);
    EXPECT_EQ(static_cast<bool>(spawner->came), c.cameraSpawned);
    EXPECT_FALSE(spawner->currentPlayer);
    EXPECT_TRUE(tw->FindGameObjectsWithTag("Player").empty());

    // Controls pressed before any dinosaur registered do nothing.
    controls->OnAttackButtonEnter();
    controls->OnBoastButtonEnter();
    tw.Frame();
    EXPECT_FALSE(controls->isBoosting);
    EXPECT_TRUE(boost->isRelease);
    EXPECT_EQ(boost->Current, 5.f);
    controls->OnBoastButtonExit();
    // Counts all errors, not just the expected line, so the idle button presses must not have
    // logged one either.
    EXPECT_TRUE(log.Texts(LogLevel::Error).size() == 1u);
}

// With 12 templates the valid indices are 0 to 11, so 12 is one past the end and -1 lies before
// the start. Index 5 finds a camera among 12 but no dinosaur among 5 (0 to 4), which is why that
// camera still spawns.
INSTANTIATE_TEST_SUITE_P(
    Spawn, BadIndexTest,
    testing::Values(BadIndex{12, 12, 12, false,
                             "PlayerSpawner: no camera template for dinosaur 12; nothing spawned."},
                    BadIndex{-1, 12, 12, false,
                             "PlayerSpawner: no camera template for dinosaur -1; nothing spawned."},
                    BadIndex{
                        5, 12, 5, true,
                        "PlayerSpawner: no dinosaur template for dinosaur 5; nothing spawned."}));

TEST_F(DinosaurTest, HidingThePlayerHidesItsCameraToo) {
    BuildScene();
    spawner->CurrenPlayerAndCamActive(false);
    EXPECT_FALSE(spawner->currentPlayer->activeSelf());
    EXPECT_FALSE(spawner->came->activeSelf());
    tw.Frame();
    spawner->CurrenPlayerAndCamActive(true);
    EXPECT_TRUE(spawner->currentPlayer->activeSelf());
    EXPECT_TRUE(spawner->came->activeSelf());
    tw.Frame();
    // Showing them again starts nothing twice.
    EXPECT_EQ(handOff.dinosaurStarts, 1);
    EXPECT_EQ(tw->FindGameObjectsWithTag("Player").size(), 1u);
}

TEST_F(DinosaurTest, ADinosaurTemplateWithoutABodySaysItNeverRegisters) {
    BuildScene();
    LogCapture log;
    const platform::Template bare{"Bare",
                                  [](platform::GameObject& root) { root.SetTag("Player"); }};
    // Swaps the template at the current index, so the next SpawnPlayer builds the bare one. The
    // list keeps the address of this local, which must outlive the spawn.
    spawner->reference[spawner->current] = &bare;
    spawner->SpawnPlayer();
    tw.Frame();
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "PlayerSpawner: Bare has no RexController; it never "
                        "registers with the controls and the HUD."),
              1u);
    EXPECT_NE(controls->Player.Get(), nullptr);  // the earlier dinosaur stays registered
}

TEST_F(DinosaurTest, ACameraStarterWithoutASpawnerSaysSo) {
    LogCapture log;
    // BuildScene is not called here, so the starter finds no spawner in the world.
    Make<game::CamStarter>("stray camera");
    tw.Frame();
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "CamStarter: the scene has no PlayerSpawner; no dinosaur follows."),
              1u);
}

}  // namespace
