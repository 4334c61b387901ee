// A hidden window over a small world a test builds itself (under Xvfb in CI).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/World.hpp"
#include "platform/window/FrontEnd.hpp"
#include "tests/desktop/SdlEvents.hpp"

namespace desktop_test {

class HiddenWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!platform::FrontEnd::DisplayPresent())
            GTEST_SKIP() << "no display (run under xvfb-run)";
        platform::FrontEnd::Settings s;
        s.hidden = true;
        s.vsync = false;
        s.audio = false;
        std::string why;
        ASSERT_TRUE(front_.Open(s, why)) << why;
        world_ = std::make_unique<platform::World>();
        front_.Attach(*world_);
    }
    void TearDown() override {
        if (world_) front_.Detach(*world_);
    }
    // One frame as the window's loop runs it, drawn.
    void Frame() {
        front_.HandleEvents(*world_);
        world_->Frame(1.f / 60.f);
        front_.Render(*world_);
    }
    void Key(SDL_Scancode sc, bool down, uint16_t mod = KMOD_NONE) {
        SDL_Event e = KeyEvent(sc, down, mod);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    platform::FrontEnd front_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace desktop_test
