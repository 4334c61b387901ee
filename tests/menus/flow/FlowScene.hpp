// The game's scenes in a test world with its store on disk, stepped frame by frame: the loader,
// the main scene and the next loop's scene, with a scripted thumb for keys and UI taps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/Scenes.hpp"
#include "menus/MenuManager.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/input/InputModule.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/services/AdSdk.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/StorageModule.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "tests/support/TestWorld.hpp"

namespace menus_test {

class FlowScene : public ::testing::Test {
  protected:
    // Frames of 1/16 s add up exactly: the loader's 5 s are 80 frames, its 3 s 48.
    static constexpr float kFrame = 1.f / 16.f;
    static constexpr int kFramesPerSecond = 16;

    FlowScene() {
        platform::AudioListener::SetVolume(1.f);  // process-wide: as a fresh launch has it
        platform::Prefs::Open(file());
        // Past the first run's tutorial, which holds the meter: runs here end when it runs out.
        platform::Prefs::SetInt("TutorialCompleted", 1);
        tw->Module<platform::StorageModule>();
        tw->Module<platform::InputModule>().SetSource(&input);
        game::data::RegisterScenes(tw.world());
        // The flow is what is looked at here, not the ads: a full-screen ad holds no frame.
        platform::AdSdk::Get().settings.fullScreenSeconds = 0.f;
    }
    ~FlowScene() override {
        if (auto* in = tw->FindModule<platform::InputModule>()) in->SetSource(nullptr);
    }

    std::filesystem::path file() const { return tw.dataDir() / platform::Prefs::kFileName; }
    // What a killed process would find in the file: committed writes only.
    int Committed(std::string_view key, int def = -999) const {
        return platform::PreferencesStore(file()).GetInt(key, def);
    }
    // Stores before the scene reads them.
    void Store(std::string_view key, int v) {
        platform::Prefs::SetInt(key, v);
        platform::Prefs::Save();
    }

    int Scene() { return tw->activeSceneIndex(); }
    game::MenuManager& Menu() { return *game::MenuManager::instance; }
    bool InPlay() { return Menu().GameContant->activeSelf() && !Menu().MenuContant->activeSelf(); }

    // Frames until `scene` is the active one; the frames it took, or -1 after `limit`.
    int FramesUntilScene(int scene, int limit) {
        for (int i = 1; i <= limit; ++i) {
            tw.Frame();
            if (Scene() == scene) return i;
        }
        return -1;
    }
    // From the loader into the menu of the main scene, and its first frame.
    void LaunchToMenu() {
        tw->LoadSceneNow(game::data::kLoaderScene);
        ASSERT_EQ(FramesUntilScene(game::data::kMainScene, 6 * kFramesPerSecond),
                  5 * kFramesPerSecond);
        tw.Frame();
    }
    // Into play with the dinosaur PlayerManager holds, and its first frames.
    void EnterPlay() {
        ASSERT_TRUE(game::data::PressPlay(tw.world()));
        tw.Frames(2);
        ASSERT_TRUE(InPlay());
    }

    // The shown button named `name` anywhere under `root`.
    static platform::Button* Find(platform::GameObject& root, std::string_view name) {
        if (root.name() == name)
            if (auto* b = root.GetComponent<platform::Button>()) return b;
        for (platform::Transform* child : root.transform().children())
            if (platform::Button* b = Find(child->gameObject(), name)) return b;
        return nullptr;
    }
    // A tap on the named button under `root`, taken at the next frame's UI step, and that frame.
    void Tap(platform::GameObject& root, std::string_view name) {
        platform::Button* b = Find(root, name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->gameObject().activeInHierarchy()) << name;
        tw->Module<platform::UiModule>().QueueClick(*b);
        tw.Frame();
    }

  private:
    // Declared before the world: closes the store after the world's destroy callbacks saved.
    struct Closer {
        ~Closer() { platform::Prefs::Close(); }
    } closer_;

  protected:
    testing_support::TestWorld tw{kFrame, 20261227};
    platform::ScriptedInput input;
};

}  // namespace menus_test
