// The sound switch, stored when it changes so a killed process keeps it, and the music player:
// the fight swap, the menu clip, the volume slider and the UI kit's sound button.
#include "menus/SoundController.hpp"
#include "menus/SoundManager.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/SoundButton.hpp"
#include "state/StringKeys.hpp"
#include "tests/menus/flow/FlowScene.hpp"

namespace {

using Keys = game::StringKeys;

class SoundTest : public menus_test::FlowScene {
  protected:
    void Load() {
        tw->LoadSceneNow(game::data::kMainScene);
        tw.Frame();
        sound = tw->FindObjectOfType<game::SoundController>();
        ASSERT_NE(sound, nullptr);
    }
    platform::GameObject& MainPanel() { return *Menu().MainPanel; }
    const platform::PlayedSound& Last() { return *Music().audioSource->lastPlayed(); }
    game::SoundManager& Music() { return *game::SoundManager::instance; }

    game::SoundController* sound = nullptr;
};

TEST_F(SoundTest, TheSwitchIsCommittedWhenItChangesAndHoldsInTheNextScene) {
    Load();
    // Empty store: on, with the off button shown.
    EXPECT_EQ(platform::AudioListener::volume(), 1.f);
    EXPECT_TRUE(sound->soundoff->activeSelf());
    EXPECT_FALSE(sound->soundon->activeSelf());

    Tap(MainPanel(), "SoundOffButton");
    EXPECT_EQ(platform::AudioListener::volume(), 0.f);
    EXPECT_TRUE(sound->soundon->activeSelf());
    EXPECT_FALSE(sound->soundoff->activeSelf());
    // In the file while the scene still lives: a kill now loses nothing.
    EXPECT_EQ(Committed(Keys::Key_Loop_Sound), 0);

    platform::AudioListener::SetVolume(1.f);  // as another switch might have left it
    Load();
    EXPECT_EQ(platform::AudioListener::volume(), 0.f);
    EXPECT_TRUE(sound->soundon->activeSelf());

    Tap(MainPanel(), "SoundOnButton");
    EXPECT_EQ(platform::AudioListener::volume(), 1.f);
    EXPECT_EQ(Committed(Keys::Key_Loop_Sound), 1);
}

// A value neither on nor off changes nothing and is written back as it was: the volume stays
// as the settings panel, which applies its own switch at creation, left it.
TEST_F(SoundTest, AStoredValueOtherThanOnOrOffChangesNothing) {
    Store(Keys::Key_Loop_Sound, 2);
    Store("SoundEnabled", 0);
    Load();
    EXPECT_EQ(sound->sound_Status, 2);
    EXPECT_EQ(platform::AudioListener::volume(), 0.f);
    EXPECT_TRUE(sound->soundoff->activeSelf());  // as the scene data has them
    EXPECT_TRUE(sound->soundon->activeSelf());
    tw->LoadSceneNow(game::data::kLoaderScene);  // its destroy callback writes it
    tw.Frame();
    EXPECT_EQ(Committed(Keys::Key_Loop_Sound), 2);
    platform::AudioListener::SetVolume(1.f);
}

// The replay road enters play before the menu's switch has started, so the switch never read
// the store: leaving that scene must not write its untouched "on" over the player's "off".
TEST_F(SoundTest, ASceneLeftBeforeTheSwitchStartedKeepsTheStoredChoice) {
    Store(Keys::Key_Loop_Sound, 0);
    Store(Keys::Key_Restart, 1);
    tw->LoadSceneNow(game::data::kMainScene);
    tw.Frame();
    ASSERT_TRUE(InPlay());
    tw->LoadSceneNow(game::data::kLoaderScene);
    tw.Frame();
    EXPECT_EQ(Committed(Keys::Key_Loop_Sound), 0);
    EXPECT_EQ(platform::Prefs::GetInt(Keys::Key_Loop_Sound, -1), 0);
}

TEST_F(SoundTest, TheFightSwapsTheMusicAndBackEachFromItsStart) {
    Load();
    auto& source = *Music().audioSource;
    EXPECT_EQ(Last().clip, Music().backgroundMusic);
    EXPECT_TRUE(Last().loop);
    EXPECT_TRUE(source.isPlaying());
    const uint64_t plays = source.playCount();
    tw.Frames(8);
    Music().PlayFightSound();
    EXPECT_EQ(Last().clip, Music().fightSound);
    EXPECT_TRUE(Last().loop);
    EXPECT_EQ(source.time(), 0.f);
    tw.Frames(8);
    Music().StopFightSound();
    EXPECT_EQ(Last().clip, Music().backgroundMusic);
    EXPECT_EQ(source.time(), 0.f);
    EXPECT_EQ(source.playCount(), plays + 2);

    // The menu clip stops the music and plays once; the music does not come back by itself.
    Music().PlayMenuSound();
    EXPECT_EQ(Last().clip, Music().menuSound);
    EXPECT_TRUE(Last().oneShot);
    tw.Frames(2 * kFramesPerSecond);
    EXPECT_FALSE(source.isPlaying());
}

// The slider drives the listener volume and the plain "sound_on" key (its value truncated), and
// flips the sound button's sprite once per change whichever way it goes.
TEST_F(SoundTest, TheSliderSetsTheVolumeStoresItTruncatedAndFlipsTheButton) {
    Load();
    platform::Slider& slider = *Music().m_soundSlider;
    auto& button = *Music().m_soundButton->GetComponent<platform::SoundButton>();
    auto& image = *Music().m_soundButton->GetComponent<platform::Image>();
    ASSERT_TRUE(button.isOn());
    EXPECT_EQ(image.sprite, button.onSprite);
    struct Case {
        float value;
        int stored;
        bool on;
    };
    for (const Case c :
         {Case{0.7f, 0, false}, Case{1.f, 1, true}, Case{0.2f, 0, false}, Case{0.f, 0, true}}) {
        SCOPED_TRACE(c.value);
        slider.SetValue(c.value);
        tw.Frame();
        EXPECT_FLOAT_EQ(platform::AudioListener::volume(), c.value);
        EXPECT_EQ(Committed("sound_on"), c.stored);
        EXPECT_EQ(button.isOn(), c.on);
        EXPECT_EQ(image.sprite, c.on ? button.onSprite : button.offSprite);
    }
    platform::AudioListener::SetVolume(1.f);
}

// The kit's own tap: flag, sprite, volume and key together; the next scene's button reads it.
TEST_F(SoundTest, TheKitsSoundButtonKeepsItsFlagUnderSoundOn) {
    Load();
    Tap(MainPanel(), "SoundButton");
    auto* button = Music().m_soundButton->GetComponent<platform::SoundButton>();
    EXPECT_FALSE(button->isOn());
    EXPECT_EQ(platform::AudioListener::volume(), 0.f);
    EXPECT_EQ(Committed("sound_on"), 0);
    Load();
    button = Music().m_soundButton->GetComponent<platform::SoundButton>();
    EXPECT_FALSE(button->isOn());
    EXPECT_EQ(Music().m_soundButton->GetComponent<platform::Image>()->sprite, button->offSprite);
    platform::AudioListener::SetVolume(1.f);
}

}  // namespace
