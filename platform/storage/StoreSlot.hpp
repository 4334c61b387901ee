// The store behind a static facade, with an in-memory stand-in while none is open.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/PreferencesStore.hpp"

namespace platform {

class StoreSlot {
  public:
    explicit StoreSlot(std::string_view owner);

    // The open store, or the stand-in (warning once that nothing is stored).
    PreferencesStore& Use();
    void EndFrame();  // no warning: the engine calls it every frame, open or not

    void Open(std::filesystem::path file);
    // Commits everything; false when writes were lost: the last commit failed, or the store
    // kept its values in memory only.
    bool Close();
    bool IsOpen() const { return store_ != nullptr; }

  private:
    std::string owner_;
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<PreferencesStore> standIn_;
    bool warned_ = false;
};

}  // namespace platform
