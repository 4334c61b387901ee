#include "platform/storage/Prefs.hpp"

#include "platform/storage/StoreSlot.hpp"

namespace platform {
namespace {
// Built on the first call, so code running during static initialization elsewhere cannot reach it
// before it exists.
StoreSlot& Slot() {
    static StoreSlot slot("Prefs");  // destroyed at exit, which commits
    return slot;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int def) {
    return Slot().Use().GetInt(key, def);
}
float Prefs::GetFloat(std::string_view key, float def) {
    return Slot().Use().GetFloat(key, def);
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return Slot().Use().GetString(key, def);
}
void Prefs::SetInt(std::string_view key, int v) {
    Slot().Use().SetInt(key, v);
}
void Prefs::SetFloat(std::string_view key, float v) {
    Slot().Use().SetFloat(key, v);
}
void Prefs::SetString(std::string_view key, std::string_view v) {
    Slot().Use().SetString(key, v);
}
bool Prefs::HasKey(std::string_view key) {
    return Slot().Use().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Slot().Use().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Slot().Use().DeleteAll();
}
void Prefs::Save() {
    Slot().Use().Save();
}
void Prefs::HoldCommits() {
    Slot().Use().HoldCommits();
}
void Prefs::ReleaseCommits() {
    Slot().Use().ReleaseCommits();
}
void Prefs::EndFrame() {
    Slot().EndFrame();
}
void Prefs::Open(std::filesystem::path file) {
    Slot().Open(std::move(file));
}
bool Prefs::Close() {
    return Slot().Close();
}
bool Prefs::IsOpen() {
    return Slot().IsOpen();
}

}  // namespace platform
