// The whole game in a real window (under Xvfb in CI), driven by SDL keys and clicks as a player
// would, with its frames read back and kept as PNG artefacts.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Scenes.hpp"
#include "data/ScreenLayout.hpp"
#include "menus/MenuManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"
#include "platform/storage/StorageModule.hpp"
#include "platform/ui/Button.hpp"
#include "platform/window/FrontEnd.hpp"
#include "platform/window/Png.hpp"
#include "tests/desktop/SdlEvents.hpp"

namespace desktop_test {

struct Picture {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    glm::ivec3 At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

inline std::filesystem::path ArtefactDir() {
    const char* dir = std::getenv("DG_ARTEFACTS");
    std::filesystem::path p =
        dir && *dir ? dir : std::filesystem::temp_directory_path() / "dinogame-artefacts";
    std::filesystem::create_directories(p);
    return p;
}

// The windowed game from a fresh data folder (a first run, with its tutorial, unless a test
// stores otherwise before the main scene loads): the stores, the window and a world with the
// game's scenes, opened for each test and closed after it.
class WindowedGame : public ::testing::Test {
  protected:
    // With `loadFirstScene` false the test loads a scene of its own choosing.
    explicit WindowedGame(bool loadFirstScene = true) : loadFirstScene_(loadFirstScene) {}

    void SetUp() override {
        if (!platform::FrontEnd::DisplayPresent())
            GTEST_SKIP() << "no display (run under xvfb-run)";
        dir_ = std::filesystem::temp_directory_path() /
               ("dinogame-game-window-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        platform::Prefs::Open(dir_ / platform::Prefs::kFileName);
        platform::SaveKit::Open(dir_ / platform::SaveKit::kFileName);
        platform::FrontEnd::Settings s;
        s.vsync = false;
        s.audio = false;
        std::string why;
        ASSERT_TRUE(front_.Open(s, why)) << why;
        world_ = std::make_unique<platform::World>();
        world_->Module<platform::StorageModule>();
        game::data::RegisterScenes(*world_);
        front_.Attach(*world_);
        if (loadFirstScene_) world_->LoadSceneNow(world_->firstSceneIndex());
    }
    void TearDown() override {
        if (world_) front_.Detach(*world_);
        world_.reset();
        platform::SaveKit::Close();
        platform::Prefs::Close();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Frames as the window's loop runs them, none drawn: the software renderer's pictures are
    // taken only where a test looks. Virtual, so that the clicks and waits below run the frames
    // of a fixture that draws every one.
    virtual void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            front_.HandleEvents(*world_);
            world_->Frame(1.f / 60.f);
        }
    }
    Picture Shot(const std::string& name) {
        Picture p;
        front_.Render(*world_, &p.rgb, &p.width, &p.height);
        platform::WritePng(ArtefactDir() / name, p.rgb, p.width, p.height);
        return p;
    }
    // A canvas point's pixel in the picture (rows from the top).
    glm::ivec2 Pixel(const Picture& p, glm::vec2 canvas) const {
        const glm::vec2 w = front_.CanvasMapping().ToWindow(canvas);
        int ww = 1, wh = 1;
        SDL_GetWindowSize(front_.window(), &ww, &wh);
        return {static_cast<int>(w.x * static_cast<float>(p.width) / static_cast<float>(ww)),
                static_cast<int>(w.y * static_cast<float>(p.height) / static_cast<float>(wh))};
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Key(SDL_Scancode sc, bool down, uint16_t mod = KMOD_NONE) {
        Push(KeyEvent(sc, down, mod));
    }
    // A key works the buttons of the screen last drawn, as a player sees it.
    void Tap(SDL_Scancode sc) {
        front_.Render(*world_);
        Key(sc, true);
        Frames(1);
        Key(sc, false);
        Frames(2);
    }
    void Click(glm::vec2 canvas) {
        const glm::vec2 w = front_.CanvasMapping().ToWindow(canvas);
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(w.x);
            e.button.y = static_cast<int>(w.y);
            Push(e);
            Frames(1);
        }
    }
    platform::GameObject* Find(std::string_view path) const {
        std::vector<platform::GameObject*> roots;
        world_->RootObjects(roots);
        size_t slash = path.find('/');
        platform::GameObject* at = nullptr;
        for (platform::GameObject* r : roots)
            if (r->name() == path.substr(0, slash)) at = r;
        while (at && slash != std::string_view::npos) {
            path.remove_prefix(slash + 1);
            slash = path.find('/');
            platform::Transform* child = at->transform().Find(path.substr(0, slash));
            at = child ? &child->gameObject() : nullptr;
        }
        return at;
    }
    glm::vec2 Place(const char* path) {
        const auto p = game::data::ScreenPlace(path);
        EXPECT_TRUE(p.has_value()) << path;
        return p.value_or(glm::vec2(0.f));
    }
    bool InRun() const {
        const game::MenuManager* m = game::MenuManager::instance.Get();
        const platform::GameObject* g = m ? m->GameContant.Get() : nullptr;
        return g && g->activeInHierarchy();
    }
    // The loader counts down, then loads the main scene.
    void UntilMainScene() {
        for (int i = 0; i < 600 && world_->activeSceneIndex() != game::data::kMainScene; ++i)
            Frames(1);
        ASSERT_EQ(world_->activeSceneIndex(), game::data::kMainScene);
        Frames(3);
    }

    platform::FrontEnd front_;
    std::unique_ptr<platform::World> world_;
    std::filesystem::path dir_;

  private:
    bool loadFirstScene_;
};

class GameWindow : public WindowedGame {
  protected:
    // Frames as the window's loop runs them: events, one 60 Hz game frame, a drawn frame (the
    // drawn frame's buttons are what the next events are tested against).
    void Frames(int n) override {
        for (int i = 0; i < n; ++i) {
            front_.HandleEvents(*world_);
            world_->Frame(1.f / 60.f);
            front_.Render(*world_);
        }
    }
    // Frames as the window's loop runs them, only the last one drawn: a long stretch of play
    // costs the software renderer one picture, and what the next input meets is drawn.
    void Play(int n) {
        for (int i = 0; i < n; ++i) {
            front_.HandleEvents(*world_);
            world_->Frame(1.f / 60.f);
        }
        if (n > 0) front_.Render(*world_);
    }
    glm::ivec3 ColourAt(const Picture& p, glm::vec2 canvas) const {
        const glm::ivec2 q = Pixel(p, canvas);
        return p.At(q.x, q.y);
    }
    // A key pressed and let go, as a player taps it (every frame is drawn already).
    void Tap(SDL_Scancode sc, uint16_t mod = KMOD_NONE) {
        Key(sc, true, mod);
        Frames(1);
        Key(sc, false, mod);
        Frames(2);
    }
    bool Shows(std::string_view path) const {
        const platform::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // The button of that name the last drawn frame lets the pointer reach.
    const platform::ImGuiCanvas::Target* Reachable(std::string_view name) {
        for (const auto& t : front_.canvas().targets())
            if (t.widget && t.widget->gameObject().name() == name && front_.canvas().Reachable(t))
                return &t;
        return nullptr;
    }
    // The first button whose name starts so that the last drawn frame lets the pointer reach.
    const platform::ImGuiCanvas::Target* ReachableStartingWith(std::string_view prefix) {
        for (const auto& t : front_.canvas().targets())
            if (t.widget && t.widget->gameObject().name().rfind(prefix, 0) == 0 &&
                front_.canvas().Reachable(t))
                return &t;
        return nullptr;
    }
    // A click on the named button where the last drawn frame shows it.
    void ClickOn(std::string_view name) {
        const platform::ImGuiCanvas::Target* t = Reachable(name);
        ASSERT_NE(t, nullptr) << name << " is not on the screen";
        const glm::vec2 at = t->centre;  // the click's frames draw new targets
        Click(at);
    }
    // From the loader through the menu and the garage into a run, by keys.
    void IntoRun() {
        UntilMainScene();
        Tap(SDL_SCANCODE_RETURN);  // the menu's play opens the garage
        Frames(2);
        Tap(SDL_SCANCODE_RETURN);  // the garage's play
        Frames(2);
        ASSERT_TRUE(InRun());
    }
};

}  // namespace desktop_test
