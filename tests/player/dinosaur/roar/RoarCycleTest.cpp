// The roar cycle from the ready button to the roar clip's stop event, for a plain dinosaur and
// for the special-ability ones with their extras.
#include <gtest/gtest.h>

#include <string>

#include "data/DinosaurTables.hpp"
#include "data/Dinosaurs.hpp"
#include "player/BlazewrathAbility.hpp"
#include "player/ElectroRexAbilities.hpp"
#include "player/VortexjawAbility.hpp"
#include "tests/player/dinosaur/roar/RoarScene.hpp"
#include "world/ExportFight/PlayerFightController.hpp"

namespace {

using roar_test::RoarOptions;
using roar_test::RoarTest;

// What one dinosaur index is expected to show during a roar. Index 3 has no flag set and serves as
// the plain case; index 7, for example, has the area and the rocks but neither flame nor glow.
struct Extras {
    int32_t index;
    bool area;      // the body's ability area during the roar
    bool rocks;     // a vortex burst at roar start
    bool flame;     // the flame during the roar
    bool electric;  // the full-ability glow while the power is ready
};

void PrintTo(const Extras& c, std::ostream* os) {
    *os << "Index" << c.index;
}

class RoarCycleTest : public RoarTest, public ::testing::WithParamInterface<Extras> {};

// A missing object counts as inactive, so a dinosaur without the piece compares equal to a false
// flag in Extras.
bool Active(const platform::GameObject* o) {
    return o && o->activeSelf();
}

TEST_P(RoarCycleTest, StartsWithTheReadyButtonAndEndsAtTheClipsStop) {
    const Extras& x = GetParam();
    Build({.index = x.index});
    ASSERT_NE(Body(), nullptr);
    EXPECT_EQ(controls->Player.Get(), Body());
    // AbilityArea may be unset, so its object is taken only after a check.
    platform::GameObject* area = Body()->AbilityArea ? &Body()->AbilityArea->gameObject() : nullptr;
    platform::GameObject* flame = Part("Flame");
    platform::GameObject* glow = Part("ElectroFull");
    // Presence is settled first. From here on a false from Active on an expected piece means
    // switched off, not absent.
    EXPECT_EQ(area != nullptr, x.area);
    EXPECT_EQ(flame != nullptr, x.flame);
    EXPECT_EQ(glow != nullptr, x.electric);

    ASSERT_TRUE(UntilReady());
    // The list holds the index of each shown button, so for index 7 it must be exactly {7}.
    EXPECT_EQ(ShownButtons(), std::vector<size_t>{static_cast<size_t>(x.index)});
    // The glow belongs to the ready power and is already on here, while the area and the flame
    // wait for the roar itself.
    EXPECT_EQ(Active(glow), x.electric);
    EXPECT_FALSE(Active(area));
    EXPECT_FALSE(Active(flame));

    TapRoar();
    EXPECT_TRUE(controls->abilityStatus);
    EXPECT_TRUE(roarCam->activeSelf());
    EXPECT_TRUE(flash->activeSelf());
    for (platform::GameObject* o : originals) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(Active(area), x.area);
    EXPECT_EQ(Active(flame), x.flame);
    EXPECT_EQ(Active(glow), x.electric);  // on until the roar ends
    // rocksMade counts runs of the rock template's builder, so it tells how many rocks were
    // created.
    EXPECT_EQ(rocksMade, x.rocks ? 1 : 0);
    EXPECT_EQ(effects->ReturnMax(), x.rocks ? 2 : 0);  // one burst is two hand-outs
    if (x.rocks) {
        ASSERT_TRUE(lastRock);
        const glm::vec3 at = Part("RockPoint")->transform().position();
        // The small tolerance absorbs float rounding in the transform maths.
        EXPECT_NEAR(glm::distance(lastRock->transform().position(), at), 0.f, 1e-4f);
    }
    // The button only requests the clip; the animator needs some frames to reach the Roar state.
    tw.Frames(10);
    EXPECT_EQ(AnimState(), "Roar");
    EXPECT_TRUE(Sounds()->TrexRoar->isPlaying());

    ASSERT_TRUE(UntilRoarEnds());
    EXPECT_FALSE(Sounds()->TrexRoar->isPlaying());
    EXPECT_FALSE(roarCam->activeSelf());
    EXPECT_TRUE(mainCam->activeSelf());
    // The roar camera is put back on the main camera and its path rewound to point 0, so the next
    // roar starts from the same state as this one.
    EXPECT_EQ(roarCam->transform().position(), mainCam->transform().position());
    EXPECT_EQ(roarCam->GetComponent<game::CameraPath>()->Currentpoint, 0);
    EXPECT_FALSE(flash->activeSelf());
    for (platform::GameObject* o : originals) EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_TRUE(power->isstart);
    // The countdown restarts from max, not from the shorter or longer first wait that Build puts
    // into Current.
    EXPECT_EQ(power->Current, power->max);
    EXPECT_FALSE(Active(area));
    EXPECT_FALSE(Active(flame));
    EXPECT_FALSE(Active(glow));
    EXPECT_EQ(effects->ReturnMax(), 0);
    EXPECT_EQ(rocksMade, x.rocks ? 1 : 0);  // nothing more at the end
}

INSTANTIATE_TEST_SUITE_P(
    Dinosaurs, RoarCycleTest,
    ::testing::Values(Extras{3, false, false, false, false}, Extras{6, true, false, false, true},
                      Extras{7, true, true, false, false}, Extras{8, true, true, false, false},
                      Extras{9, true, false, true, false}, Extras{10, true, false, true, false},
                      Extras{11, true, true, false, false}),
    [](const ::testing::TestParamInfo<Extras>& info) {
        // Test names must be unique within the suite; the index differs in each row, giving names
        // such as Index3 and Index11.
        return "Index" + std::to_string(info.param.index);
    });

TEST_F(RoarTest, EveryRunTemplateCarriesItsExtrasSoundsAndFightCatches) {
    for (int32_t i = 0; i < game::data::kDinosaurCount; ++i) {
        platform::Template t{
            "Dinosaur", [i](platform::GameObject& root) { game::data::BuildDinosaur(root, i); }};
        platform::Ref<platform::GameObject> d = tw->Instantiate(t);
        // Index 6 is the electro one, 7, 8 and 11 are vortex, 9 and 10 are blaze. Together they
        // cover 6 to 11, which is the same set as the i >= 6 test for isWithAbility below.
        const bool vortex = i == 7 || i == 8 || i == 11, blaze = i == 9 || i == 10;
        EXPECT_EQ(d->GetComponent<game::ElectroRexAbilities>() != nullptr, i == 6) << i;
        EXPECT_EQ(d->GetComponent<game::VortexjawAbility>() != nullptr, vortex) << i;
        EXPECT_EQ(d->GetComponent<game::BlazewrathAbility>() != nullptr, blaze) << i;
        EXPECT_EQ(d->GetComponent<game::RexController>()->isWithAbility, i >= 6) << i;
        EXPECT_NE(d->GetComponent<game::PlayerFightController>(), nullptr) << i;
        EXPECT_FALSE(d->GetComponent<game::TrexSoundManger>()->isMenu) << i;
        if (auto* v = d->GetComponent<game::VortexjawAbility>()) {
            EXPECT_TRUE(v->Point);
            EXPECT_EQ(v->particlenumber, game::data::kVortexRockEffect);
        }
        // Removes the model and runs a frame before the next index is built.
        tw->Destroy(d);
        tw.Frame();
    }
}

TEST_F(RoarTest, AGarageModelTakesNoAbilityEffectsAndNoFightCatches) {
    game::data::DinosaurPieces pieces;
    // Index 8 carries the vortex ability in its run form, as the test above checks, so its absence
    // below comes from this flag.
    pieces.menuModel = true;
    platform::Template t{
        "Model", [&](platform::GameObject& root) { game::data::BuildDinosaur(root, 8, pieces); }};
    platform::Ref<platform::GameObject> model = tw->Instantiate(t);
    EXPECT_EQ(model->GetComponent<game::VortexjawAbility>(), nullptr);
    EXPECT_EQ(model->GetComponent<game::PlayerFightController>(), nullptr);
    EXPECT_TRUE(model->GetComponent<game::TrexSoundManger>()->isMenu);
}

}  // namespace

namespace {

// The locomotion switches clips at once (a jump, a wall jump, the landing): one that cuts the roar
// clip before its stop event ends the roar there, so it cannot run on for the rest of the run.
class RoarCutTest : public RoarTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoarCutTest, ACutRoarClipEndsTheRoarAndTheNextOneRuns) {
    // Index 9 has a flame, which gives the cut one more roar object to switch off.
    Build({.index = 9});
    ASSERT_TRUE(UntilReady());
    TapRoar();
    tw.Frames(30);
    platform::Animator& anim = *Dinosaur()->GetComponent<platform::Animator>();
    ASSERT_EQ(AnimState(), "Roar");
    // A zero blend time replaces the clip at once, so the roar clip never gets to its stop event.
    anim.CrossFade(GetParam(), 0.f, -1, 0.f);
    tw.Frames(2);
    EXPECT_FALSE(controls->abilityStatus);
    EXPECT_FALSE(Sounds()->TrexRoar->isPlaying());
    EXPECT_FALSE(roarCam->activeSelf());
    EXPECT_FALSE(Part("Flame")->activeSelf());
    for (platform::GameObject* o : originals) EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_TRUE(power->isstart);

    // The second roar needs the Movement state: pressed during Jump it would wait for the landing,
    // as the mid-jump test below shows.
    anim.CrossFade("Movement", 0.f, -1, 0.f);
    ASSERT_TRUE(UntilReady());
    TapRoar();
    EXPECT_TRUE(UntilRoarEnds());
    // The cut roar counts as a play too, so two roars give 2.
    EXPECT_EQ(Sounds()->TrexRoar->playCount(), 2u);
}

// Movement is in the list because a cut by the ordinary ground state must end the roar as well,
// not just a cut by a jump.
INSTANTIATE_TEST_SUITE_P(Clips, RoarCutTest, ::testing::Values("Jump", "WallJump", "Movement"));

// A roar pressed mid-jump waits for the landing to start its clip; it is not cut meanwhile.
TEST_F(RoarTest, ARoarPressedMidJumpRunsItsClipAfterTheLanding) {
    Build({.index = 3});
    ASSERT_TRUE(UntilReady());
    platform::Animator& anim = *Dinosaur()->GetComponent<platform::Animator>();
    anim.CrossFade("Jump", 0.f, -1, 0.f);
    tw.Frame();
    TapRoar();
    // The roar is pending for all these frames while the animator is in another state. Ending it
    // whenever the state is not Roar would lose it here; a cut counts only once the clip has
    // begun.
    tw.Frames(60);
    EXPECT_EQ(AnimState(), "Jump");
    EXPECT_TRUE(controls->abilityStatus);
    anim.CrossFade("Movement", 0.2f);
    // Thirty frames have to cover the 0.2 blend into Movement and the change from there into Roar.
    tw.Frames(30);
    EXPECT_EQ(AnimState(), "Roar");
    EXPECT_TRUE(controls->abilityStatus);
    ASSERT_TRUE(UntilRoarEnds());
    // Waiting out the jump must neither start the sound twice nor drop it.
    EXPECT_EQ(Sounds()->TrexRoar->playCount(), 1u);
    EXPECT_FALSE(Sounds()->TrexRoar->isPlaying());
}

}  // namespace
