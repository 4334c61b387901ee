/*
 * Passes the save kit's calls to a StoreSlot of its own, so its keys, its warning and its open or
 * closed state stay separate from those of Prefs.
 */
#include "platform/storage/SaveKit.hpp"

#include "platform/storage/StoreSlot.hpp"

namespace platform {
namespace {
StoreSlot& Slot() {
    static StoreSlot slot("SaveKit");  // destroyed at exit, which commits
    return slot;
}
}  // namespace

bool SaveKit::KeyExists(std::string_view key) {
    return Slot().Use().HasKey(key);
}
int SaveKit::LoadInt(std::string_view key, int def) {
    return Slot().Use().GetInt(key, def);
}
void SaveKit::SaveInt(std::string_view key, int v) {
    Slot().Use().SetInt(key, v);
}
void SaveKit::Save() {
    Slot().Use().Save();
}
void SaveKit::EndFrame() {
    Slot().EndFrame();
}
void SaveKit::Open(std::filesystem::path file) {
    Slot().Open(std::move(file));
}
bool SaveKit::Close() {
    return Slot().Close();
}
bool SaveKit::IsOpen() {
    return Slot().IsOpen();
}

}  // namespace platform
