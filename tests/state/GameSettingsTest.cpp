/*
 * Checks how the settings panel reads, shows and saves two on/off switches kept as integers in the
 * preferences. The fixture makes two sliders and a panel object that outlive the settings
 * component, and each test then creates the component over whatever the store holds. From there
 * control runs from slider to component to store and, for sound, on to the global listener volume.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.hpp"
#include "state/GameSettings.hpp"
#include "tests/state/StateTest.hpp"

using game::GameSettings;
using platform::AudioListener;
using platform::Prefs;
using platform::Slider;

namespace {

class GameSettingsTest : public state_test::StateTest {
  protected:
    // The base fixture has already opened an empty store here, so a test can still put values in
    // it before it calls Panel().
    GameSettingsTest() {
        push = &Make<Slider>("push");
        sound = &Make<Slider>("sound");
        push->SetWholeNumbers(true);
        sound->SetWholeNumbers(true);
        panel = &testing_support::MakeObject("panel");
        AudioListener::SetVolume(0.5f);  // neither on nor off: shows that creation applied it
    }
    // The listener volume is global, so it is put back to full for whatever runs next in the
    // process.
    ~GameSettingsTest() override { AudioListener::SetVolume(1.f); }

    GameSettings& Panel() {
        GameSettings* made = nullptr;
        // The builder wires sliders and panel before the component loads its settings. That load
        // is done when Instantiate returns, so tests check results without running a frame.
        tw->Instantiate(platform::Template{"settings", [&](platform::GameObject& root) {
                                               auto& s = root.AddComponent<GameSettings>();
                                               s.pushNotificationsSlider = *push;
                                               s.soundSlider = *sound;
                                               s.SettingsPanel = *panel;
                                               made = &s;
                                           }});
        return *made;
    }

    Slider* push = nullptr;
    Slider* sound = nullptr;
    platform::GameObject* panel = nullptr;
};

TEST_F(GameSettingsTest, EmptyStoreShowsBothOnAndWritesNothing) {
    auto& s = Panel();
    EXPECT_EQ(GameSettings::Instance.Get(), &s);
    EXPECT_FLOAT_EQ(push->value(), 1.f);
    EXPECT_FLOAT_EQ(sound->value(), 1.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    EXPECT_TRUE(s.IsPushNotificationsEnabled());
    EXPECT_TRUE(s.IsSoundEnabled());
    // Two frames show that no later step writes the defaults either.
    tw.Frames(2);
    EXPECT_FALSE(Prefs::HasKey("PushNotificationsEnabled"));
    EXPECT_FALSE(Prefs::HasKey("SoundEnabled"));
}

TEST_F(GameSettingsTest, OnlyAStoredOneCountsAsOn) {
    struct Case {
        int stored;
        bool on;
    };
    // Only exactly 1 is on: a stored 2 gives slider 0 and volume 0, and the 2 stays in the store.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        Prefs::SetInt("SoundEnabled", c.stored);
        Prefs::SetInt("PushNotificationsEnabled", c.stored);
        auto& s = Panel();
        EXPECT_EQ(s.soundEnabled, c.on) << c.stored;
        EXPECT_EQ(s.pushNotificationsEnabled, c.on) << c.stored;
        EXPECT_FLOAT_EQ(sound->value(), c.on ? 1.f : 0.f);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.on ? 1.f : 0.f);
        EXPECT_EQ(Prefs::GetInt("SoundEnabled"), c.stored);  // showing it saved nothing
        // The old panel must be gone before the next round, since every round's panel uses the
        // same two sliders.
        tw->Destroy(s.gameObject());
        tw.Frame();
    }
}

TEST_F(GameSettingsTest, MovingTheSoundSliderSavesAndSetsTheVolume) {
    Panel();
    sound->SetValue(0.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    EXPECT_EQ(CommittedInt("SoundEnabled"), 0);  // flushed at once
    // Moving one slider saves both switches: push was never touched, yet its default of on is now
    // stored as 1.
    EXPECT_EQ(CommittedInt("PushNotificationsEnabled"), 1);
    sound->SetValue(1.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    EXPECT_EQ(CommittedInt("SoundEnabled"), 1);

    push->SetValue(0.f);
    EXPECT_EQ(CommittedInt("PushNotificationsEnabled"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);  // only saved
}

TEST_F(GameSettingsTest, InBetweenValueTurnsTheSwitchOffButSetsThatVolume) {
    // With whole numbers on, the slider could not hold 0.5.
    sound->SetWholeNumbers(false);
    auto& s = Panel();
    sound->SetValue(0.5f);
    EXPECT_FALSE(s.soundEnabled);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // The store keeps only the switch, so 0.5 is lost and the next panel would load 0, which is
    // silence.
    EXPECT_EQ(Prefs::GetInt("SoundEnabled"), 0);
}

TEST_F(GameSettingsTest, SlidersOutlivingThePanelCallNothing) {
    auto& s = Panel();
    tw->Destroy(s.gameObject());
    tw.Frame();
    sound->SetValue(0.f);
    // The volume is still the 1 set when the panel was created, and destroying the panel saved
    // nothing.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    EXPECT_FALSE(Prefs::HasKey("SoundEnabled"));
}

TEST_F(GameSettingsTest, PanelOpensAndCloses) {
    auto& s = Panel();
    s.SettingsPanelActive(false);
    EXPECT_FALSE(panel->activeSelf());
    s.SettingsPanelActive(true);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
