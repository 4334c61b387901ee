/*
 * Checks the clip player: which clip starts, when it ends or loops, how its events are delivered,
 * and what unknown clips do. The fixture puts a Listener and an Animation with three clips on one
 * object and advances the world in frames of 0.1 s, so clip times can be counted in whole frames.
 * A separate test creates an object from a template to check the order of creation and enabling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animation.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

// Only idle loops by its own setting. Roar sends its event halfway through, at 0.5 s, with a text
// argument.
std::vector<AnimationClip> Clips() {
    return {
        {"idle", 1.f, true, {}},
        {"walk", 0.5f, false, {}},
        {"roar", 1.f, false, {AnimationEvent::AtNormalized(0.5f, "Roared", std::string("loud"))}},
    };
}

class Listener : public Component {
  public:
    Lines heard;
    void Roared(const std::string& how) { heard.push_back(how); }
    static void Messages(MessageTable& t) { t.Add("Roared", &Listener::Roared); }
};

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() : tw(0.1f), object(testing_support::MakeObject("Prey")) {
        listener = &object.AddComponent<Listener>();
        player = &object.AddComponent<Animation>(Clips());
    }
    TestWorld tw;
    GameObject& object;
    Listener* listener;
    Animation* player;
};

TEST_F(AnimationTest, ListsItsClipsInOrderAndPlaysTheFirstOnEnable) {
    ASSERT_EQ(player->clipCount(), 3);
    EXPECT_EQ(player->clipName(0), "idle");
    EXPECT_EQ(player->clipName(2), "roar");
    EXPECT_TRUE(player->clipName(3).empty());
    EXPECT_TRUE(player->clipName(-1).empty());
    EXPECT_TRUE(player->IsPlaying("idle"));
    tw.Frames(25);  // loops on
    EXPECT_TRUE(player->IsPlaying("idle"));
    // 25 frames are 2.5 s; two full rounds of the 1 s clip leave 0.5.
    EXPECT_NEAR(player->time(), 0.5f, 1e-4f);
}

TEST_F(AnimationTest, AClipThatDoesNotLoopStopsAtItsEndUnlessSetToLoop) {
    EXPECT_TRUE(player->Play("walk"));
    EXPECT_TRUE(player->IsPlaying("walk"));
    EXPECT_FALSE(player->IsPlaying("idle"));
    tw.Frames(4);
    EXPECT_TRUE(player->IsPlaying("walk"));
    tw.Frame();  // reaches 0.5
    EXPECT_FALSE(player->IsPlaying("walk"));
    // Nothing follows a finished clip; idle doesn't resume by itself.
    EXPECT_FALSE(player->isPlaying());

    player->SetLoop(1, true);
    EXPECT_TRUE(player->IsLooping("walk"));
    player->Play("walk");
    // 1.2 s is more than twice the clip's length, so it must have wrapped around.
    tw.Frames(12);
    EXPECT_TRUE(player->IsPlaying("walk"));
}

TEST_F(AnimationTest, ClipEventsReachTheObject) {
    player->Play("roar");
    tw.Frames(10);
    EXPECT_EQ(listener->heard, Lines{"loud"});
    EXPECT_FALSE(player->IsPlaying("roar"));
}

TEST_F(AnimationTest, UnknownClipsWarnAndChangeNothing) {
    LogCapture log;
    EXPECT_FALSE(player->Play("run"));
    EXPECT_FALSE(player->Play("run"));
    player->SetLoop(9, true);
    EXPECT_TRUE(player->IsPlaying("idle"));
    // Two failed plays of the same clip give only one line, so the warning isn't repeated.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Lines{"Animation of 'Prey': clip 'run' does not exist.",
                     "Animation of 'Prey': clip index 9 does not exist."}));
}

// Picks its clip at creation, as enemy templates do; the player must not override it.
class Picker : public Component {
  public:
    // Picker is added before Animation, yet finds it here, because creation runs after the
    // template has added both.
    void OnCreate() override {
        auto* p = gameObject().GetComponent<Animation>();
        for (int i = 0; i < p->clipCount(); ++i) p->SetLoop(i, true);
        p->Play(p->clipName(2));
    }
};

TEST(AnimationPickTest, AClipPlayedAtCreationIsKeptOnEnable) {
    TestWorld tw(0.1f);
    Template t{"Enemy", [](GameObject& root) {
                   root.AddComponent<Picker>();
                   root.AddComponent<Animation>(Clips());
               }};
    Ref<GameObject> enemy = tw->Instantiate(t);
    auto* p = enemy->GetComponent<Animation>();
    EXPECT_TRUE(p->IsPlaying("roar"));
    // Three times the length of the roar, which doesn't loop by its own setting.
    tw.Frames(30);
    EXPECT_TRUE(p->IsPlaying("roar"));  // set to loop at creation
}

}  // namespace
