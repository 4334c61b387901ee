// The window's main job quits through the game's own path, and the audio back end turns the
// sources' plays into voices mixed with the listener volume.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>
#include <filesystem>
#include <sstream>

#include "app/Desktop.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/sdl/SdlAudio.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/DataDirLock.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/window/FrontEnd.hpp"

namespace {

TEST(DesktopLoopTest, RunsTheGameFramesAndCommitsTheStoreOnQuit) {
    if (!platform::FrontEnd::DisplayPresent()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // The process id keeps parallel runs apart, and clearing the folder first means that a store
    // found at the end was written by this run.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dinogame-window-loop-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    app::Options o;
    o.dataDir = dir;
    // Half a second at 60 frames a second gives the 30 frames expected in the output below.
    o.seconds = 0.5;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunWindow(o, out, err), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("dinogame: window open at scene 0 (Loader)"), std::string::npos) << text;
    EXPECT_NE(text.find("dinogame: ran 30 frames in the window"), std::string::npos) << text;
    EXPECT_NE(text.find("dinogame: store committed, bye"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(dir / platform::Prefs::kFileName));
    std::filesystem::remove_all(dir);
}

TEST(DesktopLoopTest, AFolderAnotherLaunchUsesIsRefusedWithStatus2) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dinogame-window-lock-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::DataDirLock running;
    ASSERT_EQ(running.Acquire(dir), platform::DataDirLock::Result::Held);
    app::Options o;
    o.dataDir = dir;
    o.seconds = 0.5;
    platform::LogCapture log;
    std::ostringstream out, err;
    const int windows = platform::FrontEnd::windowsCreated();
    EXPECT_EQ(app::RunWindow(o, out, err), 2);  // in the window, or headless without a display
    EXPECT_EQ(platform::FrontEnd::windowsCreated(), windows) << "refused before any window opens";
    EXPECT_EQ(log.Texts(platform::LogLevel::Error).size(), 1u);
    EXPECT_EQ(out.str().find("dinogame: store"), std::string::npos) << out.str();
    EXPECT_FALSE(std::filesystem::exists(dir / platform::Prefs::kFileName));
    std::filesystem::remove_all(dir);
}

TEST(DesktopAudioTest, ClipsAreOurOwnAndTheSameEachTime) {
    const auto a = platform::SdlAudio::Synthesise("RadarReady", 0.6f);
    EXPECT_EQ(a.size(), static_cast<size_t>(0.6f * platform::SdlAudio::kRate));
    // The same name and length must give identical samples, so the synthesis can't draw on
    // unseeded randomness or the clock; another name must give another sound.
    EXPECT_EQ(a, platform::SdlAudio::Synthesise("RadarReady", 0.6f));
    EXPECT_NE(a, platform::SdlAudio::Synthesise("TrexRoar", 0.6f));
    // A clip without a usable length still sounds briefly.
    EXPECT_FALSE(platform::SdlAudio::Synthesise("Step", 0.f).empty());
    float peak = 0.f;
    for (float v : a) peak = std::max(peak, std::abs(v));
    // The lower bound rules out a clip too faint to hear, the upper one samples beyond full scale.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.f);
}

TEST(DesktopAudioTest, PlaysBecomeVoicesMixedWithTheListenerVolume) {
    // SDL's dummy driver needs no sound hardware. The test calls Mix itself, so it doesn't depend
    // on a device asking for samples.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::World world;
    platform::GameObject& o = world.CreateObject("Speaker");
    auto& source = o.AddComponent<platform::AudioSource>();
    source.clip = platform::AudioClip{"Roar", 1.f};
    platform::SdlAudio audio;
    audio.Update(world);  // sources there from the start sound only what they play later
    EXPECT_EQ(audio.voiceCount(), 0u);

    source.Play();
    audio.Update(world);
    ASSERT_EQ(audio.voiceCount(), 1u);
    // Two channels of 512 frames, so 1024 floats; Mix is given the frame count, not the float
    // count.
    std::vector<float> loud(2 * 512), quiet(2 * 512);
    platform::AudioListener::SetVolume(1.f);
    audio.Mix(loud.data(), 512);
    // Stopping and playing again starts a new voice at the beginning of the clip. Without this the
    // second mix would hold the next 512 frames, and the two buffers could not be compared sample
    // by sample.
    source.Stop();
    audio.Update(world);
    EXPECT_EQ(audio.voiceCount(), 0u) << "a stopped source falls silent";

    source.Play();
    audio.Update(world);
    platform::AudioListener::SetVolume(0.5f);
    audio.Mix(quiet.data(), 512);
    // The listener volume is static, so it is put back for the tests that follow.
    platform::AudioListener::SetVolume(1.f);
    for (size_t i = 0; i < loud.size(); i += 37) EXPECT_NEAR(quiet[i], loud[i] * 0.5f, 1e-6f);
    // Two silent buffers would also pass the halving check, so one sample must be audible.
    EXPECT_GT(std::abs(loud[400]), 0.f);
}

TEST(DesktopAudioTest, PlayRestartsTheClipsVoiceWhileOneShotsLayer) {
    platform::World world;
    auto& source = world.CreateObject("Engine").AddComponent<platform::AudioSource>();
    source.clip = platform::AudioClip{"EngineLoop", 1.f};
    source.loop = true;
    platform::SdlAudio audio;
    audio.Update(world);
    source.Play();
    audio.Update(world);
    source.Play();
    source.Play();  // twice in a frame: the last one sounds
    audio.Update(world);
    EXPECT_EQ(audio.voiceCount(), 1u);
    // Three calls to Play start two voices: one for the first update, and one for the two calls
    // made before the next. The new voice replaces the old, which keeps the count at 1.
    EXPECT_EQ(audio.voicesStarted(), 2u);
    source.PlayOneShot(platform::AudioClip{"Hit", 0.4f});
    source.Play();
    audio.Update(world);
    EXPECT_EQ(audio.voiceCount(), 2u) << "the one-shot goes on beside the restarted clip";
}

TEST(DesktopAudioTest, ASourceBackInTheHierarchySoundsOnlyWhatItPlaysThen) {
    platform::World world;
    platform::GameObject& o = world.CreateObject("Speaker");
    auto& source = o.AddComponent<platform::AudioSource>();
    platform::SdlAudio audio;
    audio.Update(world);
    for (const char* name : {"Roar", "Bite", "Step"}) {
        source.PlayOneShot(platform::AudioClip{name, 1.f});
        // Updating after each play makes the back end take it up in its own frame, so three voices
        // have started before the source is switched off.
        audio.Update(world);
    }
    ASSERT_EQ(audio.voicesStarted(), 3u);
    o.SetActive(false);
    audio.Update(world);
    EXPECT_EQ(audio.voiceCount(), 0u);
    o.SetActive(true);
    source.PlayOneShot(platform::AudioClip{"Roar", 1.f});
    audio.Update(world);
    // Three plays before and one after make 4. Hearing the old ones again on the return would give
    // 7.
    EXPECT_EQ(audio.voicesStarted(), 4u) << "the plays from before it left are not heard again";
    EXPECT_EQ(audio.voiceCount(), 1u);
}

}  // namespace
