// Hooks the stores into the frame: writes of a frame reach the database at its end.
#pragma once

#include "platform/core/EngineModule.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SaveKit.hpp"

namespace platform {

class World;

class StorageModule : public EngineModule {
  public:
    explicit StorageModule(World&) {}
    void EndFrame() override {
        Prefs::EndFrame();
        SaveKit::EndFrame();
    }
};

}  // namespace platform
