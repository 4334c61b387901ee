/*
 * Plays clips on an AudioSource in a stepped test world, then reads back its playing state, time,
 * volume and play history. The fixture supplies one source, a 1 s clip and a 0.25 s clip, so
 * expected times follow from counting 0.1 s frames. Names() turns each history record into a short
 * string, which lets one assertion check both the order and the kind of plays.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "tests/support/TestWorld.hpp"

using platform::AudioClip;
using platform::AudioSource;

namespace {

struct AudioSourceTest : testing::Test {
    // 0.1 s frames keep the clip arithmetic exact enough to read.
    testing_support::TestWorld tw{0.1f};
    // Members initialise in declaration order, so tw is up before MakeObject, which is passed no
    // world, creates the object.
    AudioSource& source = testing_support::MakeObject("dino").AddComponent<AudioSource>();
    const AudioClip roar{"roar", 1.0f};
    const AudioClip step{"step", 0.25f};

    // A one-shot gets "*" and a looping play gets "~", so a looped step reads "step~" and a
    // one-shot step reads "step*".
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& p : source.history())
            out.push_back(p.clip.name + (p.oneShot ? "*" : "") + (p.loop ? "~" : ""));
        return out;
    }
};

TEST_F(AudioSourceTest, ClipPlaysFromItsStartForItsLengthOnTheUnscaledClock) {
    source.clip = roar;
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    tw.Frames(4);
    EXPECT_NEAR(source.time(), 0.4f, 1e-4f);
    source.Play();  // from the start again
    EXPECT_NEAR(source.time(), 0.f, 1e-6f);
    tw->SetTimeScale(0.f);  // a paused game still hears the sound out
    // Nine frames take the restarted clip to 0.9 s of its 1 s, and two more take it to 1.1 s.
    // Neither check falls on exactly 1.0 s, where rounding in the frame sum could decide the
    // result.
    tw.Frames(9);
    EXPECT_TRUE(source.isPlaying());
    tw.Frames(2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.f);
    // The restart is a play of its own, so it adds a second entry instead of replacing the first.
    EXPECT_EQ(Names(), (std::vector<std::string>{"roar", "roar"}));
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStoppedAndTakesTheLoopFlagAtPlay) {
    source.clip = step;
    source.loop = true;
    source.Play();
    source.loop = false;  // only the next Play reads it
    tw.Frames(12);        // 1.2 s: almost five times round
    EXPECT_TRUE(source.isPlaying());
    // Four whole rounds take 1.0 s of the 1.2 s, which leaves 0.2 s into the fifth.
    EXPECT_NEAR(source.time(), 0.2f, 1e-3f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    tw.Frames(3);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Names(), (std::vector<std::string>{"step~", "step"}));
}

TEST_F(AudioSourceTest, OneShotsLayerOnTheSourceAndStopEndsThemToo) {
    source.clip = roar;
    source.loop = true;
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(step, 0.5f);
    EXPECT_EQ(source.clip, roar);  // a one-shot leaves clip and loop alone
    EXPECT_TRUE(source.loop);
    ASSERT_NE(source.lastPlayed(), nullptr);
    // The one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(source.lastPlayed()->volume, 0.25f);

    // Stop, then one menu clip: only the one-shot sounds, and the music does not come back.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(step);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.f);  // the clip itself is not playing
    tw.Frames(3);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Names(), (std::vector<std::string>{"roar~", "step*", "step*"}));
    // Without a scale the one-shot plays at the source's own 0.5, which Stop left in place.
    EXPECT_FLOAT_EQ(source.lastPlayed()->volume, 0.5f);
}

TEST_F(AudioSourceTest, HistoryKeepsTheLatestPlaysInOrder) {
    // Five plays more than the history holds push out s0 to s4. The oldest one kept is s5, and
    // since sequence numbers start at 1 it carries 6. playCount still includes the plays that were
    // dropped.
    const size_t n = AudioSource::kHistory + 5;
    for (size_t i = 0; i < n; ++i) source.PlayOneShot({"s" + std::to_string(i), 0.1f});
    const auto kept = source.history();
    ASSERT_EQ(kept.size(), AudioSource::kHistory);
    EXPECT_EQ(source.playCount(), n);
    EXPECT_EQ(kept.front().clip.name, "s5");
    EXPECT_EQ(kept.front().sequence, 6u);
    EXPECT_EQ(kept.back().clip.name, "s" + std::to_string(n - 1));
    EXPECT_EQ(kept.back().sequence, n);
    EXPECT_EQ(source.lastPlayed()->sequence, n);
}

TEST_F(AudioSourceTest, BadRequestsPlayNothingAndAreLoggedOncePerSource) {
    platform::LogCapture log;
    source.Play();  // no clip
    source.PlayOneShot({});
    source.clip = roar;
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playCount(), 0u);
    // Two requests without a clip and one on a disabled source leave one warning in total.
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);

    // Lengths that are not real end at once; volumes stay in [0, 1].
    source.SetEnabled(true);
    for (float bad :
         {-1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        source.clip = {"broken", bad};
        source.Play();
        EXPECT_FALSE(source.isPlaying()) << bad;
    }
    source.SetVolume(3.f);
    EXPECT_EQ(source.volume(), 1.f);
    source.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source.volume(), 1.f);
    // The product 1 * 4 is limited as well, not just the source's own volume.
    source.PlayOneShot(step, 4.f);
    EXPECT_EQ(source.lastPlayed()->volume, 1.f);
}

TEST_F(AudioSourceTest, LeavingTheHierarchySilencesTheSource) {
    auto& parent = testing_support::MakeObject("model");
    source.transform().SetParent(&parent.transform());
    source.clip = roar;
    source.loop = true;
    source.Play();
    source.PlayOneShot(step);
    // Switching off the parent, not the source's own object, must end both the loop and the
    // one-shot.
    parent.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    parent.SetActive(true);
    EXPECT_FALSE(source.isPlaying());  // nothing resumes by itself
}

}  // namespace
