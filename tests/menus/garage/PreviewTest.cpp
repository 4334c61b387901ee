// The garage's preview models: the path walker, the stage roar, the ability areas, the rock burst
// and the turntable.
#include <cmath>

#include "menus/MenuRoarHandler.hpp"
#include "menus/SmoothRotation.hpp"
#include "menus/UIParcitcleManager.hpp"
#include "menus/VertexJawAbilityUi.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "tests/menus/garage/GarageScene.hpp"
#include "world/EnemyParticleManager.hpp"

namespace garage_test {
namespace {

using testing_support::MakeObject;

// Counts the roar clip's events on a model.
class RoarCount : public platform::Component {
  public:
    int roars = 0;
    void TrexRoarplay() { ++roars; }
    // The clip's event finds its receiver by name through this table. Without the entry the
    // counter would stay at 0 however often the model roared.
    static void Messages(platform::MessageTable& t) {
        t.Add("TrexRoarplay", &RoarCount::TrexRoarplay);
    }
};

// Both pointers are borrowed: the world owns the model and its walker, so a Walk must not be used
// after its TestWorld is gone.
struct Walk {
    game::CameraPath* walker = nullptr;
    platform::GameObject* model = nullptr;
};

// Needs a living TestWorld, which holds the objects made here. The model is left at the origin,
// which is also point 1, so a walk to either side covers 3 units.
Walk MakeWalker() {
    Walk w;
    w.model = &MakeObject("Model");
    w.walker = &w.model->AddComponent<game::CameraPath>();
    const float xs[3] = {-3.f, 0.f, 3.f};
    for (float x : xs) {
        platform::GameObject& p = MakeObject("Point");
        p.transform().SetPosition({x, 0.f, 0.f});
        w.walker->Path.push_back(p.transform());
    }
    return w;
}

// The parameter is the length of a frame in seconds.
class WalkerFrameRate : public ::testing::TestWithParam<float> {};

TEST_P(WalkerFrameRate, StepsSixTenthsPerFrameAndSwitchesOffAtASidePoint) {
    testing_support::TestWorld tw{GetParam()};
    Walk w = MakeWalker();
    tw.Frame();
    w.walker->Moveto(0);
    // The positions run -0.6, -1.2, -1.8 and -2.4; the fifth step completes the 3 units.
    for (int frame = 1; frame <= 4; ++frame) {
        tw.Frame();
        EXPECT_NEAR(w.model->transform().position().x, -0.6f * static_cast<float>(frame), 1e-5f);
        EXPECT_TRUE(w.model->activeSelf());
    }
    tw.Frame();  // the last 0.6 lands exactly on the point
    EXPECT_EQ(w.model->transform().position(), glm::vec3(-3.f, 0.f, 0.f));
    EXPECT_FALSE(w.model->activeSelf());
}

// Both frame times must give the same positions. A step scaled by time would be six times longer
// at 1/10 than at 1/60 and could not pass both.
INSTANTIATE_TEST_SUITE_P(FrameTimes, WalkerFrameRate, ::testing::Values(1.f / 60.f, 1.f / 10.f));

TEST(Walker, AtTheCentreItStaysOnAndTurnsToTheIdentity) {
    testing_support::TestWorld tw;
    Walk w = MakeWalker();
    w.model->transform().SetPosition({3.f, 0.f, 0.f});
    w.model->transform().SetRotation(platform::AngleAxis(120.f, platform::Vec::up));
    tw.Frame();
    w.walker->Moveto(1);
    // The walk of 3 units takes 5 frames; the remaining ones give the turn of 120 degrees time to
    // settle.
    tw.Frames(120);
    // Reaching point 1 does not switch the model off, unlike the side points.
    EXPECT_TRUE(w.model->activeSelf());
    EXPECT_EQ(w.model->transform().position(), glm::vec3(0.f));
    EXPECT_LT(platform::RotationAngle(w.model->transform().rotation(), platform::Quat::identity),
              0.5f);
}

TEST(Walker, StopFollowHoldsItAndResetAimsAtPointZero) {
    testing_support::TestWorld tw;
    Walk w = MakeWalker();
    tw.Frame();
    w.walker->isStopFollow = true;
    w.walker->Moveto(2);
    // Five frames would be enough to reach point 2, so a model still at the origin after ten has
    // not moved at all.
    tw.Frames(10);
    EXPECT_EQ(w.model->transform().position(), glm::vec3(0.f));
    w.walker->Reset();
    EXPECT_EQ(w.walker->Currentpoint, 0);
    // An index past the last point gives an empty reference instead of reading beyond the path.
    EXPECT_FALSE(w.walker->ReturnPOINT(3));
    EXPECT_EQ(w.walker->ReturnPOINT(2).Get(), w.walker->Path[2].Get());
}

TEST(Walker, AnOrdinaryDinosaurLeavingTheZoneChangesNothing) {
    testing_support::TestWorld tw;
    Walk w = MakeWalker();
    platform::GameObject& zone = MakeObject("Zone");
    zone.SetTag("AbilityTime");
    auto& volume = zone.AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    platform::GameObject& area = MakeObject("Area");
    w.walker->abilityarea = area;
    auto& stage = MakeObject("Stage").AddComponent<game::UIParcitcleManager>();
    platform::GameObject& electro = MakeObject("Electro");
    stage.ElectroArea = electro;
    tw.Frame();
    // The trigger callbacks are called directly, so the result does not depend on the physics
    // step. The walker was not marked as an ability dinosaur, so entering must leave its flag off.
    w.walker->OnTriggerEnter(volume);
    EXPECT_FALSE(w.walker->isAbilityEnter);
    w.walker->OnTriggerExit(volume);
    // Both areas were on before the exit. Another dinosaur's effect may be showing by then, and an
    // ordinary one walking out must not switch it off.
    EXPECT_TRUE(area.activeSelf());
    EXPECT_TRUE(electro.activeSelf());
}

TEST(StageAreas, OnlyIndicesSixToElevenHaveAnArea) {
    testing_support::TestWorld tw;
    auto& stage = MakeObject("Stage").AddComponent<game::UIParcitcleManager>();
    std::vector<platform::GameObject*> areas;
    // The fields are listed in index order, so the area of dinosaur i is entry i - 6: 6 gives the
    // first and 11 the last.
    for (auto* field : {&stage.ElectroArea, &stage.VortexjawArea, &stage.AcidspitterArea,
                        &stage.BlazewrathArea, &stage.SolarflareArea, &stage.AlphaRexArea}) {
        platform::GameObject& a = MakeObject("Area");
        a.SetActive(false);
        *field = a;
        areas.push_back(&a);
    }
    tw.Frame();
    // 5 and 12 are the neighbours of the valid range; none of the four may switch an area on or
    // reach outside the six.
    for (int bad : {5, 12, -1, 0}) stage.AbilityActive(true, bad);
    for (auto* a : areas) EXPECT_FALSE(a->activeSelf());
    for (int i = 6; i <= 11; ++i) {
        stage.AbilityActive(true, i);
        EXPECT_TRUE(areas[static_cast<size_t>(i - 6)]->activeSelf()) << i;
    }
    stage.AllFalse();
    for (auto* a : areas) EXPECT_FALSE(a->activeSelf());
}

TEST(Turntable, TurnsNinetyDegreesPerStepIgnoringPressesWhileTurning) {
    testing_support::TestWorld tw;
    platform::GameObject& table = MakeObject("Table");
    auto& turn = table.AddComponent<game::SmoothRotation>();
    platform::GameObject& next = MakeObject("Next");
    platform::GameObject& prev = MakeObject("Prev");
    auto& nextButton = next.AddComponent<platform::Button>();
    auto& prevButton = prev.AddComponent<platform::Button>();
    turn.NextButton = next;
    turn.prevButton = prev;
    tw.Frame();
    const platform::Quaternion start = table.transform().rotation();
    turn.NextRotation();
    // A few frames in, the turn is still running, and both buttons have to be disabled for as long
    // as it lasts.
    tw.Frames(3);
    EXPECT_TRUE(turn.isRotating);
    EXPECT_FALSE(nextButton.enabled());
    EXPECT_FALSE(prevButton.enabled());
    turn.NextRotation();  // ignored
    turn.PrevRotation();  // ignored
    // The wait is long enough for one turn to end. Had the extra presses been queued or added, the
    // angle below would not be 90.
    tw.Seconds(1.2f);
    EXPECT_FALSE(turn.isRotating);
    EXPECT_TRUE(nextButton.enabled());
    EXPECT_TRUE(prevButton.enabled());
    EXPECT_NEAR(platform::RotationAngle(start, table.transform().rotation()), 90.f, 1e-3f);
    // Next turns the other way round from prev.
    const glm::vec3 f = table.transform().forward();
    // The angle above has no sign, so the forward vector shows which way the table went.
    EXPECT_NEAR(f.x, -1.f, 1e-4f);
    // The step back must cancel the first one: 90 - 90 returns the table to its starting rotation.
    turn.PrevRotation();
    tw.Seconds(1.2f);
    EXPECT_LT(platform::RotationAngle(start, table.transform().rotation()), 1e-3f);
}

// Leaving the garage mid-turn switches the turntable off, which ends its routine.
TEST(Turntable, SwitchedOffMidTurnItEndsTheTurnAndTakesPressesAgain) {
    testing_support::TestWorld tw;
    platform::GameObject& table = MakeObject("Table");
    auto& turn = table.AddComponent<game::SmoothRotation>();
    platform::GameObject& next = MakeObject("Next");
    auto& nextButton = next.AddComponent<platform::Button>();
    // Only the next button is set, so the turn also has to work with the previous one left empty.
    turn.NextButton = next;
    tw.Frame();
    const platform::Quaternion start = table.transform().rotation();
    turn.NextRotation();
    tw.Frames(10);
    // Switching the object off ends the routine before it can clear isRotating and enable the
    // button. If nothing else did that, later presses would be ignored for good.
    table.SetActive(false);
    tw.Frame();
    table.SetActive(true);
    tw.Seconds(2.f);
    EXPECT_FALSE(turn.isRotating);
    EXPECT_TRUE(nextButton.enabled());
    // No drift while idle: the turn lands on its step.
    EXPECT_NEAR(platform::RotationAngle(start, table.transform().rotation()), 90.f, 1e-3f);
    turn.NextRotation();
    tw.Seconds(1.2f);
    // Two full steps from the start give 180, so the interrupted turn was completed and not
    // dropped or counted twice.
    EXPECT_NEAR(platform::RotationAngle(start, table.transform().rotation()), 180.f, 1e-3f);
}

TEST(RockBurst, OneEffectAtEachMenuPointEachTimeItIsEnabled) {
    testing_support::TestWorld tw;
    // The manager's list holds a pointer to the template, so it is static to outlive the world
    // that uses it.
    static const platform::Template rock{"Rock", [](platform::GameObject& r) { r.SetTag("Rock"); }};
    MakeObject("Effects").AddComponent<game::EnemyParticleManager>().Particles = {&rock};
    tw.Frame();
    platform::GameObject& burst = MakeObject("Burst");
    // The object is switched off before the component is added, so its first enabling comes after
    // the points are filled in.
    burst.SetActive(false);
    auto& rocks = burst.AddComponent<game::VertexJawAbilityUi>();
    for (int p = 0; p < 3; ++p) {
        platform::GameObject& at = MakeObject("MenuPoint");
        at.transform().SetPosition({static_cast<float>(p), 1.f, 2.f});
        rocks.MenuPoints.push_back(at.transform());
    }
    burst.SetActive(true);
    std::vector<platform::GameObject*> made = tw->FindGameObjectsWithTag("Rock");
    ASSERT_EQ(made.size(), 3u);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(made[static_cast<size_t>(p)]->transform().position(),
                  glm::vec3(static_cast<float>(p), 1.f, 2.f));
    burst.SetActive(false);
    burst.SetActive(true);
    // Switching off adds nothing, and the second enabling adds three more to the three still in
    // the scene: 3 + 3 = 6.
    EXPECT_EQ(tw->FindGameObjectsWithTag("Rock").size(), 6u);
}

class StageTest : public GarageScene {
  protected:
    void OpenGarage() {
        Menu().GarageContent->SetActive(true);
        Menu().GaragePanel->SetActive(true);
    }
    // Listed in index order as in the area test above, so dinosaur 8 owns entry 2. The raw
    // pointers hold only while this scene is loaded.
    std::vector<platform::GameObject*> Areas() {
        game::UIParcitcleManager& s = *game::UIParcitcleManager::instance;
        return {s.ElectroArea.Get(),    s.VortexjawArea.Get(),  s.AcidspitterArea.Get(),
                s.BlazewrathArea.Get(), s.SolarflareArea.Get(), s.AlphaRexArea.Get()};
    }
};

TEST_F(StageTest, AnAbilityDinosaurRoarsInTheZoneEveryFiveSecondsWithOnlyItsArea) {
    Store(game::StringKeys::Key_PlayerSelected, 8);
    Launch();
    platform::GameObject& model = *Garage().carlist[8].Car;
    // The counter joins the model right after the launch, before the time in which the first roar
    // is expected.
    auto& count = model.AddComponent<RoarCount>();
    OpenGarage();
    tw.Seconds(1.f);
    EXPECT_TRUE(Walker(8).isAbilityEnter);
    EXPECT_EQ(count.roars, 1);
    const std::vector<platform::GameObject*> areas = Areas();
    // Entry 2 belongs to dinosaur 8, since 8 - 6 = 2; the other five must stay off.
    for (size_t a = 0; a < areas.size(); ++a) EXPECT_EQ(areas[a]->activeSelf(), a == 2) << a;
    EXPECT_TRUE(Walker(8).abilityarea->activeSelf());
    EXPECT_FALSE(model.GetComponent<game::MenuRoarHandler>()->sound->activeSelf());
    // The roars are checked after 1, 6 and 11 seconds, so each wait of five seconds has to add
    // exactly one.
    tw.Seconds(5.f);
    EXPECT_EQ(count.roars, 2);
    tw.Seconds(5.f);
    EXPECT_EQ(count.roars, 3);
    for (size_t a = 0; a < areas.size(); ++a) EXPECT_EQ(areas[a]->activeSelf(), a == 2) << a;

    // Browsing away: the old model walks out of the zone and its effects go.
    Garage().NextButton();
    tw.Seconds(1.f);
    EXPECT_FALSE(Walker(8).isAbilityEnter);
    EXPECT_FALSE(model.activeSelf());
    EXPECT_FALSE(Walker(8).abilityarea->activeSelf());
    // The count stays at 3: leaving the zone causes no further roar.
    EXPECT_EQ(count.roars, 3);
}

// Browsing on before the old model is out of the zone switches it off inside it: no exit comes.
TEST_F(StageTest, AModelSwitchedOffInTheZoneLeavesItAndWalksBackInWithoutItsEffect) {
    Store(game::StringKeys::Key_PlayerSelected, 8);
    Launch();
    OpenGarage();
    tw.Seconds(1.f);
    ASSERT_TRUE(Walker(8).isAbilityEnter);
    // The first step sends model 8 walking. One frame moves it too little to leave the zone before
    // the second step comes.
    Garage().NextButton();
    tw.Frame();
    Garage().NextButton();  // model 8 off, still inside the zone
    tw.Frame();
    ASSERT_FALSE(ModelOn(8));
    // With no exit to clear the flag, switching off has to do it. A flag left set would show the
    // effect as soon as the model walked in again.
    EXPECT_FALSE(Walker(8).isAbilityEnter);
    Garage().ButtomRexButton(8);
    tw.Frames(2);  // walking in from the side, short of the zone
    EXPECT_FALSE(Walker(8).isAbilityEnter);
    EXPECT_FALSE(Walker(8).abilityarea->activeSelf());
    // Once the model has really entered the zone, the effect must come back, so the earlier
    // clearing did not block a new entry.
    tw.Seconds(1.f);
    EXPECT_TRUE(Walker(8).isAbilityEnter);
    EXPECT_TRUE(Walker(8).abilityarea->activeSelf());
}

TEST_F(StageTest, AnOrdinaryDinosaurWalksInAndIdlesInTheZone) {
    Launch();
    OpenGarage();
    tw.Frames(5);
    Garage().NextButton();
    platform::Animator& anim = *Garage().carlist[1].Car->GetComponent<platform::Animator>();
    tw.Frames(8);  // past the cross-fade, short of the centre
    EXPECT_EQ(anim.currentStateName(), "Walk");
    tw.Seconds(1.f);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    // The zone gives an ordinary dinosaur its idle pose only: the ability flag and all six areas
    // stay off.
    EXPECT_FALSE(Walker(1).isAbilityEnter);
    for (platform::GameObject* a : Areas()) EXPECT_FALSE(a->activeSelf());
}

}  // namespace
}  // namespace garage_test
