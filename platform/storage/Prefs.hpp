// Static access to the preferences store, as game code uses it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// With no store open, reads return defaults and writes are kept in memory only (warned once).
class Prefs {
  public:
    static constexpr std::string_view kFileName = "prefs.db";

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int v);
    static void SetFloat(std::string_view key, float v);
    static void SetString(std::string_view key, std::string_view v);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static void Save();      // commit now
    static void EndFrame();  // the engine calls this at the end of every frame
    // See PreferencesStore::HoldCommits; OneCommit is the way to use them.
    static void HoldCommits();
    static void ReleaseCommits();

    static void Open(std::filesystem::path file);  // closes (committing) any open store first
    // Commits everything; false when writes were lost (the last commit failed, or the file
    // could not be opened and values lived in memory only).
    static bool Close();
    static bool IsOpen();
};

// Everything written to the preferences while one lives reaches the file in one commit when it
// ends: a purchase's spend and what it buys are stored together or not at all.
class OneCommit {
  public:
    OneCommit() { Prefs::HoldCommits(); }
    ~OneCommit() { Prefs::ReleaseCommits(); }
    OneCommit(const OneCommit&) = delete;
    OneCommit& operator=(const OneCommit&) = delete;
};

}  // namespace platform
