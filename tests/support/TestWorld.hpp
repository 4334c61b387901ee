// Test fixture: a fresh world with a seeded generator, fixed frame time and helpers to step it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace testing_support {

class TestWorld {
  public:
    explicit TestWorld(float frameTime = 1.0f / 60.0f, uint64_t seed = 1234);
    ~TestWorld();

    platform::World& world() { return *world_; }
    platform::World* operator->() { return world_.get(); }
    void Frame() { world_->Frame(frameTime_); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until at least the given scaled seconds have passed.
    void Seconds(float seconds);
    float frameTime() const { return frameTime_; }
    // A fresh folder for this world's stores; removed with the world.
    const std::filesystem::path& dataDir() const { return dataDir_; }

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<platform::World> world_;
    float frameTime_;
};

// An empty live object in the current world.
platform::GameObject& MakeObject(const std::string& name = "object",
                                 platform::Transform* parent = nullptr);

}  // namespace testing_support
