#include "platform/storage/StoreSlot.hpp"

#include "platform/core/Log.hpp"

namespace platform {

StoreSlot::StoreSlot(std::string_view owner)
    : owner_(owner), standIn_(std::make_unique<PreferencesStore>()) {}

PreferencesStore& StoreSlot::Use() {
    if (store_) return *store_;
    if (!warned_)
        Log::Warning(
            owner_ +
            ": no store is open; reads return defaults and writes are kept in memory only");
    warned_ = true;
    return *standIn_;
}

void StoreSlot::EndFrame() {
    (store_ ? *store_ : *standIn_).EndFrame();
}

void StoreSlot::Open(std::filesystem::path file) {
    Close();
    store_ = std::make_unique<PreferencesStore>(std::move(file));
    // Writes made before opening are dropped, not merged: they were made without the stored
    // values (a balance read as 0 and saved back) and would overwrite real progress.
    standIn_ = std::make_unique<PreferencesStore>();
}

bool StoreSlot::Close() {
    bool stored = true;
    if (store_) {
        store_->SaveBeforeClose();
        stored = store_->IsPersistent() && !store_->HasUncommittedWrites();
    }
    store_.reset();
    standIn_ = std::make_unique<PreferencesStore>();
    warned_ = false;
    return stored;
}

}  // namespace platform
