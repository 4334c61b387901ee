// The dinosaur clips' sound events on every dinosaur template, and the roar's stop in a run and
// on a garage model.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/Dinosaurs.hpp"
#include "platform/core/Log.hpp"
#include "tests/player/dinosaur/roar/RoarScene.hpp"

namespace {

using platform::AudioSource;
using platform::LogLevel;
using roar_test::RoarTest;

std::string ClipOf(const AudioSource& s) {
    return s.lastPlayed() ? s.lastPlayed()->clip.name : std::string("<none>");
}

// The parameter is the dinosaur's index, which picks both the template and the clip names expected
// from it.
class SoundEventTest : public RoarTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(SoundEventTest, EachClipEventPlaysItsOwnSource) {
    const int32_t index = GetParam();
    // The prefix takes 11 characters and its terminator, so 16 bytes are enough for two-digit
    // indices. Index 3 gives "Dinosaur03_", and its first step clip must be "Dinosaur03_Step1".
    char stem[16];
    std::snprintf(stem, sizeof stem, "Dinosaur%02d_", index);
    // Starts before Build, so that the check at the end also covers warnings logged while the
    // scene is made.
    platform::LogCapture log;
    Build({.index = index});
    game::TrexSoundManger* sounds = Sounds();
    ASSERT_NE(sounds, nullptr);
    EXPECT_FALSE(sounds->isMenu);
    platform::Animator& anim = *Dinosaur()->GetComponent<platform::Animator>();

    anim.SetFloat("speed", 1.f);
    tw.Seconds(2.f);
    // How many steps fit into two seconds depends on the walk clip, so only a minimum is asked
    // for; the bite must stay silent meanwhile.
    EXPECT_GE(sounds->step1->playCount(), 1u);
    EXPECT_GE(sounds->step2->playCount(), 1u);
    EXPECT_EQ(ClipOf(*sounds->step1), stem + std::string("Step1"));
    EXPECT_EQ(ClipOf(*sounds->step2), stem + std::string("Step2"));
    EXPECT_EQ(sounds->Bite->playCount(), 0u);

    anim.SetTrigger("Attack");
    tw.Seconds(1.f);
    // Exactly one: the trigger must play the attack once, even though a whole second passes.
    EXPECT_EQ(sounds->Bite->playCount(), 1u);
    EXPECT_EQ(ClipOf(*sounds->Bite), stem + std::string("Bite"));

    anim.SetFloat("speed", 0.f);
    controls->OnRoarButtonEnter();
    // Runs frames up to the roar's end, so the checks below see a source that has played once and
    // is already stopped.
    ASSERT_TRUE(UntilRoarEnds());
    EXPECT_EQ(sounds->TrexRoar->playCount(), 1u);
    EXPECT_EQ(ClipOf(*sounds->TrexRoar), stem + std::string("Roar"));
    EXPECT_FALSE(sounds->TrexRoar->isPlaying());

    // Still zero after walking, biting and roaring, so the single play counted below belongs to
    // the death clip.
    EXPECT_EQ(sounds->DeathRoar->playCount(), 0u);
    anim.SetTrigger("Death");
    tw.Seconds(0.5f);
    EXPECT_EQ(sounds->DeathRoar->playCount(), 1u);
    EXPECT_TRUE(sounds->DeathRoar->isPlaying());
    EXPECT_EQ(ClipOf(*sounds->DeathRoar), stem + std::string("DeathRoar"));
    // Half a second into the death the sound is running; 2.5 s in it must have ended.
    tw.Seconds(2.f);
    EXPECT_FALSE(sounds->DeathRoar->isPlaying());

    for (const std::string& line : log.Texts(LogLevel::Warning))
        EXPECT_EQ(line.find("is not an operation"), std::string::npos) << line;
}

// The end of Range is exclusive, so this covers the indices 0 to 11.
INSTANTIATE_TEST_SUITE_P(Templates, SoundEventTest, ::testing::Range(0, 12));

TEST_F(RoarTest, TheStopEventsCutTheirSoundsShort) {
    Build({.index = 5});
    game::TrexSoundManger& sounds = *Sounds();
    // Each entry pairs a play and a stop operation with the source they act on. Both tuples decay
    // to the same type, which a loop over a braced list requires.
    for (const auto& [play, stop, source] :
         {std::tuple{"TrexRoarplay", "TrexRoarStop", sounds.TrexRoar.Get()},
          std::tuple{"TrexDeathRoarplay", "TrexDeathRoarStop", sounds.DeathRoar.Get()}}) {
        SCOPED_TRACE(play);
        // Called by name, so a misspelt or unregistered operation fails here.
        ASSERT_TRUE(tw->CallOperation(sounds, play));
        EXPECT_TRUE(source->isPlaying());
        // No frame runs between play and stop, so the silence comes from the stop and not from the
        // clip reaching its end.
        ASSERT_TRUE(tw->CallOperation(sounds, stop));
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(RoarTest, InARunTheRoarsStopEndsTheRoarEvenWithoutAStart) {
    Build({.index = 9, .first = 0.5f});
    ASSERT_TRUE(UntilReady());
    // Puts the originals into the state a roar leaves them in, so that their return can be seen
    // although no roar was started.
    for (platform::GameObject* o : originals) o->SetActive(false);
    Sounds()->TrexRoarStop();
    EXPECT_FALSE(controls->abilityStatus);
    for (platform::GameObject* o : originals) EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(ShownButtons().empty());
    // The roar's end also restarts the countdown, which stood still while the power was ready.
    EXPECT_TRUE(power->isstart);
}

TEST_F(RoarTest, OnAGarageModelTheRoarsStopOnlyStopsTheSound) {
    Build({.index = 7});
    // Starts a roar in the scene first, so there is something that the model's stop could wrongly
    // end.
    controls->OnRoarButtonEnter();
    game::data::DinosaurPieces pieces;
    // Makes BuildDinosaur mark the sounds as a menu's, which is checked below through isMenu.
    pieces.menuModel = true;
    platform::Template t{
        "Model", [&](platform::GameObject& root) { game::data::BuildDinosaur(root, 7, pieces); }};
    platform::Ref<platform::GameObject> model = tw->Instantiate(t);
    auto& sounds = *model->GetComponent<game::TrexSoundManger>();
    EXPECT_TRUE(sounds.isMenu);
    sounds.TrexRoarplay();
    ASSERT_TRUE(sounds.TrexRoar->isPlaying());
    sounds.TrexRoarStop();
    EXPECT_FALSE(sounds.TrexRoar->isPlaying());
    // From here on the scene must still be in mid-roar: flash and roar camera on, originals off.
    EXPECT_TRUE(controls->abilityStatus);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_TRUE(roarCam->activeSelf());
    for (platform::GameObject* o : originals) EXPECT_FALSE(o->activeSelf());
}

// The death clip cuts the roar clip before its stop: the death ends the roar, so a revived
// dinosaur is not left roaring (spawners held back, roar controls hidden); a death with no roar
// leaves a ready power ready.
TEST_F(RoarTest, ADeathEndsARunningRoarAndARevivedDinosaurRoarsAgain) {
    Build({.index = 9});
    ASSERT_TRUE(UntilReady());
    // First death: the power is ready but no roar runs. The countdown must stay stopped and button
    // 9 must stay shown.
    Body()->OnDeath();
    tw.Frames(60);
    ASSERT_EQ(AnimState(), "Death");
    EXPECT_FALSE(power->isstart);
    EXPECT_EQ(ShownButtons(), std::vector<size_t>{9});
    Body()->Revive();
    // Gives the animator time to leave the death state before the next roar is tapped.
    tw.Frames(120);

    TapRoar();
    // Far enough in for the roar clip to be playing, but before its own stop; the assert makes
    // sure of both.
    tw.Frames(30);
    ASSERT_EQ(AnimState(), "Roar");
    Body()->OnDeath();
    tw.Frames(60);
    ASSERT_EQ(AnimState(), "Death");
    EXPECT_FALSE(controls->abilityStatus);
    EXPECT_FALSE(Sounds()->TrexRoar->isPlaying());
    EXPECT_TRUE(Sounds()->DeathRoar->isPlaying());
    EXPECT_FALSE(roarCam->activeSelf());
    EXPECT_TRUE(mainCam->activeSelf());
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_FALSE(Part("Flame")->activeSelf());
    for (platform::GameObject* o : originals) EXPECT_TRUE(o->activeSelf()) << o->name();
    // Unlike the first death, this one cut a roar, so the power has been used and counts down
    // again.
    EXPECT_TRUE(power->isstart);

    Body()->Revive();
    // Waits out the whole cooldown, which shows that the countdown restarted by the death really
    // finishes.
    ASSERT_TRUE(UntilReady());
    TapRoar();
    EXPECT_TRUE(controls->abilityStatus);
    EXPECT_TRUE(UntilRoarEnds());
}

TEST_F(RoarTest, AMissingSourceIsToldOnceAndTheOthersStillPlay) {
    Build({.index = 0});
    game::TrexSoundManger& sounds = *Sounds();
    // Empties the reference to the source, while step2 keeps its own.
    sounds.step1 = {};
    platform::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        sounds.Step1();
        sounds.Step2();
    }
    // Five calls find no source, yet the warning may appear only once, so a walking dinosaur does
    // not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "TrexSoundManger on " + Dinosaur()->name() + ": no source for Step1."),
              1u);
    // No frame runs in the loop, so these five plays come from the direct calls and not from clip
    // events.
    EXPECT_EQ(sounds.step2->playCount(), 5u);
}

}  // namespace
